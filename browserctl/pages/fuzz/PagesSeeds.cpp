// Seeds of the pages fuzz target: fields of every type over a patterned
// record, and the system pages' records at their sizes.

#include <string>

#include "testing/SeedWriter.h"

using orlextest::patternSeed;

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& w) {
        // Codec: thirteen fields (offset, type, size) over a 40-byte record.
        std::string codec = "\x01\x0D";
        for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 10, 24}) {
            codec += static_cast<char>(type * 2);
            codec += static_cast<char>(type);
            codec += static_cast<char>(type == 8 || type == 9 ? 12 : 0);
        }
        w.add(codec + patternSeed(40, 3));
        w.add(std::string("\x01\x01\x00\x09\x08", 5) + "\xE4\xB8\xAD\xE6\x96\x87" +
              std::string(4, '\0'));
        // Descriptions: records of 24, 56 and 1008 bytes (lengths in 8-byte units).
        std::string records = std::string(1, '\0');
        for (size_t units : {3, 7, 126, 2}) {
            records += static_cast<char>(units);
            records += patternSeed(units * 8, static_cast<int>(units));
        }
        w.add(records);
        w.add(std::string("\x00\xFF", 2) + patternSeed(300, 1));
    });
}
