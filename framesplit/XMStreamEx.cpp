#include "framesplit/XMStreamEx.h"

#include "bedrock/ByteOrder.h"
#include "framesplit/FrameDate.h"

namespace framesplit {

using ORLEX::Bytes::loadLE16;
using ORLEX::Bytes::loadLE24;
using ORLEX::Bytes::loadLE32;

namespace {
const uint32_t kCodes[] = {0x000001AD, 0x000001AE, 0x000001AC, 0x000001A0};
}

bool XMStreamEx::isStartCode(uint32_t w) const {
    return w == kCodes[0] || w == kCodes[1] || w == kCodes[2] || w == kCodes[3];
}

StreamParser::Header XMStreamEx::parseHeader() {
    const uint8_t* s = startCode();
    const uint8_t code = s[3];
    const bool key = code == 0xAD || code == 0xAE;
    const size_t hdr = key ? 20 : 8;
    if (m_avail < (key ? 20 : 4)) {
        return Header::Incomplete;
    }
    const uint32_t len = key ? loadLE24(s + 16) : code == 0xAC ? loadLE24(s + 4) : loadLE16(s + 6);
    DH_FRAME_INFO* r = beginFrame(s, hdr, len);
    if (key) {
        r->type = 1;
        r->subType = 0;
        r->encode = s[6] != 0 ? 40 : 2;
        m_keyEncode = r->encode;
        r->frameRate = s[5] & 0x1F;
        r->videoMode = s[5] >> 5;
        r->width = static_cast<int32_t>((8 * loadLE16(s + 8)) & 0xFFFF);
        r->height = static_cast<int32_t>((8 * loadLE16(s + 10)) & 0xFFFF);
        r->iFrameByte = s[4];
        setDate(*r, loadLE32(s + 12));
    } else if (code == 0xAC) {
        r->type = 1;
        r->subType = 1;
        r->encode = m_keyEncode;
    } else {
        setAudioFrame(*r, s[4], s[5]);
    }
    consume(hdr - 4);
    return Header::Parsed;
}

bool XMStreamEx::checkNext(DH_FRAME_INFO&) {
    return checkNextCommon(kCodes, 4);
}

}  // namespace framesplit
