#include "muxcore/CMediaFileReaderImp.h"

#include "bedrock/CDataBuffer.h"

namespace ORLEX {
namespace Media {

namespace {

// Smallest read buffer: room for a start code and some bytes behind it, so
// that every refill makes progress.
constexpr int kMinBufferSize = 64;

}  // namespace

CMediaFileReaderImp::CMediaFileReaderImp(const char* format, bool readLoop, bool beginWithKeyFrame,
                                         int bufferSize)
    : m_format(format),
      m_readLoop(readLoop),
      m_buffer(new ORLEX::CDataBuffer(bufferSize >= kMinBufferSize
                                          ? static_cast<unsigned>(bufferSize)
                                          : (bufferSize > 0 ? unsigned(kMinBufferSize) : 0u))),
      m_beginWithKeyFrame(beginWithKeyFrame) {}

CMediaFileReaderImp::~CMediaFileReaderImp() = default;

int CMediaFileReaderImp::open(const char* fileName) {
    m_fileName = fileName;
    if (fileName == nullptr || m_buffer->capacity() == 0) {
        return -1;
    }
    m_file.open(fileName, std::ios::in | std::ios::binary);
    if (!m_file.is_open()) {
        return -1;
    }
    return fill();
}

int CMediaFileReaderImp::fill() {
    if (!m_file.is_open() || m_file.bad()) {
        return -1;
    }
    if (m_buffer->length() == 0) {
        m_bufferOffset += m_buffer->rd_ptr() - m_buffer->base();
        m_buffer->reset();
    } else {
        m_bufferOffset += m_buffer->rd_ptr() - m_buffer->base();
        m_buffer->move();
    }
    unsigned room = m_buffer->space();
    if (room > 0 && m_file.good()) {
        m_file.read(reinterpret_cast<char*>(m_buffer->wr_ptr()), room);
        std::streamsize got = m_file.gcount();
        m_buffer->wr_ptr(static_cast<unsigned>(got));
    }
    m_fileEnd = m_file.eof();
    return 0;
}

void CMediaFileReaderImp::close() {
    if (m_file.is_open()) {
        m_file.close();
    }
}

}  // namespace Media
}  // namespace ORLEX
