#include "muxcore/CRawVideoFileReader.h"

#include "bedrock/CDataBuffer.h"
#include "muxcore/CDemuxBase.h"

namespace ORLEX {
namespace Media {

CRawVideoFileReader::CRawVideoFileReader(const char* format, int encodeType, bool readLoop,
                                         bool beginWithKeyFrame, int bufferSize)
    : CMediaFileReaderImp(format, readLoop, beginWithKeyFrame, bufferSize),
      m_encodeType(encodeType) {}

void CRawVideoFileReader::cursorOverBuffer() {
    m_cursor.set(m_buffer->rd_ptr(), static_cast<int>(m_buffer->length()));
}

int CRawVideoFileReader::fill() {
    if (CMediaFileReaderImp::fill() != 0) {
        return -1;
    }
    m_endReached = false;
    cursorOverBuffer();
    if (!m_beginWithKeyFrame) {
        return 0;
    }
    _NaluUnit unit;
    while (m_cursor.readOneNal(m_encodeType, unit, false, false) == 0) {
        bool paramSet = m_encodeType == 2 ? (unit.type == 7 || unit.type == 8)
                                          : (unit.type >= 32 && unit.type <= 34);
        if (paramSet) {
            m_startOffset = m_bufferOffset + (unit.data - m_buffer->base());
            m_cursor.moveTo(unit.data);
            return 0;
        }
    }
    return -1;
}

void CRawVideoFileReader::fillRecord(T_MediaFrameInfo& frame) {
    frame.encodeType = m_encodeType;
    frame.mediaType = 1;
    frame.nal = m_unit.type;
    frame.frameType = CDemuxBase::getVideoFrameType(m_encodeType, m_unit.type);
    frame.data = m_unit.data;
    frame.length = m_unit.length;
    m_unit = _NaluUnit();
}

int CRawVideoFileReader::restart() {
    m_file.clear();
    m_file.seekg(m_startOffset);
    if (!m_file) {
        return -1;
    }
    m_buffer->reset();
    m_bufferOffset = m_startOffset;
    if (CMediaFileReaderImp::fill() != 0) {
        return -1;
    }
    m_endReached = false;
    cursorOverBuffer();
    ++m_loopCount;
    return 0;
}

int CRawVideoFileReader::readAtEnd(T_MediaFrameInfo& frame, bool mayRestart) {
    m_endReached = true;
    // The last unit of the file has no start code behind it: it takes the rest.
    if (m_cursor.readOneNal(m_encodeType, m_unit, false, true) == 0) {
        fillRecord(frame);
        return 0;
    }
    // Nothing more in the file: report the end (or start over) rather than
    // success with an unchanged record.
    if (!m_readLoop || !mayRestart || restart() != 0) {
        return -1;
    }
    if (m_cursor.readOneNal(m_encodeType, m_unit, false, false) == 0) {
        fillRecord(frame);
        return 0;
    }
    if (m_fileEnd) {
        return readAtEnd(frame, false);
    }
    return -1;
}

int CRawVideoFileReader::readFrame(T_MediaFrameInfo& frame) {
    if (m_endReached) {
        if (!m_readLoop || restart() != 0) {
            return -1;
        }
    }
    if (m_cursor.readOneNal(m_encodeType, m_unit, false, false) == 0) {
        fillRecord(frame);
        return 0;
    }
    if (m_fileEnd) {
        return readAtEnd(frame, true);
    }
    // Drop what was consumed and read on. When no start code was found at all the
    // cursor went to the end; its last bytes may begin a start code that the next
    // read completes, so they are kept.
    if (m_cursor.eof()) {
        m_cursor.moveBack(3);
    }
    m_buffer->rd_ptr(const_cast<unsigned char*>(m_cursor.currPtr()));
    if (CMediaFileReaderImp::fill() != 0) {
        return -1;
    }
    cursorOverBuffer();
    if (m_cursor.readOneNal(m_encodeType, m_unit, false, false) == 0) {
        fillRecord(frame);
        return 0;
    }
    if (m_fileEnd) {
        return readAtEnd(frame, true);
    }
    // Still incomplete with a full buffer: the unit is larger than the buffer.
    // It cannot be returned whole; it is skipped so the next call goes on with
    // the unit after it.
    if (m_buffer->space() == 0 && m_cursor.getUnRead() >= 3) {
        m_cursor.skipBytes(3);
    }
    return 1;
}

}  // namespace Media
}  // namespace ORLEX
