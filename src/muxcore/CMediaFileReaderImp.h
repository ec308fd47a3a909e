#pragma once

#include <cstdint>
#include <fstream>
#include <memory>

#include "bedrock/CData.h"
#include "muxcore/MediaFrameInfo.h"
#include "muxcore/MuxcoreExport.h"

namespace ORLEX {
class CDataBuffer;

namespace Media {

// Base of the file readers behind CMediaFileReader: the file, its read
// buffer and the loop bookkeeping. Not thread safe.
class MUXCORE_API CMediaFileReaderImp {
public:
    CMediaFileReaderImp(const char* format, bool readLoop, bool beginWithKeyFrame, int bufferSize);
    virtual ~CMediaFileReaderImp();
    CMediaFileReaderImp(const CMediaFileReaderImp&) = delete;
    CMediaFileReaderImp& operator=(const CMediaFileReaderImp&) = delete;

    // Opens the file for binary reading and fills the buffer. 0 or -1.
    virtual int open(const char* fileName);
    // Moves the unread bytes to the front and reads as many bytes as fit. 0, -1 when
    // the file is not readable.
    virtual int fill();
    // Next unit: 0 filled, 1 incomplete unit (record unchanged), -1 end or error.
    virtual int readFrame(T_MediaFrameInfo& frame) = 0;
    // True once the end of the file was reached.
    virtual bool isEnd() const { return m_endReached; }

    void close();
    bool isReadLoop() const { return m_readLoop; }
    bool isBeginWithKeyFrame() const { return m_beginWithKeyFrame; }
    int getLoopCount() const { return m_loopCount; }
    const CData& getFileName() const { return m_fileName; }
    const CData& getFormat() const { return m_format; }

protected:
    CData m_fileName;
    CData m_format;
    bool m_readLoop = false;
    std::ifstream m_file;
    std::unique_ptr<ORLEX::CDataBuffer> m_buffer;
    bool m_endReached = false;
    int m_loopCount = 0;
    bool m_beginWithKeyFrame = false;
    // File offset of the buffer's first byte, and whether the last read hit the end.
    int64_t m_bufferOffset = 0;
    bool m_fileEnd = false;
};

}  // namespace Media
}  // namespace ORLEX
