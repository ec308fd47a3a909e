#include "framesplit/DhStdStream.h"

#include "bedrock/ByteOrder.h"
#include "framesplit/FrameDate.h"

namespace framesplit {

using ORLEX::Bytes::loadLE32;

namespace {
const uint32_t kCode = 0x44484156;  // "DHAV"
constexpr size_t kHeader = 24;
constexpr size_t kTrailer = 8;
}  // namespace

bool DhStdStream::isStartCode(uint32_t w) const {
    return w == kCode;
}

StreamParser::Header DhStdStream::parseHeader() {
    const uint8_t* h = startCode();
    if (m_avail < 20) {
        return Header::Incomplete;
    }
    // A header that can never become usable is passed over instead of being
    // held, so one damaged header does not stall the stream.
    if (h[7] != 0) {
        return Header::Reject;
    }
    unsigned sum = 0;
    for (size_t i = 0; i < 23; ++i) {
        sum += h[i];
    }
    if ((sum & 0xFF) != h[23]) {
        return Header::Reject;
    }
    const uint8_t type = h[4];
    const size_t ext = h[22];
    const uint32_t frameLength = loadLE32(h + 12);
    if (frameLength < kHeader + ext + kTrailer) {
        return Header::Reject;
    }
    // Key and audio frames read their fields at bytes 24-31 / 24-27 even when
    // the extension is shorter; those bytes lie inside the frame.
    size_t fixed = ext;
    if (type == 0xFD && fixed < 8) {
        fixed = 8;
    } else if (type == 0xF0 && fixed < 4) {
        fixed = 4;
    }
    if (m_avail < fixed + 20 || frameLength < kHeader + fixed) {
        return m_avail < fixed + 20 ? Header::Incomplete : Header::Reject;
    }
    int32_t mode = 0, width = 0, height = 0, codec = 0, rate = 0;
    if (type == 0xFD) {
        if (h[24] == 0x80 && h[28] == 0x81) {
            mode = h[25];
            width = 8 * h[26];
            height = 8 * h[27];
            codec = h[30];
            rate = h[31];
        } else if (h[24] == 0x81 && h[28] == 0x80) {
            codec = h[26];
            rate = h[27];
            mode = h[29];
            width = 8 * h[30];
            height = 8 * h[31];
        } else {
            return Header::Reject;
        }
    }
    const uint32_t need = frameLength - static_cast<uint32_t>(kHeader);
    DH_FRAME_INFO* r = beginFrame(need);
    r->header = const_cast<uint8_t*>(h);
    r->frameLength = frameLength;
    r->dataLength = need - static_cast<uint32_t>(ext + kTrailer);
    r->data = const_cast<uint8_t*>(h + kHeader + ext);
    setDate(*r, loadLE32(h + 16));
    const uint32_t seq = loadLE32(h + 8);
    switch (type) {
        case 0xFD:
            m_lastSeq = seq;
            if (mode == 0) {
                r->videoMode = 2;
            } else if (mode == 1) {
                r->videoMode = 1;
            } else if (mode == 2) {
                r->videoMode = 0;
            }
            r->width = width;
            r->height = height;
            r->frameRate = rate;
            if (codec == 1) {
                r->encode = 1;
            } else if (codec == 2) {
                r->encode = 2;
                r->iFrameByte = 2;
            }
            r->type = 1;
            r->subType = 0;
            m_keyEncode = r->encode;
            break;
        case 0xFC:
        case 0xFE: {
            if (m_lastSeq == 0) {
                m_lastSeq = seq;
            }
            if (uint64_t(seq) > uint64_t(m_lastSeq) + 1 || seq < m_lastSeq) {
                // A gap: the frame is delivered as failed. (Waiting for one byte
                // less to make its check fail would depend on where the input
                // is cut.)
                m_failFrame = true;
            }
            m_lastSeq = seq;
            r->type = 1;
            r->subType = type == 0xFC ? 1 : 2;
            r->encode = m_keyEncode;
            break;
        }
        case 0xF0:
            r->type = 2;
            r->encode = h[26];
            r->channels = h[25];
            setAudioRate(*r, h[27]);
            break;
        case 0xF1:
            r->type = 3;
            if (h[5] == 5) {
                r->subType = 6;
            }
            break;  // text frames are settled once the whole frame is present
        default:
            r->type = 3;
            break;
    }
    consume(kHeader - 4);
    return Header::Parsed;
}

bool DhStdStream::checkNext(DH_FRAME_INFO& rec) {
    const uint8_t* h = rec.header;
    if (rec.type == 3 && h[4] == 0xF1 && h[5] == 6 && rec.dataLength >= 12 && rec.data[0] == 'T' &&
        rec.data[1] == 'E' && rec.data[2] == 'X' && rec.data[3] == 'T') {
        // The text length is the sender's word: keep it inside the payload.
        uint32_t textLen = loadLE32(rec.data + 8);
        if (textLen > rec.dataLength - 12) {
            textLen = rec.dataLength - 12;
        }
        m_texts.emplace_back(rec.data + 12, rec.data + 12 + textLen);
        m_texts.back().push_back(0);
        rec.data = m_texts.back().data();
        rec.dataLength = textLen;
        rec.subType = 5;
    }
    return checkNextCommon(&kCode, 1);
}

int DhStdStream::reset(int mode) {
    if (mode != 2) {
        m_keyEncode = 1;
    }
    return StreamParser::reset(mode);
}

}  // namespace framesplit
