// Writes the seed corpus of the Invoke fuzzer into the folder argv[1].

#include "testing/SeedWriter.h"

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& w) {
        w.add(std::string(64, '\0'));
        w.add(std::string(64, '\x01'));
        w.add("\x03\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F");
        w.add(std::string("Add\0Count\0Title\0Cell\0Ping\0MakeChild", 35));
        w.add(std::string(256, '\x7F'));
        w.add(std::string(512, '\xFF'));
    });
}
