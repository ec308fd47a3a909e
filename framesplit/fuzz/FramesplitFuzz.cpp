// Feeds arbitrary bytes through YTSP_InputData in pieces whose sizes the
// first byte chooses, and reads every byte each returned record claims.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framesplit/Framesplit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const uint8_t mode = data[0];
    ++data;
    --size;
    void* h = YTSP_Init();
    if (!h) {
        return 0;
    }
    uint32_t rng = mode * 2654435761u + 1;
    volatile uint8_t sink = 0;
    for (size_t at = 0; at < size;) {
        rng = rng * 1103515245u + 12345u;
        size_t n;
        switch (mode & 3) {
            case 0:
                n = size - at;
                break;
            case 1:
                n = 1 + (rng >> 16) % 8;
                break;
            case 2:
                n = 1 + (rng >> 16) % 512;
                break;
            default:
                n = 4096;
                break;
        }
        if (n > size - at) {
            n = size - at;
        }
        // Each piece is its own heap block, so a read past it is reported.
        std::vector<uint8_t> piece(data + at, data + at + n);
        YTSP_InputData(h, piece.data(), static_cast<int32_t>(n));
        while (DH_FRAME_INFO* r = YTSP_GetNextFrame(h)) {
            for (uint32_t i = 0; i < r->frameLength; ++i) {
                sink = sink + r->header[i];
            }
            for (uint32_t i = 0; i < r->dataLength; ++i) {
                sink = sink + r->data[i];
            }
        }
        at += n;
    }
    YTSP_Free(h);
    return 0;
}
