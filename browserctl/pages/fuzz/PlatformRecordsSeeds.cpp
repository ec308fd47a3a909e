// Seeds of the platform records' fuzz target: channel and count bytes with a
// patterned XMWST record at its size, a short record, and an empty one.

#include <string>

#include "testing/SeedWriter.h"

namespace {

std::string Seed(char a, char b, char c, char d, size_t recordSize) {
    std::string out{a, b, c, d};
    for (size_t i = 0; i < recordSize; ++i) {
        out += static_cast<char>((i * 7) & 0xFF);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& w) {
        w.add(Seed(5, 1, 4, 1, 2864));
        w.add(Seed(31, 1, 32, 1, 2864));
        w.add(Seed(0, 1, 40, 1, 3000));
        w.add(Seed(-1, 1, 4, 1, 2864));
        w.add(Seed(2, 1, 4, 1, 1000));
        w.add(Seed(0, 0, 0, 0, 0));
    });
}
