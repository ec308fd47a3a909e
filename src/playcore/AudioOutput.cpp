#include "playcore/AudioOutput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace playcore {

namespace {

// The SDL audio subsystem, shared by every channel that plays.
std::mutex g_sdlMutex;
int g_sdlUsers = 0;  // guarded by g_sdlMutex

bool acquireSdl() {
    std::lock_guard<std::mutex> lock(g_sdlMutex);
    if (g_sdlUsers == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    ++g_sdlUsers;
    return true;
}

void releaseSdl() {
    std::lock_guard<std::mutex> lock(g_sdlMutex);
    if (--g_sdlUsers == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Nobody else in the process uses SDL: free what its initialisation kept.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit();
        }
    }
}

// A queue longer than this is late audio: it is dropped rather than kept growing.
constexpr Uint32 kMaxQueuedMs = 1000;

int16_t clampSample(float v) {
    v = std::max(-1.0f, std::min(1.0f, v));
    return static_cast<int16_t>(v * 32767.0f);
}

}  // namespace

AudioOutput::AudioOutput() : m_packet(av_packet_alloc()), m_frame(av_frame_alloc()) {}

AudioOutput::~AudioOutput() {
    closeDevice();
    closeDecoder();
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
}

void AudioOutput::closeDecoder() {
    if (m_ctx) {
        avcodec_free_context(&m_ctx);
    }
    m_codec = AudioCodec::None;
}

bool AudioOutput::setFormat(AudioCodec codec, int rate, int channels) {
    if (codec == m_codec && rate == m_rate && channels == m_channels && m_ctx) {
        return true;
    }
    closeDecoder();
    if (rate <= 0 || rate > 192000 || channels <= 0 || channels > 8) {
        return false;
    }
    AVCodecID id = AV_CODEC_ID_NONE;
    switch (codec) {
        case AudioCodec::G711A:
            id = AV_CODEC_ID_PCM_ALAW;
            break;
        case AudioCodec::G711U:
            id = AV_CODEC_ID_PCM_MULAW;
            break;
        case AudioCodec::AAC:
            id = AV_CODEC_ID_AAC;
            break;
        case AudioCodec::None:
            return false;
    }
    const AVCodec* c = avcodec_find_decoder(id);
    m_ctx = c ? avcodec_alloc_context3(c) : nullptr;
    if (!m_ctx) {
        return false;
    }
    m_ctx->sample_rate = rate;
    av_channel_layout_default(&m_ctx->ch_layout, channels);
    if (avcodec_open2(m_ctx, c, nullptr) < 0) {
        avcodec_free_context(&m_ctx);
        return false;
    }
    m_codec = codec;
    m_rate = rate;
    m_channels = channels;
    return true;
}

bool AudioOutput::decode(const uint8_t* data, size_t size) {
    if (!m_ctx || size == 0 || size > 1u << 20) {
        return false;
    }
    m_packet->data = const_cast<uint8_t*>(data);
    m_packet->size = static_cast<int>(size);
    if (avcodec_send_packet(m_ctx, m_packet) < 0) {
        return false;
    }
    bool any = false;
    while (avcodec_receive_frame(m_ctx, m_frame) == 0) {
        const int ch = m_frame->ch_layout.nb_channels;
        const size_t count = static_cast<size_t>(m_frame->nb_samples) * static_cast<size_t>(ch);
        m_pcm.resize(count);
        if (m_frame->format == AV_SAMPLE_FMT_S16) {
            std::copy_n(reinterpret_cast<const int16_t*>(m_frame->data[0]), count, m_pcm.begin());
        } else if (m_frame->format == AV_SAMPLE_FMT_FLTP) {
            for (int i = 0; i < m_frame->nb_samples; ++i) {
                for (int c = 0; c < ch; ++c) {
                    m_pcm[static_cast<size_t>(i * ch + c)] =
                        clampSample(reinterpret_cast<const float*>(m_frame->data[c])[i]);
                }
            }
        } else {
            m_pcm.clear();
        }
        m_samples += m_pcm.size();
        if (!m_pcm.empty()) {
            play(m_pcm.data(), m_pcm.size());
        }
        any = true;
        av_frame_unref(m_frame);
    }
    return any;
}

void AudioOutput::play(const int16_t* pcm, size_t count) {
    if (!m_soundWanted) {
        closeDevice();
        return;
    }
    if (m_device != 0 && (m_deviceRate != m_rate || m_deviceChannels != m_channels)) {
        closeDevice();
    }
    if (m_device == 0) {
        if (!acquireSdl()) {
            return;
        }
        SDL_AudioSpec want{};
        want.freq = m_rate;
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(m_channels);
        want.samples = 1024;
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (m_device == 0) {
            releaseSdl();
            return;
        }
        m_deviceRate = m_rate;
        m_deviceChannels = m_channels;
        SDL_PauseAudioDevice(m_device, 0);
    }
    const Uint32 bytes = static_cast<Uint32>(count * sizeof(int16_t));
    const Uint32 limit = static_cast<Uint32>(m_rate * m_channels * 2) * kMaxQueuedMs / 1000;
    if (SDL_GetQueuedAudioSize(m_device) > limit) {
        SDL_ClearQueuedAudio(m_device);
    }
    if (SDL_QueueAudio(m_device, pcm, bytes) == 0) {
        m_played += bytes;
    }
}

void AudioOutput::closeDevice() {
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
        releaseSdl();
    }
}

}  // namespace playcore
