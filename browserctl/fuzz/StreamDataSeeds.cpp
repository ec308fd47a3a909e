// Seeds of the stream-data fuzz target: a key frame, a picture, audio and a
// toggle of the recording entry.

#include <string>

#include "testing/SeedWriter.h"

namespace {

std::string Record(uint8_t type, uint8_t frameType, const std::string& bytes) {
    std::string r(1, static_cast<char>(type));
    std::string info(12, '\0');
    info[1] = static_cast<char>(frameType);
    r += info;
    r.push_back(static_cast<char>(bytes.size() & 0xFF));
    r.push_back(static_cast<char>(bytes.size() >> 8));
    return r + bytes;
}

}  // namespace

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& w) {
        w.add(Record(1, 0, std::string(64, 'k')) + Record(1, 1, std::string(32, 'p')));
        w.add(Record(1, 1, std::string(32, 'p')) + Record(4, 3, std::string(16, 'a')) +
              Record(1, 0, std::string(64, 'k')));
        w.add(Record(0x81, 0, "kk") + Record(5, 3, "aa") + Record(2, 0, "hh"));
        w.add(Record(0x41, 0, std::string(8, 'x')));
    });
}
