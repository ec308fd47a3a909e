#include "remux/CISource.h"

namespace ORLEX {
namespace Media {

CISource::CISource()
    : m_videoBuffer(new unsigned char[kVideoBufferSize]),
      m_audioBuffer(new unsigned char[kAudioBufferSize]) {}

CISource::~CISource() {
    CISource::close();
}

int CISource::open(const char* path) {
    if (m_fileOpen) {
        return 0;
    }
    if (path == nullptr || *path == '\0') {
        return -1;
    }
    m_file = fopen(path, "wb");
    if (m_file == nullptr) {
        return -1;
    }
    m_fileOpen = true;
    return 0;
}

void CISource::close() {
    if (m_file != nullptr) {
        fflush(m_file);
        fclose(m_file);
        m_file = nullptr;
    }
    m_fileOpen = false;
    m_videoBuffer.reset();
    m_videoLength = 0;
    m_audioBuffer.reset();
    m_audioLength = 0;
}

int CISource::getFrame(unsigned char** data, int* length) {
    if (data == nullptr || length == nullptr) {
        return -1;
    }
    *length = 0;
    // Audio output is handed out when no video output waits, so that audio
    // frames of a writer without file are not lost behind an empty video buffer.
    if (m_videoBuffer && (m_videoLength > 0 || !m_audioBuffer || m_audioLength == 0)) {
        *data = m_videoBuffer.get();
        *length = m_videoLength;
        m_videoLength = 0;
        return 0;
    }
    if (m_audioBuffer) {
        *data = m_audioBuffer.get();
        *length = m_audioLength;
        m_audioLength = 0;
        return 0;
    }
    return -1;
}

void CISource::setVideoInfo(int codec, int value, int width, int height) {
    m_videoCodec = codec;
    m_videoValue = value;
    m_width = width;
    m_height = height;
}

void CISource::setAudioInfo(int codec, int sampleRate, int channels, int bitsPerSample) {
    m_audioCodec = codec;
    m_sampleRate = sampleRate;
    m_channels = channels;
    m_bitsPerSample = bitsPerSample;
}

bool CISource::writeFile(const unsigned char* data, size_t n) {
    if (m_file == nullptr) {
        return false;
    }
    return n == 0 || fwrite(data, 1, n, m_file) == n;
}

}  // namespace Media
}  // namespace ORLEX
