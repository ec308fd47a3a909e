#pragma once

#include "muxcore/CAVIOBuffer.h"
#include "muxcore/CMediaFileReaderImp.h"
#include "muxcore/MuxcoreExport.h"

namespace ORLEX {
namespace Media {

// Raw H.264 / H.265 Annex B file, returned NAL unit by NAL unit. A unit's
// data points into the read buffer and stays valid until the next readFrame.
class MUXCORE_API CRawVideoFileReader : public CMediaFileReaderImp {
public:
    CRawVideoFileReader(const char* format, int encodeType, bool readLoop, bool beginWithKeyFrame,
                        int bufferSize);

    // Base fill, then (with begin-with-key-frame) the cursor goes to the first parameter
    // set; -1 when there is none in the buffer.
    int fill() override;
    // 0 a unit was filled in; 1 a unit larger than the buffer was skipped (record
    // unchanged); -1 at the end (without read loop) or on a read error.
    int readFrame(T_MediaFrameInfo& frame) override;

private:
    void cursorOverBuffer();
    void fillRecord(T_MediaFrameInfo& frame);
    int restart();
    int readAtEnd(T_MediaFrameInfo& frame, bool mayRestart);

    CAVIOBuffer m_cursor;
    _NaluUnit m_unit;
    int m_encodeType;
    int64_t m_startOffset = 0;
};

}  // namespace Media
}  // namespace ORLEX
