#pragma once

// SDL2 capture on an ACE task thread: svc takes up to 1024 bytes at a time
// from the capture device and hands each non-empty block to the data sink.
// Nothing in the system opens a capture device; CloseWaveInDev stops and
// joins the thread and closes an open device.

#include <ace/Task.h>

#include <SDL2/SDL.h>

#include <atomic>

#include "camclient/CamclientExport.h"

class CAMCLIENT_API CSDLWaveInModule : public ACE_Task_Base {
public:
    CSDLWaveInModule() = default;
    ~CSDLWaveInModule() override;
    CSDLWaveInModule(const CSDLWaveInModule&) = delete;
    CSDLWaveInModule& operator=(const CSDLWaveInModule&) = delete;

    // The task thread: runs until the stop flag is set.
    int svc() override;
    // Stop flag, join, then pause and close an open device; 0.
    int CloseWaveInDev();
    // Receives each captured block (task thread); nothing here.
    virtual void onWaveInData(const void* data, int length);

protected:
    std::atomic<int> m_stop{1};
    int m_opened = 0;
    SDL_AudioDeviceID m_captureDevice = 0;
};
