// Writes seed inputs for the reply fuzzer: one valid payload for each decoder (the first
// byte picks it).

#include <cstring>
#include <string>

#include "platform/tessera/TesseraTypes.h"
#include "platform/tessera/TesseraWire.h"
#include "testing/SeedWriter.h"

namespace wire = tessera::wire;

static std::string u32s(std::initializer_list<uint32_t> values) {
    std::string s;
    for (uint32_t v : values) {
        wire::appendU32(s, v);
    }
    return s;
}

int main(int argc, char** argv) {
    SDK_FILEINFO f{};
    std::strcpy(f.fileName, "ch00.dav");
    f.startTime = SDK_TIME{2026, 1, 2, 3, 4, 5};
    const std::string file(reinterpret_cast<const char*>(&f), sizeof f);
    SDK_DEVICEINFO info{};
    info.channels = 4;
    // A key frame header of the device format, then an audio header.
    std::string key(20, '\0');
    key[2] = 1;
    key[3] = static_cast<char>(0xAD);
    key[5] = 25;
    key[8] = 44;
    key[10] = 36;
    std::string audio(8, '\0');
    audio[2] = 1;
    audio[3] = static_cast<char>(0xA0);
    audio[4] = 14;
    const std::string seeds[] = {
        std::string(1, 0) + "record bytes",
        std::string(1, 1) + std::string(SDK_DISKSTATE_SIZE, '\x01'),
        std::string(1, 2) + std::string(reinterpret_cast<const char*>(&info), sizeof info),
        std::string(1, 3) + u32s({2026, 1, 2, 3, 4, 5}),
        std::string(1, 4) + file + file,
        std::string(1, 5) + u32s({123456}),
        std::string(1, 6) + std::string(1, '\1'),
        std::string(1, 7) + u32s({2, 1}) + key,
        std::string(1, 8) + u32s({0x2102}) + std::string(32, '\1'),
        std::string(1, 9) + u32s({0xFFFFFFFFu, 50}),
        std::string(1, 10) + u32s({1, 11, 22, 33}),
        std::string(1, 11) + key + audio + key,
    };
    return orlextest::seedMain(argc, argv, [&seeds](orlextest::SeedWriter& w) {
        for (const auto& s : seeds) {
            w.add(s);
        }
    });
}
