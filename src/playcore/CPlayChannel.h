#pragma once

// One playback channel: its handle, audio format and what it was fed.

#include <cstdint>

#include "playcore/PlaycoreExport.h"

class PLAYCORE_API CPlayChannel {
public:
    explicit CPlayChannel(int handle) : m_handle(handle) {}

    int handle() const { return m_handle; }
    // Takes the audio format word; 0 ok, -1 for a zero rate or channel count.
    int initAudio(unsigned int format);
    void pushAudio(const void* data, int length);
    void pushFrame(const void* data, int length, uint64_t timeStamp, int kind);

    int audioCodec() const { return m_codec; }
    int sampleRate() const { return m_rate; }
    int channels() const { return m_channels; }
    int64_t audioBytes() const { return m_audioBytes; }
    int64_t videoFrames() const { return m_videoFrames; }
    int64_t keyFrames() const { return m_keyFrames; }
    uint64_t lastTimeStamp() const { return m_lastTs; }

private:
    int m_handle;
    int m_codec = -1;
    int m_rate = 0;
    int m_channels = 0;
    int64_t m_audioBytes = 0;
    int64_t m_videoFrames = 0;
    int64_t m_keyFrames = 0;
    uint64_t m_lastTs = 0;
};
