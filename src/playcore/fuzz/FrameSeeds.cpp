// Seeds for the frame fuzzer: a short H.264 and a short H.265 clip of the simulator's
// pattern, framed as the fuzzer reads them, with G.711 records between the frames.

#include <string>

#include "bedrock/ByteOrder.h"
#include "testing/SeedWriter.h"
#include "tools/devsim/MediaClip.h"

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& w) {
        for (bool h265 : {false, true}) {
            std::string error;
            auto clip =
                devsim::MediaClip::encode(devsim::ClipProfile{96, 64, 5, h265}, 0, 0, &error);
            if (!clip) {
                continue;
            }
            std::string seed;
            for (size_t i = 0; i < 6 && i < clip->frameCount(); ++i) {
                const std::string& f = clip->frame(i);
                if (f.size() > 0x7FFF) {
                    continue;
                }
                uint8_t len[2];
                ORLEX::Bytes::storeLE16(
                    len, static_cast<uint16_t>(f.size() | (clip->key(i) ? 0x8000 : 0)));
                seed.append(reinterpret_cast<char*>(len), 2);
                seed += f;
                const std::string audio = devsim::g711Block(false).substr(0, 160);
                ORLEX::Bytes::storeLE16(len, static_cast<uint16_t>(0xFF00 | audio.size()));
                seed.append(reinterpret_cast<char*>(len), 2);
                seed += audio;
            }
            w.add(seed);
        }
    });
}
