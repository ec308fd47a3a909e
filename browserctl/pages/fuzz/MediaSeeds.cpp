// Seeds of the media records fuzz target: a channel byte, then records of
// the encoding page at their sizes (patterned), and the dialogs' texts.

#include <string>

#include "testing/SeedWriter.h"

using orlextest::patternSeed;

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& w) {
        for (size_t size : {size_t{52}, size_t{64}, size_t{156}, size_t{212}, size_t{444},
                            size_t{936}, size_t{1024}, size_t{1156}}) {
            w.add(std::string(1, static_cast<char>(size % 36 + 4)) +
                  patternSeed(size, static_cast<int>(size)));
        }
        w.add(std::string("\x05", 1) + patternSeed(18364, 9));
        w.add(std::string("\x06\x02\x00\x00\x00", 5) + "one;two;三;four;five;six;");
        w.add(std::string("\x04", 1) + "D1" + std::string(10, '\0'));
    });
}
