#pragma once

// Internal: one channel's audio: G.711 A-law / µ-law and AAC through libavcodec into 16-bit
// samples, played through SDL2's queued audio while sound is on. The SDL audio subsystem is
// opened by the first channel that plays and closed by the last. Decode thread only, except
// setSound (any thread; the device opens or closes on the next frame).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "playcore/MediaTypes.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace playcore {

class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Sets the stream's format; false for a codec it cannot decode or a bad rate/count.
    bool setFormat(AudioCodec codec, int rate, int channels);
    // Decodes one frame and plays it when sound is on; false when it could not be decoded.
    bool decode(const uint8_t* data, size_t size);
    void setSound(bool on) { m_soundWanted = on; }
    bool sound() const { return m_soundWanted.load(); }

    AudioCodec codec() const { return m_codec; }
    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    // 16-bit samples decoded, and bytes handed to the audio device.
    uint64_t samples() const { return m_samples; }
    uint64_t played() const { return m_played; }

private:
    void closeDecoder();
    void play(const int16_t* pcm, size_t count);
    void closeDevice();

    AudioCodec m_codec = AudioCodec::None;
    int m_rate = 0;
    int m_channels = 0;
    AVCodecContext* m_ctx = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    std::vector<int16_t> m_pcm;
    std::atomic<bool> m_soundWanted{false};
    uint32_t m_device = 0;  // SDL audio device, 0 = closed
    int m_deviceRate = 0;
    int m_deviceChannels = 0;
    uint64_t m_samples = 0;
    uint64_t m_played = 0;
};

}  // namespace playcore
