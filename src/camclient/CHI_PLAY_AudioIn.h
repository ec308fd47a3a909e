#pragma once

// WinMM capture: ten buffers of 4096 bytes, cut from one 40960-byte space,
// queued on the default wave-in device with 16-bit PCM. Each filled buffer
// goes to the data sink and is queued again.
//
// Threads: Open, Start and Close come from the owner, one at a time (never
// from the sink). WinMM reports a filled buffer on its own thread, where a
// callback may not call waveIn functions; the callback only hands the buffer
// to this object's delivery thread, which calls the sink and queues the
// buffer again.

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "camclient/CamclientExport.h"
#include "platform/win32/MMSystem.h"

class CAMCLIENT_API CHI_PLAY_AudioIn {
public:
    // Receives each captured block (delivery thread); data is valid during the call.
    using DataSink = void (*)(void* user, const void* data, int length);

    static constexpr int kHeaderCount = 10;
    static constexpr int kBufferBytes = 40960;
    static constexpr int kHeaderBytes = kBufferBytes / kHeaderCount;

    CHI_PLAY_AudioIn() = default;
    // Close.
    virtual ~CHI_PLAY_AudioIn();
    CHI_PLAY_AudioIn(const CHI_PLAY_AudioIn&) = delete;
    CHI_PLAY_AudioIn& operator=(const CHI_PLAY_AudioIn&) = delete;

    // Opens the default capture device for 16-bit PCM of channels and
    // samplesPerSec, and prepares and queues the ten buffers; sink(user, ...)
    // gets the captured blocks once started. 0, or -1 when open already or a
    // WinMM call failed (lastResult says which; the object is closed again).
    int Open(int channels, int samplesPerSec, DataSink sink, void* user);
    // Starts capture: 0, or -1 (not open, or WinMM refused).
    int Start();
    // The teardown: reset when started (or buffers queued), every header
    // unprepared, the device closed (on failure the handle stays open), the
    // header array freed. 0, or -1 when the device could not be closed.
    int Close();

    bool isOpened() const { return m_opened; }
    bool isStarted() const { return m_started; }
    bool isPrepared() const { return m_prepared; }
    MMRESULT lastResult() const { return m_lastResult.load(); }
    HWAVEIN handle() const { return m_hWaveIn; }

private:
    static void CALLBACK waveInProc(HWAVEIN hwi, UINT msg, DWORD_PTR instance, DWORD_PTR param1,
                                    DWORD_PTR param2);
    void deliveryThread();
    void stopDelivery();

    HWAVEIN m_hWaveIn = nullptr;
    WAVEFORMATEX m_format{};
    int m_bitsPerSample = 16;
    bool m_opened = false;
    bool m_started = false;
    bool m_prepared = false;
    std::unique_ptr<WAVEHDR[]> m_headers;
    std::atomic<MMRESULT> m_lastResult{MMSYSERR_NOERROR};  // also set by the delivery thread
    std::array<char, kBufferBytes> m_buffer{};

    DataSink m_sink = nullptr;
    void* m_user = nullptr;
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<WAVEHDR*> m_done;  // @GuardedBy m_lock; filled, not yet delivered
    bool m_quit = false;          // @GuardedBy m_lock
    std::thread m_delivery;
};
