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
    for (;;) {
        if (m_cursor.readOneNal(m_encodeType, m_unit, false, false) == 0) {
            fillRecord(frame);
            return 0;
        }
        if (m_fileEnd) {
            return readAtEnd(frame, true);
        }
        // The unit read next begins where the cursor stopped: on its start code,
        // or (no start code found at all) in the last bytes, which may begin one.
        if (m_cursor.eof()) {
            m_cursor.moveBack(3);
        }
        const unsigned char* keep = m_cursor.currPtr();
        if (keep == m_buffer->rd_ptr() && m_buffer->space() == 0) {
            // A unit that begins at the start of a full buffer and does not end in
            // it is larger than the buffer: it is skipped (past its start code) so
            // that the next call goes on with the unit after it.
            m_cursor.skipBytes(3);
            return 1;
        }
        // Drop what lies before that unit and read on.
        const bool dropped = keep != m_buffer->rd_ptr();
        m_buffer->rd_ptr(const_cast<unsigned char*>(keep));
        const unsigned kept = m_buffer->length();
        if (CMediaFileReaderImp::fill() != 0) {
            return -1;
        }
        cursorOverBuffer();
        if (!dropped && m_buffer->length() == kept && !m_fileEnd) {
            return -1;  // no progress: the file cannot be read on
        }
    }
}

}  // namespace Media
}  // namespace ORLEX
