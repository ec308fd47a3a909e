#include "camclient/CHI_PLAY_AudioIn.h"

#include "bedrock/Logging.h"

CHI_PLAY_AudioIn::~CHI_PLAY_AudioIn() {
    Close();
}

int CHI_PLAY_AudioIn::Open(int channels, int samplesPerSec, DataSink sink, void* user) {
    if (m_opened || channels < 1 || samplesPerSec < 1) {
        return -1;
    }
    m_format = WAVEFORMATEX{};
    m_format.wFormatTag = WAVE_FORMAT_PCM;
    m_format.nChannels = static_cast<WORD>(channels);
    m_format.nSamplesPerSec = static_cast<DWORD>(samplesPerSec);
    m_format.wBitsPerSample = static_cast<WORD>(m_bitsPerSample);
    m_format.nBlockAlign = static_cast<WORD>(channels * m_bitsPerSample / 8);
    m_format.nAvgBytesPerSec = m_format.nSamplesPerSec * m_format.nBlockAlign;
    MMRESULT rc = waveInOpen(&m_hWaveIn, WAVE_MAPPER, &m_format,
                             reinterpret_cast<DWORD_PTR>(&CHI_PLAY_AudioIn::waveInProc),
                             reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION);
    m_lastResult = rc;
    if (rc != MMSYSERR_NOERROR) {
        m_hWaveIn = nullptr;
        ORLEX_LOG_WARNING("CHI_PLAY_AudioIn waveInOpen failed: " << rc);
        return -1;
    }
    m_opened = true;
    m_sink = sink;
    m_user = user;
    m_quit = false;
    m_delivery = std::thread(&CHI_PLAY_AudioIn::deliveryThread, this);
    m_headers.reset(new WAVEHDR[kHeaderCount]());
    // From the first prepare on, the teardown unprepares every header
    // (unpreparing one that never was changes nothing).
    m_prepared = true;
    for (int i = 0; i < kHeaderCount && rc == MMSYSERR_NOERROR; ++i) {
        WAVEHDR& h = m_headers[i];
        h.lpData = m_buffer.data() + i * kHeaderBytes;
        h.dwBufferLength = kHeaderBytes;
        rc = waveInPrepareHeader(m_hWaveIn, &h, sizeof(WAVEHDR));
    }
    for (int i = 0; i < kHeaderCount && rc == MMSYSERR_NOERROR; ++i) {
        rc = waveInAddBuffer(m_hWaveIn, &m_headers[i], sizeof(WAVEHDR));
    }
    if (rc != MMSYSERR_NOERROR) {
        ORLEX_LOG_WARNING("CHI_PLAY_AudioIn buffers not queued: " << rc);
        Close();
        m_lastResult = rc;
        return -1;
    }
    return 0;
}

int CHI_PLAY_AudioIn::Start() {
    if (!m_opened) {
        return -1;
    }
    if (m_started) {
        return 0;
    }
    const MMRESULT rc = waveInStart(m_hWaveIn);
    m_lastResult = rc;
    if (rc != MMSYSERR_NOERROR) {
        ORLEX_LOG_WARNING("CHI_PLAY_AudioIn waveInStart failed: " << rc);
        return -1;
    }
    m_started = true;
    return 0;
}

int CHI_PLAY_AudioIn::Close() {
    // Nothing is delivered or queued again from here on.
    stopDelivery();
    // Queued buffers come back with a reset whether input was started or
    // not: a device left holding them refuses to close, and would still own
    // the buffer space once the header array is freed.
    if (m_started || m_prepared) {
        m_lastResult = waveInReset(m_hWaveIn);
        m_started = false;
    }
    if (m_prepared) {
        for (int i = 0; i < kHeaderCount; ++i) {
            m_lastResult = waveInUnprepareHeader(m_hWaveIn, &m_headers[i], sizeof(WAVEHDR));
        }
        m_prepared = false;
    }
    {
        // The reset's buffers, never to be delivered.
        std::lock_guard<std::mutex> g(m_lock);
        m_done.clear();
    }
    if (m_opened) {
        const MMRESULT rc = waveInClose(m_hWaveIn);
        m_lastResult = rc;
        if (rc == MMSYSERR_NOERROR) {
            m_opened = false;
            m_hWaveIn = nullptr;
        } else {
            ORLEX_LOG_WARNING("CHI_PLAY_AudioIn waveInClose failed: " << rc);
        }
    }
    m_headers.reset();
    return m_opened ? -1 : 0;
}

void CALLBACK CHI_PLAY_AudioIn::waveInProc(HWAVEIN, UINT msg, DWORD_PTR instance, DWORD_PTR param1,
                                           DWORD_PTR) {
    if (msg != WIM_DATA) {
        return;
    }
    auto* self = reinterpret_cast<CHI_PLAY_AudioIn*>(instance);
    {
        std::lock_guard<std::mutex> g(self->m_lock);
        self->m_done.push_back(reinterpret_cast<WAVEHDR*>(param1));
    }
    self->m_ready.notify_one();
}

void CHI_PLAY_AudioIn::deliveryThread() {
    for (;;) {
        WAVEHDR* h;
        {
            std::unique_lock<std::mutex> g(m_lock);
            m_ready.wait(g, [&] { return m_quit || !m_done.empty(); });
            if (m_quit) {
                return;
            }
            h = m_done.front();
            m_done.pop_front();
        }
        if (h->dwBytesRecorded > 0 && m_sink != nullptr) {
            m_sink(m_user, h->lpData, static_cast<int>(h->dwBytesRecorded));
        }
        // Under the lock, so that Close either sees it queued (and resets it)
        // or stops this thread first.
        std::lock_guard<std::mutex> g(m_lock);
        if (!m_quit) {
            const MMRESULT rc = waveInAddBuffer(m_hWaveIn, h, sizeof(WAVEHDR));
            if (rc != MMSYSERR_NOERROR) {
                m_lastResult = rc;
                ORLEX_LOG_WARNING("CHI_PLAY_AudioIn buffer not queued again: " << rc);
            }
        }
    }
}

void CHI_PLAY_AudioIn::stopDelivery() {
    if (!m_delivery.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_quit = true;
    }
    m_ready.notify_one();
    m_delivery.join();
}
