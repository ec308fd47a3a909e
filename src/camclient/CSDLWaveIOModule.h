#pragma once

// Playback and capture together, as the talk session holds them: OpenAudio
// opens the playback device once, CloseAudio closes capture then playback,
// PlayAudio queues samples; captured blocks go to the capture receiver, or
// are played back when none is set.

#include "camclient/CSDLWaveInModule.h"
#include "camclient/CSDLWaveOutModule.h"
#include "camclient/CamclientExport.h"

class CAMCLIENT_API CSDLWaveIOModule : public CSDLWaveInModule, public CSDLWaveOutModule {
public:
    // receiver(module, 0, data, length, module)
    using CaptureReceiver = void (*)(void* module, int kind, const void* data, int length,
                                     void* user);

    CSDLWaveIOModule() = default;
    ~CSDLWaveIOModule() override;

    // 0 when already open or opened; -1 (closed again) when playback fails.
    int OpenAudio(const QELSDK::QELWaveFormat& format);
    // 0; closes capture, then playback, when open.
    int CloseAudio();
    // Queues the bytes for playback; 0.
    int PlayAudio(const void* data, int length);
    void setCaptureReceiver(CaptureReceiver receiver) { m_receiver = receiver; }
    bool isOpen() const { return m_open; }

    void onWaveInData(const void* data, int length) override;

private:
    bool m_open = false;
    CaptureReceiver m_receiver = nullptr;
};
