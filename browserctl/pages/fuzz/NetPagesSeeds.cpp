// Seeds of the network pages' fuzz target: each page's records at their
// sizes (in 16-byte units, cut where a size exceeds a length byte) and
// entry tables with counts inside and beyond their limits.

#include <string>

#include "testing/SeedWriter.h"

namespace {

std::string Pattern(size_t size, int seed) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        s[i] = static_cast<char>((seed + i * 7) & 0xFF);
    }
    return s;
}

std::string Records(char selector, std::initializer_list<size_t> units) {
    std::string out(1, selector);
    for (size_t u : units) {
        out += static_cast<char>(u);
        out += Pattern(u * 16, static_cast<int>(u));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& w) {
        w.add(Records(0, {116, 1, 1, 15, 3, 14}));  // network: 2, 18, 19, 81, 83, 1
        w.add(Records(1, {213, 213}));              // DDNS: 86, 38 (cut to 3408)
        w.add(Records(2, {34, 88, 8}));             // e-mail: 82, 48, ability 48
        w.add(Records(3, {3, 18, 18}));             // DNS: 83, 28, the copy
        std::string ddns(3396, '\0');
        ddns[0] = 3;
        ddns[8] = 2;
        w.add("\x04" + ddns);
        std::string multi(9448, '\0');
        multi[4] = 12;
        w.add("\x05" + multi);
        w.add(std::string("\x05\x80\x81@x", 5));
    });
}
