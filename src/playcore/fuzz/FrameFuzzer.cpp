// Feeds arbitrary bytes to a playcore channel's frame input, as the exported functions take
// it: the input is a run of records, each a u16 length (low 15 bits; the top bit marks a key
// frame) and that many frame bytes, or an audio record when the length's high byte is 0xFF.
// One channel lives across inputs, so codec, decoder and recovery state carry on.

#include <cstddef>
#include <cstdint>
#include <thread>

#include "bedrock/ByteOrder.h"
#include "playcore/CPlayManager.h"
#include "playcore/FrameCounterTarget.h"
#include "playcore/PlaycoreApi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int handle = [] {
        int h =
            CPlayManager::instance().openChannel(std::make_shared<playcore::FrameCounterTarget>());
        initAudioDecode(h, 0x0401F401);
        return h;
    }();
    size_t at = 0;
    uint32_t ts = 0;
    while (at + 2 <= size) {
        const uint16_t word = ORLEX::Bytes::loadLE16(data + at);
        at += 2;
        const bool audio = (word >> 8) == 0xFF;
        const size_t n = std::min<size_t>(audio ? (word & 0xFF) : (word & 0x7FFF), size - at);
        if (audio) {
            pushAudioData(handle, data + at, static_cast<int>(n));
        } else {
            pushFrameData(handle, data + at, static_cast<int>(n), ts += 3600,
                          (word & 0x8000) ? 0 : 1);
        }
        at += n;
    }
    // Everything queued is decoded before the next input.
    auto channel = CPlayManager::instance().channel(handle);
    for (int i = 0; i < 10000 && channel && !channel->idle(); ++i) {
        std::this_thread::yield();
    }
    return 0;
}
