// Seeds of the converter fuzz target: ASCII, GBK and UTF-8 Chinese, a cut
// lead byte, an overlong form and a four-byte character.

#include "testing/SeedWriter.h"

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& w) {
        w.add(std::string("IPC-01"));
        w.add(std::string("\xD6\xD0\xCE\xC4"));
        w.add(std::string("\xE4\xB8\xAD\xE6\x96\x87"));
        w.add(std::string("ab\xE4\xB8"));
        w.add(std::string("\xC0\x80\xE0\x80\x80"));
        w.add(
            std::string("a\xF0\x9F\x98\x80"
                        "b"));
        w.add(std::string("ab\0cd", 5));
    });
}
