// Seeds of the service pages' fuzz target: FTP records at their size, cut
// inside the second block, and empty, with valid and invalid types; IP filter
// records (counts within and past the slots, cut), GB28181 positions.

#include <string>

#include "testing/SeedWriter.h"

namespace {

std::string Ftp(size_t shown, size_t fresh, char type) {
    std::string out;
    for (size_t n : {shown, fresh}) {
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
    }
    out += type;
    for (size_t i = 0; i < shown + fresh; ++i) {
        out += static_cast<char>((i * 7) & 0xFF);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& w) {
        w.add(Ftp(26276, 26276, 0));
        w.add(Ftp(26276, 13200, 1));
        w.add(Ftp(13140, 26276, 2));
        w.add(Ftp(0, 26276, -1));
        w.add(Ftp(1040, 1040, 0));
        w.add(Ftp(600, 1040, 0));
        w.add(Ftp(16, 16, 0));
        w.add(Ftp(188, 12, 0));
    });
}
