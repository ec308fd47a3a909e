#include "muxcore/CDemuxBase.h"

#include "bedrock/CDataBuffer.h"
#include "bedrock/Logging.h"
#include "muxcore/CAVIOBuffer.h"

namespace ORLEX {
namespace Media {

namespace {

constexpr unsigned kVideoBufSize = 204800;
constexpr unsigned kAudioBufSize = 8192;
constexpr int64_t kGrowStep = 8192;

}  // namespace

CDemuxBase::CDemuxBase()
    : m_videoBuf(new ORLEX::CDataBuffer(kVideoBufSize)),
      m_audioBuf(new ORLEX::CDataBuffer(kAudioBufSize)) {}

CDemuxBase::~CDemuxBase() = default;

int CDemuxBase::getVideodataSize() const {
    return static_cast<int>(m_videoBuf->length());
}

int CDemuxBase::getAudiodataSize() const {
    return static_cast<int>(m_audioBuf->length());
}

void CDemuxBase::toStream(std::ostream& os) const {
    os << "\nmax video buffer size : " << m_maxVideoBufSize
       << "\ncurrert buffer size : " << m_videoBuf->capacity()
       << "\nmax frame size : " << m_maxFrameSize;
}

FrameType CDemuxBase::getVideoFrameType(int encodeType, int nal) {
    if (encodeType == 2) {
        switch (nal) {
            case 5:
                return FRAME_TYPE_I;
            case 1:
                return FRAME_TYPE_P;
            case 2:
            case 3:
            case 4:
                return FRAME_TYPE_B;
            default:
                return FRAME_TYPE_OTHER;
        }
    }
    if (encodeType == 3) {
        if (nal >= 32 && nal <= 47) {
            return FRAME_TYPE_OTHER;
        }
        if (nal >= 16 && nal <= 23) {
            return FRAME_TYPE_I;
        }
        return FRAME_TYPE_P;
    }
    return FRAME_TYPE_OTHER;
}

bool CDemuxBase::isMutiNal(const unsigned char* data, unsigned int length) {
    if (data == nullptr || length > 0x7FFFFFFFu) {
        return false;
    }
    CAVIOBuffer cur(data, static_cast<int>(length));
    int found = 0;
    while (found < 2 && cur.findNextStartCode(1) == 0) {
        ++found;
        cur.skipBytes(3);  // past 00 00 01 (or 00 00 00 of a long code)
    }
    return found == 2;
}

void CDemuxBase::clearBuffer() {
    m_videoBuf->reset();
    m_audioBuf->reset();
}

int CDemuxBase::copyToVideoBuf(const char* data, unsigned int len) {
    if (len == 0 || data == nullptr) {
        return 0;
    }
    if (m_videoBuf->space() < len) {
        resize(len > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(len));
    }
    if (m_videoBuf->space() >= len) {
        m_videoBuf->write(reinterpret_cast<const unsigned char*>(data), len);
        return 0;
    }
    ORLEX_LOG_WARNING("CDemuxBase copyVideo failed,buffer space=" << m_videoBuf->space()
                                                                  << " datalen=" << len);
    return -1;
}

int CDemuxBase::copyToAudioBuf(const char* data, unsigned int len) {
    if (len == 0 || data == nullptr) {
        return -1;
    }
    if (m_audioBuf->space() >= len) {
        m_audioBuf->write(reinterpret_cast<const unsigned char*>(data), len);
        return 0;
    }
    ORLEX_LOG_WARNING("CDemuxBase copyAudio failed,buffer space=" << m_audioBuf->space()
                                                                  << " datalen=" << len);
    return -1;
}

int CDemuxBase::resize(int len) {
    // 64-bit arithmetic: a large len must not wrap into a small capacity.
    int64_t capacity = m_videoBuf->capacity();
    int64_t grown = capacity + (int64_t(len) / kGrowStep) * kGrowStep + kGrowStep;
    if (len < 0 || grown > m_maxVideoBufSize) {
        ORLEX_LOG_ERROR("CDemuxBase buffer over flow,maxsize:" << m_maxVideoBufSize
                                                               << " buf capacity:" << capacity
                                                               << " resize:" << grown);
        return -1;
    }
    std::unique_ptr<ORLEX::CDataBuffer> bigger(
        new ORLEX::CDataBuffer(static_cast<unsigned>(grown)));
    bigger->write(m_videoBuf->rd_ptr(), m_videoBuf->length());
    m_videoBuf = std::move(bigger);
    return 0;
}

void CDemuxBase::handleFrame(int encodeType, uint64_t pts, int nal) {
    int gathered = static_cast<int>(m_videoBuf->length());
    if (gathered <= 0) {
        return;
    }
    const unsigned char* start = m_videoBuf->rd_ptr();
    bool split = false;
    if (getVideoFrameType(encodeType, nal) == FRAME_TYPE_OTHER && !m_noVclNalCache) {
        split = isMutiNal(start, static_cast<unsigned>(gathered));
    }
    if (nal < 0 || split) {
        CAVIOBuffer cur(start, gathered);
        _NaluUnit unit;
        // The buffer holds a whole frame, so a last unit without a start code
        // behind it is complete and is delivered too (tail-to-end).
        while (cur.readOneNal(encodeType, unit, true, true) == 0) {
            if (m_filterNoVclNal) {
                bool skip = (encodeType == 2 && (unit.type == 9 || unit.type == 6)) ||
                            (encodeType == 3 && (unit.type == 35 || unit.type == 39));
                if (skip) {
                    continue;
                }
            }
            handleFrame(encodeType, pts, unit.type, unit.data, unit.length);
        }
    } else {
        handleFrame(encodeType, pts, nal, start, gathered);
    }
    m_videoBuf->reset();
}

void CDemuxBase::handleFrame(int encodeType, uint64_t pts, int nal, const unsigned char* data,
                             int len) {
    if (data == nullptr || len <= 0 || m_owner == nullptr) {
        return;
    }
    T_MediaFrameInfo info;
    info.mediaType = 1;
    info.encodeType = encodeType;
    info.nal = nal;
    info.frameType = getVideoFrameType(encodeType, nal);
    info.pts = pts;
    info.data = data;
    info.length = len;
    info.stream = 1;
    if (len > m_maxFrameSize) {
        m_maxFrameSize = len;
    }
    m_owner->onMediaFrame(info);
}

void CDemuxBase::handleAudioFrame(int encodeType, uint64_t pts) {
    if (m_audioBuf->length() > 0) {
        handleAudioFrame(encodeType, pts, m_audioBuf->rd_ptr(),
                         static_cast<int>(m_audioBuf->length()));
    }
    m_audioBuf->reset();
}

void CDemuxBase::handleAudioFrame(int encodeType, uint64_t pts, const unsigned char* data,
                                  int len) {
    if (data == nullptr || len <= 0 || m_owner == nullptr) {
        return;
    }
    T_MediaFrameInfo info;
    info.frameType = FRAME_TYPE_AUDIO;
    info.mediaType = 2;
    info.encodeType = encodeType;
    info.nal = 0;
    info.pts = pts;
    info.data = data;
    info.length = len;
    info.stream = 2;
    m_owner->onMediaFrame(info);
}

}  // namespace Media
}  // namespace ORLEX
