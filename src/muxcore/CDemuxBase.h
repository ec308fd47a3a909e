#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

#include "muxcore/MediaFrameInfo.h"
#include "muxcore/MuxcoreExport.h"

namespace ORLEX {
class CDataBuffer;

namespace Media {

// Base of every demultiplexer: a derived class appends the bytes of one
// video frame to the video buffer and calls handleFrame, which hands the
// frame (whole or NAL unit by NAL unit) to the owner. One thread drives a
// demultiplexer; nothing is locked. Frames point into the buffer and are
// valid only during onMediaFrame.
class MUXCORE_API CDemuxBase {
public:
    CDemuxBase();
    virtual ~CDemuxBase();
    CDemuxBase(const CDemuxBase&) = delete;
    CDemuxBase& operator=(const CDemuxBase&) = delete;

    // Consumes container bytes; each derived class gives the result.
    virtual int input(const unsigned char* data, int length) = 0;

    int maxFrameSize() const { return m_maxFrameSize; }
    int maxVideoBufSize() const { return m_maxVideoBufSize; }
    int maxAudioBufsize() const { return m_maxAudioBufSize; }
    // Maxima for later growth; the current buffers are not touched.
    void setMaxVideoBufSize(int n) { m_maxVideoBufSize = n; }
    void setMaxAudioBufSize(int n) { m_maxAudioBufSize = n; }
    bool getNoVclNalCache() const { return m_noVclNalCache; }
    void setNoVclNalCache(bool v) { m_noVclNalCache = v; }
    bool getFilterNoVclNal() const { return m_filterNoVclNal; }
    void setFilterNoVclNal(bool v) { m_filterNoVclNal = v; }
    // Bytes gathered in each buffer.
    int getVideodataSize() const;
    int getAudiodataSize() const;
    // The owner is not owned; null drops frames.
    void setOwner(CIFrameOwner* owner) { m_owner = owner; }
    // Buffer sizes and the largest frame, as text.
    void toStream(std::ostream& os) const;

    // Frame type of a NAL type for encode type 2 (H.264) or 3 (H.265).
    static FrameType getVideoFrameType(int encodeType, int nal);
    // True when the bytes hold at least two start codes.
    static bool isMutiNal(const unsigned char* data, unsigned int length);

protected:
    void clearBuffer();
    // Appends to the video buffer, growing it up to the maximum. 0, -1 (logged) when
    // the bytes do not fit; nothing is appended then.
    int copyToVideoBuf(const char* data, unsigned int len);
    // Appends to the fixed audio buffer. 0; -1 for no bytes or no room (logged).
    int copyToAudioBuf(const char* data, unsigned int len);
    // Grows the video buffer for len more bytes in 8192-byte steps. 0, -1 over the max.
    int resize(int len);

    // Delivers the gathered video (whole, or NAL by NAL when nal < 0 or the buffer holds
    // several parameter sets) and empties the buffer.
    virtual void handleFrame(int encodeType, uint64_t pts, int nal);
    // Delivers one video unit to the owner.
    void handleFrame(int encodeType, uint64_t pts, int nal, const unsigned char* data, int len);
    // Delivers the gathered audio and empties the buffer.
    virtual void handleAudioFrame(int encodeType, uint64_t pts);
    void handleAudioFrame(int encodeType, uint64_t pts, const unsigned char* data, int len);

    CIFrameOwner* m_owner = nullptr;
    bool m_noVclNalCache = true;
    bool m_filterNoVclNal = false;
    int m_maxFrameSize = 0;
    std::unique_ptr<ORLEX::CDataBuffer> m_videoBuf;
    std::unique_ptr<ORLEX::CDataBuffer> m_audioBuf;
    int m_maxVideoBufSize = 0x80000;
    int m_maxAudioBufSize = 0x4000;
};

}  // namespace Media
}  // namespace ORLEX
