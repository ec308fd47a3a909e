// Seeds of the system pages' fuzz target: a command 80 record with two disks,
// a disk state with three entries, and a system record with a week rule.

#include <string>

#include "bedrock/ByteOrder.h"
#include "testing/SeedWriter.h"

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& w) {
        std::string disks(1 + 2376, '\0');
        disks[0] = 0;
        disks[1 + 4] = 2;
        for (int k = 0; k < 2; ++k) {
            char* e = &disks[1 + 8 + 148 * k];
            e[0] = static_cast<char>(k);
            e[1] = 1;
            e[5] = 0x1F;
            e[6] = 4;
            e[16] = 0x32;
            e[20] = 1;
            e[36] = 1;
            e[37] = 1;
        }
        w.add(disks);
        std::string state(1 + 388, '\0');
        state[0] = 1;
        state[1] = 3;
        w.add(state);
        std::string system(1 + 128 + 212, '\0');
        system[0] = 2;
        system[1 + 76 + 8] = static_cast<char>(0xFF);  // last week
        system[1 + 124] = 1;
        w.add(system);
    });
}
