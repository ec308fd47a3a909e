#pragma once

// SDL2 queued playback: the default playback device opened with the wanted
// format (signed 16-bit little-endian, 4096 samples, no callback), fed with
// Queue. SDL's audio subsystem must be initialised (QELSDK_Init does). One
// thread at a time.

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdint>

#include "camclient/CamclientExport.h"
#include "camclient/QELSdkTalkFrame.h"

class CAMCLIENT_API CSDLWaveOutModule {
public:
    CSDLWaveOutModule() = default;
    virtual ~CSDLWaveOutModule();
    CSDLWaveOutModule(const CSDLWaveOutModule&) = delete;
    CSDLWaveOutModule& operator=(const CSDLWaveOutModule&) = delete;

    // Opens and unpauses the default playback device; 0, or -1 (SDL error logged).
    int OpenWaveOutDev(const QELSDK::QELWaveFormat& format);
    // Pauses and closes an open device; 0.
    int CloseWaveOutDev();
    // SDL_QueueAudio on the device (nothing reaches a closed one); 0.
    int Queue(const void* data, int length);

    bool isOpened() const { return m_opened; }
    SDL_AudioDeviceID deviceId() const { return m_device; }
    // Bytes handed to an open device, and successful opens, since construction.
    uint64_t queuedTotal() const { return m_queued.load(); }
    int openCount() const { return m_opens.load(); }

private:
    bool m_opened = false;
    SDL_AudioDeviceID m_device = 0;
    std::atomic<uint64_t> m_queued{0};  // read by other threads
    std::atomic<int> m_opens{0};
};
