#include "framesplit/SvacStream.h"

#include "bedrock/ByteOrder.h"
#include "framesplit/FrameDate.h"

namespace framesplit {

using ORLEX::Bytes::loadLE16;
using ORLEX::Bytes::loadLE32;

namespace {
const uint32_t kCodes[] = {0x000001ED, 0x000001EC, 0x000001EA};

int32_t svacEncode(uint8_t codec) {
    switch (codec) {
        case 1:
            return 1;
        case 2:
            return 2;
        case 3:
            return 3;
        case 4:
            return 5;
        case 5:
            return 6;
        default:
            return 2;
    }
}
}  // namespace

bool SvacStream::isStartCode(uint32_t w) const {
    return w == kCodes[0] || w == kCodes[1] || w == kCodes[2];
}

StreamParser::Header SvacStream::parseHeader() {
    const uint8_t* s = startCode();
    if (m_avail < 20) {
        return Header::Incomplete;
    }
    // Each block is 4 bytes plus its 16-bit length; the next block's length
    // (or the payload length) must be at hand before it is read.
    size_t ext = 0;
    for (unsigned i = 0; i < s[18]; ++i) {
        ext += 4 + loadLE16(s + 20 + ext + 2);
        if (m_avail < ext + 20) {
            return Header::Incomplete;
        }
    }
    const uint32_t len = loadLE32(s + 20 + ext);
    if (uint64_t(len) + ext + 24 > UINT32_MAX) {
        return Header::Reject;
    }
    DH_FRAME_INFO* r = beginFrame(s, ext + 24, len);
    r->encode = svacEncode(s[4]);
    r->frameRate = s[6] & 0x1F;
    r->width = static_cast<int32_t>(loadLE16(s + 8));
    r->height = static_cast<int32_t>(loadLE16(s + 10));
    setDate(*r, loadLE32(s + 12));
    const uint8_t seq = s[7];
    switch (s[3]) {
        case 0xED:
            r->type = 1;
            r->subType = 0;
            m_lastSeq = seq;
            break;
        case 0xEC: {
            r->type = 1;
            r->subType = 1;
            if (m_lastSeq == 0) {
                m_lastSeq = seq;
            }
            const bool inOrder =
                (m_lastSeq <= seq && seq <= m_lastSeq + 1) || (seq == 0 && m_lastSeq == 255);
            if (!inOrder) {
                // A gap: the frame is delivered as failed, whatever follows it.
                m_failFrame = true;
            }
            m_lastSeq = seq;
            break;
        }
        default:
            r->type = 2;
            r->encode = s[8];
            r->channels = s[9] < 2 ? 1 : 2;
            setAudioRate(*r, s[10]);
            r->bitsPerSample = s[11] != 0 ? 16 : 8;
            break;
    }
    consume(20 + ext);
    return Header::Parsed;
}

bool SvacStream::checkNext(DH_FRAME_INFO&) {
    return checkNextCommon(kCodes, 3);
}

}  // namespace framesplit
