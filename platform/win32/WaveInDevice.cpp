#include "platform/win32/WaveInDevice_p.h"

#include <algorithm>
#include <cstring>

#include "bedrock/Logging.h"
#include "platform/win32/WinBase.h"

namespace win32 {

namespace {

thread_local bool t_systemThread = false;

// SDL's audio subsystem is counted: every device that captures through SDL
// holds one count. Its initialisation is not thread-safe, hence the lock.
std::mutex g_sdlLock;

// SDL keeps per-thread data (its error text) that only its own threads free
// on exit; a caller's thread frees it on leaving the function that used SDL.
struct SdlThreadDataCleanup {
    ~SdlThreadDataCleanup() { SDL_TLSCleanup(); }
};

// Capture callback periods of about 10 to 20 ms.
Uint16 periodSamples(DWORD rate) {
    Uint16 samples = 512;
    while (samples > 64 && samples * 50u > rate) {
        samples /= 2;
    }
    return samples;
}

}  // namespace

WaveInDevice::WaveInDevice(HWAVEIN handle, const WAVEFORMATEX& format, DWORD callbackType,
                           DWORD_PTR callback, DWORD_PTR instance, bool feed)
    : m_handle(handle),
      m_format(format),
      m_callbackType(callbackType),
      m_callback(callback),
      m_instance(instance),
      m_feed(feed) {}

WaveInDevice::~WaveInDevice() {
    if (m_system.joinable()) {
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_quit = true;
        }
        m_wake.notify_all();
        m_system.join();
    }
}

bool WaveInDevice::onSystemThread() {
    return t_systemThread;
}

MMRESULT WaveInDevice::open() {
    std::lock_guard<std::mutex> control(m_control);
    if (!m_feed) {
        SdlThreadDataCleanup cleanup;
        std::lock_guard<std::mutex> g(g_sdlLock);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            ORLEX_LOG_WARNING("waveInOpen: no audio (" << SDL_GetError() << ")");
            return MMSYSERR_NODRIVER;
        }
        SDL_AudioSpec want;
        SDL_zero(want);
        want.freq = static_cast<int>(m_format.nSamplesPerSec);
        want.format = m_format.wBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
        want.channels = static_cast<Uint8>(m_format.nChannels);
        want.samples = periodSamples(m_format.nSamplesPerSec);
        want.callback = &WaveInDevice::sdlCapture;
        want.userdata = this;
        // No changes allowed: SDL converts from the hardware to this format.
        m_sdl = SDL_OpenAudioDevice(nullptr, 1, &want, nullptr, 0);
        if (m_sdl == 0) {
            ORLEX_LOG_WARNING("waveInOpen: no capture device (" << SDL_GetError() << ")");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return MMSYSERR_NODRIVER;
        }
    }
    m_system = std::thread(&WaveInDevice::systemThread, this);
    std::uint64_t seq;
    {
        std::lock_guard<std::mutex> g(m_lock);
        seq = post(WIM_OPEN, nullptr);
    }
    waitDelivered(seq);
    return MMSYSERR_NOERROR;
}

MMRESULT WaveInDevice::prepare(WAVEHDR* header) {
    std::lock_guard<std::mutex> g(m_lock);
    if (m_closed) {
        return MMSYSERR_INVALHANDLE;
    }
    header->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT WaveInDevice::unprepare(WAVEHDR* header) {
    std::lock_guard<std::mutex> g(m_lock);
    if (m_closed) {
        return MMSYSERR_INVALHANDLE;
    }
    if (header->dwFlags & WHDR_INQUEUE) {
        return WAVERR_STILLPLAYING;
    }
    header->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT WaveInDevice::addBuffer(WAVEHDR* header) {
    std::lock_guard<std::mutex> g(m_lock);
    if (m_closed) {
        return MMSYSERR_INVALHANDLE;
    }
    if (!(header->dwFlags & WHDR_PREPARED)) {
        return WAVERR_UNPREPARED;
    }
    if (header->dwFlags & WHDR_INQUEUE) {
        return WAVERR_STILLPLAYING;
    }
    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    header->dwBytesRecorded = 0;
    m_queue.push_back(header);
    return MMSYSERR_NOERROR;
}

MMRESULT WaveInDevice::start() {
    std::lock_guard<std::mutex> control(m_control);
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (m_closed) {
            return MMSYSERR_INVALHANDLE;
        }
        if (m_started) {
            return MMSYSERR_NOERROR;
        }
        m_started = true;
    }
    pauseSdl(false);
    return MMSYSERR_NOERROR;
}

MMRESULT WaveInDevice::stop() {
    return halt(false);
}

MMRESULT WaveInDevice::reset() {
    return halt(true);
}

MMRESULT WaveInDevice::halt(bool returnAll) {
    std::lock_guard<std::mutex> control(m_control);
    std::uint64_t seq;
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (m_closed) {
            return MMSYSERR_INVALHANDLE;
        }
        if (!returnAll && !m_started) {
            return MMSYSERR_NOERROR;
        }
        m_started = false;
        if (returnAll) {
            for (WAVEHDR* h : m_queue) {
                complete(h);
            }
            m_queue.clear();
        } else if (!m_queue.empty() && m_queue.front()->dwBytesRecorded > 0) {
            complete(m_queue.front());
            m_queue.pop_front();
        }
        seq = m_posted;
    }
    pauseSdl(true);
    waitDelivered(seq);
    return MMSYSERR_NOERROR;
}

