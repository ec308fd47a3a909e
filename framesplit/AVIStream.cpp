#include "framesplit/AVIStream.h"

#include "bedrock/ByteOrder.h"

namespace framesplit {

using ORLEX::Bytes::loadLE32;

namespace {
const uint32_t kCodes[] = {0x30317762, 0x30306463};  // "01wb", "00dc"
// Chunks that follow media chunks in real files: the index behind the last
// one, and lists and filler between them.
const uint32_t kFollowers[] = {0x30317762, 0x30306463, 0x69647831 /* idx1 */, 0x4C495354 /* LIST */,
                               0x4A554E4B /* JUNK */};
}  // namespace

bool AVIStream::isStartCode(uint32_t w) const {
    return w == kCodes[0] || w == kCodes[1];
}

StreamParser::Header AVIStream::parseHeader() {
    const uint8_t* k = startCode();
    const bool video = m_window == kCodes[1];
    if (m_avail < (video ? 12u : 4u)) {
        return Header::Incomplete;
    }
    const uint32_t size = loadLE32(m_pos);
    const uint32_t len = video ? size & 0xFFFFFF : size & 0xFFFF;
    DH_FRAME_INFO* r = beginFrame(k, 8, len);
    if (video) {
        r->type = 1;
        r->subType = 0;
        r->encode = 2;
        r->frameRate = m_params.frameRate;
        r->width = m_params.width;
        r->height = m_params.height;
    } else {
        r->type = 2;
        r->encode = 15;
        r->channels = 1;
        r->bitsPerSample = m_params.bitsPerSample;
        r->samplesPerSecond = m_params.samplesPerSecond;
    }
    consume(4);
    return Header::Parsed;
}

bool AVIStream::checkNext(DH_FRAME_INFO& rec) {
    // RIFF chunks are word aligned: an odd-sized chunk has a pad byte.
    if ((rec.dataLength & 1) && m_avail > 0) {
        consume(1);
    }
    if (!checkNextCommon(kFollowers, 5)) {
        return false;
    }
    if (rec.type == 1) {
        // A sequence parameter set near the start marks a key frame.
        rec.subType = 1;
        const uint8_t* d = rec.data;
        for (size_t j = 0; j < 100 && j + 3 < rec.dataLength; ++j) {
            if (d[j] == 0 && d[j + 1] == 0 && d[j + 2] == 1 && (d[j + 3] & 0x1F) == 7) {
                rec.subType = 0;
                break;
            }
        }
    }
    return true;
}

}  // namespace framesplit
