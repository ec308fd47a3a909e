#pragma once

// Not part of the API: one open wave-in device of WaveIn.cpp.
//
// Threads and locks: the caller's threads run the waveIn functions; SDL's
// audio thread (or FeedWaveIn's caller) fills buffers through take(); the
// device's system thread runs every callback. Lock order: m_control (held by
// start, stop, reset and close across their SDL calls), then SDL's device
// lock (held around the capture callback), then m_lock. No lock is held while
// a callback runs.

#include <SDL2/SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/win32/WaveIn.h"

namespace win32 {

class WaveInDevice {
public:
    WaveInDevice(HWAVEIN handle, const WAVEFORMATEX& format, DWORD callbackType, DWORD_PTR callback,
                 DWORD_PTR instance, bool feed);
    ~WaveInDevice();
    WaveInDevice(const WaveInDevice&) = delete;
    WaveInDevice& operator=(const WaveInDevice&) = delete;

    // Opens SDL's capture device (paused) unless fed, starts the system
    // thread and runs WIM_OPEN. MMSYSERR_NOERROR or MMSYSERR_NODRIVER.
    MMRESULT open();
    // The waveIn functions on this device (arguments checked by the caller).
    MMRESULT prepare(WAVEHDR* header);
    MMRESULT unprepare(WAVEHDR* header);
    MMRESULT addBuffer(WAVEHDR* header);
    MMRESULT start();
    MMRESULT stop();
    MMRESULT reset();
    MMRESULT close();
    // Fills queued buffers with captured bytes while started; the bytes taken.
    DWORD take(const std::uint8_t* data, std::size_t bytes);
    bool isFed() const { return m_feed; }

    // Whether the calling thread is a device's system thread.
    static bool onSystemThread();

private:
    struct Message {
        UINT msg;
        WAVEHDR* header;
    };
    // Stops input and returns the partly filled buffer (stop) or every
    // queued one (reset); waits for their callbacks.
    MMRESULT halt(bool returnAll);
    static void sdlCapture(void* user, Uint8* stream, int len);
    void systemThread();
    void notify(const Message& m);
    // Marks the header done and posts its WIM_DATA. Holds m_lock.
    void complete(WAVEHDR* header);
    // Posts a message for the system thread; its number. Holds m_lock.
    std::uint64_t post(UINT msg, WAVEHDR* header);
    // Waits until the message numbered seq ran. Takes m_lock.
    void waitDelivered(std::uint64_t seq);
    void pauseSdl(bool pause);

    const HWAVEIN m_handle;
    const WAVEFORMATEX m_format;
    const DWORD m_callbackType;
    const DWORD_PTR m_callback;
    const DWORD_PTR m_instance;
    const bool m_feed;
    SDL_AudioDeviceID m_sdl = 0;  // set by open, cleared by close (m_control)

    std::mutex m_control;
    std::mutex m_lock;
    std::deque<WAVEHDR*> m_queue;        // @GuardedBy m_lock; the front is filled first
    bool m_started = false;              // @GuardedBy m_lock
    bool m_closed = false;               // @GuardedBy m_lock
    std::deque<Message> m_outbox;        // @GuardedBy m_lock
    std::uint64_t m_posted = 0;          // @GuardedBy m_lock
    std::uint64_t m_delivered = 0;       // @GuardedBy m_lock
    bool m_quit = false;                 // @GuardedBy m_lock
    std::condition_variable m_wake;      // the system thread: a message or quit
    std::condition_variable m_progress;  // m_delivered moved on
    std::thread m_system;
};

}  // namespace win32
