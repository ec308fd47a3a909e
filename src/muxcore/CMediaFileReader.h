#pragma once

#include <memory>

#include "bedrock/CData.h"
#include "muxcore/MediaFrameInfo.h"
#include "muxcore/MuxcoreExport.h"

namespace ORLEX {
namespace Media {

class CMediaFileReaderImp;

// Reads a raw H.264 ("H264") or H.265 ("H265") elementary-stream file NAL unit
// by NAL unit. The data of a record stays valid until the next readFrame.
// A unit must fit the read buffer (with the start code behind it): a larger
// one is skipped (readFrame gives 1 once for it), every other unit comes.
// Not thread safe.
class MUXCORE_API CMediaFileReader {
public:
    CMediaFileReader();
    virtual ~CMediaFileReader();
    CMediaFileReader(const CMediaFileReader&) = delete;
    CMediaFileReader& operator=(const CMediaFileReader&) = delete;

    // Opens fileName as format "H264" or "H265" with a read buffer of bufferSize bytes.
    // beginWithKeyFrame starts at the first parameter set; readLoop restarts there at
    // the end. 0, or -1 (unknown format, no file, no parameter set in the first buffer).
    int open(const char* fileName, const char* format, bool readLoop, bool beginWithKeyFrame,
             int bufferSize);
    // Closes the file: 0; -1 when nothing was opened.
    int close();
    // Next unit (pts and stream left as the caller set them): 0 filled, 1 a unit larger
    // than the buffer was skipped, -1 at the end or without open.
    int readFrame(T_MediaFrameInfo& frame);
    bool isReadLoop() const;
    bool isBeginWithKeyFrame() const;
    int getLoopCount() const;
    CData getFileName() const;
    CData getFormat() const;

private:
    std::unique_ptr<CMediaFileReaderImp> m_imp;
};

}  // namespace Media
}  // namespace ORLEX
