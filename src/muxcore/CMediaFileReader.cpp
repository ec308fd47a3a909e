#include "muxcore/CMediaFileReader.h"

#include <cstring>

#include "muxcore/CRawVideoFileReader.h"

namespace ORLEX {
namespace Media {

CMediaFileReader::CMediaFileReader() = default;

CMediaFileReader::~CMediaFileReader() = default;

int CMediaFileReader::open(const char* fileName, const char* format, bool readLoop,
                           bool beginWithKeyFrame, int bufferSize) {
    m_imp.reset();
    if (format == nullptr) {
        return -1;
    }
    int encodeType;
    if (std::strcmp(format, "H264") == 0) {
        encodeType = 2;
    } else if (std::strcmp(format, "H265") == 0) {
        encodeType = 3;
    } else {
        return -1;
    }
    m_imp.reset(
        new CRawVideoFileReader(format, encodeType, readLoop, beginWithKeyFrame, bufferSize));
    return m_imp->open(fileName);
}

int CMediaFileReader::close() {
    if (!m_imp) {
        return -1;
    }
    m_imp->close();
    return 0;
}

int CMediaFileReader::readFrame(T_MediaFrameInfo& frame) {
    return m_imp ? m_imp->readFrame(frame) : -1;
}

bool CMediaFileReader::isReadLoop() const {
    return m_imp ? m_imp->isReadLoop() : false;
}

bool CMediaFileReader::isBeginWithKeyFrame() const {
    return m_imp ? m_imp->isBeginWithKeyFrame() : false;
}

int CMediaFileReader::getLoopCount() const {
    return m_imp ? m_imp->getLoopCount() : -1;
}

CData CMediaFileReader::getFileName() const {
    return m_imp ? m_imp->getFileName() : CData();
}

CData CMediaFileReader::getFormat() const {
    return m_imp ? m_imp->getFormat() : CData();
}

}  // namespace Media
}  // namespace ORLEX
