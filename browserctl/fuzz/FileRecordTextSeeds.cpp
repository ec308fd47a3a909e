// Seeds of the file-record text fuzz target: the example, an empty name,
// the largest words and a few near misses.

#include "testing/SeedWriter.h"

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& w) {
        w.add(std::string("cr1_20240102030405_20240102040506_a.dav_1_2_3_4_"));
        w.add(std::string("cr32_20240102030405_20240102040506__4294967295_0_0_4294967295_"));
        w.add(std::string("cr1_2024010203040_20240102040506_a.dav_1_2_3_4_"));
        w.add(std::string("cr1_20240102030405_20240102040506_a.dav_1_2_3_4"));
        w.add(std::string("cr0_20241302030405_20240102040506_a b.dav_-1_2_3_4_"));
    });
}
