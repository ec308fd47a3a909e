#pragma once

#include "framesplit/StreamParser.h"

namespace framesplit {

// Device frame format: 00 00 01 FD key frame (16-byte header), FC P frame and
// F0 audio frame (8-byte headers), payload behind, no trailer. Kind 4.
class NewStream : public StreamParser {
public:
    explicit NewStream(uint8_t* workBuffer) : StreamParser(workBuffer) {}
    bool isStartCode(uint32_t window) const override;
    Header parseHeader() override;
    bool checkNext(DH_FRAME_INFO& rec) override;
};

}  // namespace framesplit
