#include "camclient/CSDLWaveOutModule.h"

#include "bedrock/Logging.h"

CSDLWaveOutModule::~CSDLWaveOutModule() {
    CloseWaveOutDev();
}

int CSDLWaveOutModule::OpenWaveOutDev(const QELSDK::QELWaveFormat& format) {
    const char* driver = SDL_GetCurrentAudioDriver();
    SDL_LogDebug(SDL_LOG_CATEGORY_AUDIO, "Using audio driver: %s\n", driver ? driver : "");
    const int captures = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < captures; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 1);
        SDL_LogDebug(SDL_LOG_CATEGORY_AUDIO, " Capture device #%d: '%s'\n", i, name ? name : "");
    }
    SDL_LogDebug(SDL_LOG_CATEGORY_AUDIO, "Opening default playback device...\n");
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = static_cast<int>(format.samplesPerSec);
    wanted.format = AUDIO_S16LSB;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = 4096;
    wanted.callback = nullptr;
    SDL_AudioSpec obtained;
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_device == 0) {
        SDL_LogError(SDL_LOG_CATEGORY_AUDIO, "Couldn't open an audio device for playback: %s!\n",
                     SDL_GetError());
        return -1;
    }
    SDL_LogDebug(SDL_LOG_CATEGORY_AUDIO, "Opening capture device %s%s%s...\n", "", "[[default]]",
                 "");
    SDL_PauseAudioDevice(m_device, 0);
    m_opened = true;
    ++m_opens;
    return 0;
}

int CSDLWaveOutModule::CloseWaveOutDev() {
    if (m_opened) {
        m_opened = false;
        SDL_PauseAudioDevice(m_device, 1);
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
        ORLEX_LOG_DEBUG("CSDLWaveOutModule::CloseWaveOutDev, successful");
    }
    return 0;
}

int CSDLWaveOutModule::Queue(const void* data, int length) {
    if (m_device != 0 && data != nullptr && length > 0 &&
        SDL_QueueAudio(m_device, data, static_cast<Uint32>(length)) == 0) {
        m_queued += static_cast<uint64_t>(length);
    }
    return 0;
}
