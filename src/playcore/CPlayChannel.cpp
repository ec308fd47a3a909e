#include "playcore/CPlayChannel.h"

int CPlayChannel::initAudio(unsigned int format) {
    int codec = static_cast<int>(format >> 24);
    int rate = static_cast<int>((format >> 4) & 0xFFFFF);
    int channels = static_cast<int>(format & 0xF);
    if (rate == 0 || channels == 0) {
        return -1;
    }
    m_codec = codec;
    m_rate = rate;
    m_channels = channels;
    return 0;
}

void CPlayChannel::pushAudio(const void* data, int length) {
    if (data == nullptr || length <= 0) {
        return;
    }
    m_audioBytes += length;
}

void CPlayChannel::pushFrame(const void* data, int length, uint64_t timeStamp, int kind) {
    if (data == nullptr || length <= 0) {
        return;
    }
    ++m_videoFrames;
    if (kind == 0) {
        ++m_keyFrames;
    }
    m_lastTs = timeStamp;
}
