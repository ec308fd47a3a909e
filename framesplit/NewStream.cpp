#include "framesplit/NewStream.h"

#include "bedrock/ByteOrder.h"
#include "framesplit/FrameDate.h"

namespace framesplit {

using ORLEX::Bytes::loadLE16;
using ORLEX::Bytes::loadLE24;
using ORLEX::Bytes::loadLE32;

namespace {
const uint32_t kCodes[] = {0x000001FD, 0x000001FC, 0x000001F0};
}

bool NewStream::isStartCode(uint32_t w) const {
    return w == kCodes[0] || w == kCodes[1] || w == kCodes[2];
}

StreamParser::Header NewStream::parseHeader() {
    const uint8_t* s = startCode();
    const uint8_t code = s[3];
    const size_t hdr = code == 0xFD ? 16 : 8;
    if (m_avail < hdr - 4) {
        return Header::Incomplete;
    }
    const uint32_t len = code == 0xFD   ? loadLE24(s + 12)
                         : code == 0xFC ? loadLE24(s + 4)
                                        : loadLE16(s + 6);
    DH_FRAME_INFO* r = beginFrame(s, hdr, len);
    if (code == 0xFD) {
        r->type = 1;
        r->subType = 0;
        r->encode = 2;
        r->frameRate = s[5] & 0x1F;
        r->videoMode = s[5] >> 5;
        r->width = 8 * s[6];
        r->height = 8 * s[7];
        r->iFrameByte = s[4];
        setDate(*r, loadLE32(s + 8));
    } else if (code == 0xFC) {
        r->type = 1;
        r->subType = 1;
        r->encode = 2;
    } else {
        setAudioFrame(*r, s[4], s[5]);
    }
    consume(hdr - 4);
    return Header::Parsed;
}

bool NewStream::checkNext(DH_FRAME_INFO&) {
    return checkNextCommon(kCodes, 3);
}

}  // namespace framesplit
