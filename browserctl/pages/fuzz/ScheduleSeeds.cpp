// Seeds of the schedule fuzz target: a command 116 record (week at 4) and a
// command 5 channel record, with sections that end at 24:00 and run backwards.

#include <string>

#include "testing/SeedWriter.h"

namespace {

void Put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

std::string Week(size_t size) {
    std::string s(size, '\0');
    const uint32_t sections[][7] = {{1, 8, 0, 0, 24, 0, 0}, {4, 10, 0, 0, 9, 0, 0},
                                    {0xFFFFFFFF, 0xFFFFFFFF, 60, 60, 25, 0, 0}};
    for (size_t k = 0; k < 3; ++k) {
        for (size_t f = 0; f < 7; ++f) {
            Put32(s, 4 + k * 28 + f * 4, sections[k][f]);
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& w) {
        w.add(std::string(1, '\x04') + Week(1180));
        w.add(std::string(1, '\x04') + Week(1184));
    });
}
