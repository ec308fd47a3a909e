#pragma once

#include "framesplit/StreamParser.h"

namespace framesplit {

// XM frame format: 00 00 01 AD / AE key frame (20-byte header), AC P frame and
// A0 audio frame (8-byte headers as in the device format). Kind 14.
class XMStreamEx : public StreamParser {
public:
    explicit XMStreamEx(uint8_t* workBuffer) : StreamParser(workBuffer) {}
    bool isStartCode(uint32_t window) const override;
    Header parseHeader() override;
    bool checkNext(DH_FRAME_INFO& rec) override;

private:
    int32_t m_keyEncode = 0;  // encode of the last key frame, for P frames
};

}  // namespace framesplit
