#pragma once

#include "framesplit/StreamParser.h"

namespace framesplit {

// SVAC frames: 00 00 01 ED key frame, EC P frame, EA audio frame; header,
// extension blocks, 32-bit payload length, payload. Kind 10.
class SvacStream : public StreamParser {
public:
    explicit SvacStream(uint8_t* workBuffer) : StreamParser(workBuffer) {}
    bool isStartCode(uint32_t window) const override;
    Header parseHeader() override;
    bool checkNext(DH_FRAME_INFO& rec) override;
};

}  // namespace framesplit