MMRESULT WaveInDevice::close() {
    std::lock_guard<std::mutex> control(m_control);
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (m_closed) {
            return MMSYSERR_INVALHANDLE;
        }
        if (!m_queue.empty()) {
            return WAVERR_STILLPLAYING;
        }
        m_closed = true;
        m_started = false;
    }
    if (m_sdl != 0) {
        SDL_CloseAudioDevice(m_sdl);  // waits for a capture callback in progress
        m_sdl = 0;
        std::lock_guard<std::mutex> g(g_sdlLock);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    {
        std::lock_guard<std::mutex> g(m_lock);
        post(WIM_CLOSE, nullptr);
        m_quit = true;  // the system thread runs what is posted, then ends
    }
    m_wake.notify_all();
    m_system.join();
    return MMSYSERR_NOERROR;
}

DWORD WaveInDevice::take(const std::uint8_t* data, std::size_t bytes) {
    std::lock_guard<std::mutex> g(m_lock);
    if (!m_started || m_closed) {
        return 0;
    }
    std::size_t taken = 0;
    while (taken < bytes && !m_queue.empty()) {
        WAVEHDR* h = m_queue.front();
        const std::size_t n =
            std::min<std::size_t>(bytes - taken, h->dwBufferLength - h->dwBytesRecorded);
        std::memcpy(h->lpData + h->dwBytesRecorded, data + taken, n);
        h->dwBytesRecorded += static_cast<DWORD>(n);
        taken += n;
        if (h->dwBytesRecorded == h->dwBufferLength) {
            complete(h);
            m_queue.pop_front();
        }
    }
    return static_cast<DWORD>(taken);
}

void WaveInDevice::sdlCapture(void* user, Uint8* stream, int len) {
    // Input that finds no buffer queued is dropped, as WinMM drops it.
    static_cast<WaveInDevice*>(user)->take(stream, static_cast<std::size_t>(len));
}

void WaveInDevice::complete(WAVEHDR* header) {
    header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    post(WIM_DATA, header);
}

std::uint64_t WaveInDevice::post(UINT msg, WAVEHDR* header) {
    m_outbox.push_back(Message{msg, header});
    m_wake.notify_one();
    return ++m_posted;
}

void WaveInDevice::waitDelivered(std::uint64_t seq) {
    std::unique_lock<std::mutex> g(m_lock);
    m_progress.wait(g, [&] { return m_delivered >= seq; });
}

void WaveInDevice::pauseSdl(bool pause) {
    if (m_sdl != 0) {
        SDL_PauseAudioDevice(m_sdl, pause ? 1 : 0);
    }
}

void WaveInDevice::systemThread() {
    t_systemThread = true;
    std::unique_lock<std::mutex> g(m_lock);
    for (;;) {
        m_wake.wait(g, [&] { return m_quit || !m_outbox.empty(); });
        if (m_outbox.empty()) {
            break;
        }
        const Message m = m_outbox.front();
        m_outbox.pop_front();
        g.unlock();
        notify(m);
        g.lock();
        ++m_delivered;
        m_progress.notify_all();
    }
}

void WaveInDevice::notify(const Message& m) {
    if (m_callbackType == CALLBACK_FUNCTION) {
        reinterpret_cast<WAVEINPROC>(m_callback)(m_handle, m.msg, m_instance,
                                                 reinterpret_cast<DWORD_PTR>(m.header), 0);
    } else if (m_callbackType == CALLBACK_EVENT) {
        SetEvent(reinterpret_cast<HANDLE>(m_callback));
    }
}

}  // namespace win32
