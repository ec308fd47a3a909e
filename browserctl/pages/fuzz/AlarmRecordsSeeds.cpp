// Seeds of the alarm records' fuzz target: inputs that tile into records with
// lists of 0/1, small times, grid sizes inside and beyond 32, and flag words
// with bits the compact form has no word for.

#include <string>

#include "testing/SeedWriter.h"

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& w) {
        w.add(std::string(1, '\0'));
        w.add(std::string("\x01\x00\x02\x00", 4));
        // Rows 40, columns 10 and a flag word with bits 7, 9 and 31.
        w.add(std::string("\x01\x00\x03\x00\x28\x00\x0A\x00\x82\x02\x00\x80", 12));
        std::string hours;
        for (int h = 0; h < 300; h += 23) {
            hours += static_cast<char>(h & 0xFF);
            hours += std::string(3, '\0');
        }
        w.add(hours);
    });
}
