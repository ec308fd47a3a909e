#include "framesplit/PSStream.h"

#include <algorithm>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "framesplit/VolHeader.h"

namespace framesplit {

namespace {
const uint32_t kCodes[] = {0x000001BA, 0x000001E0};
constexpr uint32_t kVideo = 0x000001E0;
constexpr uint32_t kAudio = 0x000001C0;
using ORLEX::Bytes::loadBE16;
}  // namespace

PSStream::PSStream(uint8_t* workBuffer)
    : StreamParser(workBuffer), m_reasm(new uint8_t[kReassemblySize]) {}

bool PSStream::isStartCode(uint32_t w) const {
    return w == kCodes[0] || w == kCodes[1];
}

StreamParser::Header PSStream::parseHeader() {
    const uint8_t* sc = startCode();
    if (m_continuation && m_window == kVideo) {
        const uint8_t* p = m_pos;
        if (m_avail < 5 || m_avail < 5u + p[4]) {
            return Header::Incomplete;
        }
        const uint32_t pesLen = loadBE16(p), hd = p[4];
        if (pesLen < hd + 3) {
            return Header::Reject;
        }
        DH_FRAME_INFO* r = beginFrame(pesLen - hd - 3);
        r->header = const_cast<uint8_t*>(p);
        r->dataLength = pesLen - hd - 3;
        r->data = const_cast<uint8_t*>(p + 5 + hd);
        r->frameLength = r->dataLength + hd + 5;
        r->type = 1;
        r->subType = 0;
        r->encode = 1;
        m_pesOffset = 0;
        m_pesLength = pesLen;
        consume(5 + hd);
        return Header::Parsed;
    }
    bool key = false;
    size_t start = 0;
    if (m_resumeValid && sc == m_base) {
        start = std::min(m_resumeAt, m_avail);
        key = m_resumeKey;
    }
    m_resumeValid = false;
    size_t retryFrom = m_avail > 3 ? m_avail - 3 : 0;
    uint32_t w = 0xFFFFFFFFu;
    for (size_t i = start; i < m_avail; ++i) {
        w = w << 8 | m_pos[i];
        if (w == 0x000001BB || w == 0x000001BC) {
            key = true;
            continue;
        }
        if (w != kVideo && w != kAudio) {
            continue;
        }
        const uint8_t* p = m_pos + i + 1;  // behind the PES start code
        const size_t behind = m_avail - i - 1;
        if (behind < 5 || behind < 5u + p[4]) {
            // Wait for this packet's header rather than pass it over: which
            // packet ends the frame must not depend on where the input was cut.
            retryFrom = i - 3;
            break;
        }
        const uint32_t pesLen = loadBE16(p), hd = p[4];
        if (pesLen < hd + 3) {
            continue;  // not a PES packet we can take apart
        }
        DH_FRAME_INFO* r = beginFrame(pesLen - hd - 3);
        r->header = const_cast<uint8_t*>(sc);
        r->dataLength = pesLen - hd - 3;
        r->frameLength = static_cast<uint32_t>(p - sc) + 2 + pesLen;
        r->data = r->header + r->frameLength - r->dataLength;
        m_pesOffset = static_cast<size_t>(p - sc);
        m_pesLength = pesLen;
        if (w == kVideo) {
            r->type = 1;
            r->subType = key ? 0 : 1;
            r->encode = 1;
            r->videoMode = 1;
        } else {
            r->type = 2;
            r->encode = 21;
        }
        consume(static_cast<size_t>(r->data - m_pos));
        return Header::Parsed;
    }
    m_resumeValid = true;
    m_resumeAt = retryFrom;
    m_resumeKey = key;
    return Header::Incomplete;
}

bool PSStream::checkNext(DH_FRAME_INFO& rec) {
    // Any pack, system or PES start code may follow a packet: padding, audio
    // and private packets share packs with video, and their packets are
    // complete frames too.
    static const struct Followers {
        uint32_t codes[0x100 - 0xB9];
        Followers() {
            for (uint32_t c = 0xB9; c <= 0xFF; ++c) {
                codes[c - 0xB9] = 0x00000100 | c;
            }
        }
    } kFollowers;
    if (!checkNextCommon(kFollowers.codes, 0x100 - 0xB9)) {
        return false;
    }
    if (m_continuation) {
        return checkContinuation(rec);
    }
    if (rec.type == 1) {
        // Only now is the whole PES packet present.
        if (m_pesLength == kSplitPesLength) {
            const uint8_t b = rec.header[m_pesOffset + 22];
            if (b >= 16 && b <= 64 && b % 16 == 0) {
                m_split = true;
            }
        }
        if (rec.subType == 0) {
            rec.frameRate = rec.frameLength > 81 ? rec.header[81] : 0;
            checkKeyFrame(rec);
        }
    } else if (rec.type == 2) {
        rec.bitsPerSample = 16;
        rec.channels = 1;
        rec.samplesPerSecond = rec.dataLength == 288 ? 32000 : 16000;
    }
    return true;
}

void PSStream::abandonSplit(DH_FRAME_INFO& rec, bool moreToCome) {
    rec.type = 3;
    rec.frameLength = 0;
    m_assembled = 0;
    m_continuation = moreToCome;
    m_dropping = moreToCome;
}

bool PSStream::checkContinuation(DH_FRAME_INFO& rec) {
    rec.width = m_savedWidth;
    rec.height = m_savedHeight;
    rec.frameRate = m_savedRate;
    const bool last = m_pesLength != kSplitPesLength;
    if (m_dropping || rec.dataLength > kReassemblySize - m_assembled) {
        abandonSplit(rec, !last);
        return true;
    }
    std::memcpy(m_reasm.get() + m_assembled, rec.data, rec.dataLength);
    if (!last) {
        m_assembled += rec.dataLength;
        rec.frameLength = 0;
        rec.type = 3;
        return true;
    }
    rec.header = rec.data = m_reasm.get();
    rec.frameLength = rec.dataLength = static_cast<uint32_t>(m_assembled + rec.dataLength);
    m_assembled = 0;
    m_continuation = false;
    return true;
}

void PSStream::checkKeyFrame(DH_FRAME_INFO& rec) {
    const uint8_t* d = rec.data;
    const size_t n = rec.dataLength;
    uint32_t w = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        w = w << 8 | d[i];
        const uint8_t* b = d + i + 1;  // behind the start code
        const size_t left = n - i - 1;
        if (w == 0x00000120 || w == 0x00000121) {
            if (!parseVolSize(b, left, &rec.width, &rec.height)) {
                rec.width = 352;
                rec.height = 288;
            }
            if (left > 5 && b[0] == 0x00 && b[1] == 0xCA && rec.frameRate == 0) {
                rec.frameRate = b[5] >> 3;
            }
        } else if (w == 0x000001B3 && left >= 3) {
            rec.hour = b[0] >> 3;
            rec.minute = (b[0] & 7) << 3 | b[1] >> 5;
            rec.second = (b[1] & 15) << 2 | b[2] >> 6;
            rec.timeStamp = rec.hour * 3600 + rec.minute * 60 + rec.second;
        } else if (w == 0x000001B6) {
            if (m_split) {
                m_savedWidth = rec.width;
                m_savedHeight = rec.height;
                m_savedRate = rec.frameRate;
                // The reassembled frame holds the elementary data only.
                if (n > kReassemblySize) {
                    abandonSplit(rec, true);
                } else {
                    std::memcpy(m_reasm.get(), rec.data, n);
                    m_assembled = n;
                    rec.type = 3;
                    rec.frameLength = 0;
                    m_continuation = true;
                }
                m_split = false;
            }
            return;
        }
    }
    rec.frameLength = 0;
    rec.type = 3;
}

int PSStream::reset(int mode) {
    if (mode != 2) {
        m_resumeValid = false;
        m_split = false;
        m_continuation = false;
        m_dropping = false;
        m_assembled = 0;
    }
    return StreamParser::reset(mode);
}

}  // namespace framesplit
