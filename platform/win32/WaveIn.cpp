// The waveIn functions: argument checks and the table of open devices; the
// device itself is WaveInDevice.

#include "platform/win32/WaveIn.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "platform/win32/WaveInDevice_p.h"

using win32::WaveInDevice;

namespace {

// Open devices by handle. Handles are numbers never used twice, so a stale
// handle is refused instead of reaching another device.
struct DeviceTable {
    std::mutex lock;
    std::map<HWAVEIN, std::shared_ptr<WaveInDevice>> devices;  // @GuardedBy lock
    std::uintptr_t next = 0x1000;                              // @GuardedBy lock
};

DeviceTable& Table() {
    static DeviceTable* table = new DeviceTable;  // outlives devices left open at exit
    return *table;
}

std::atomic<bool> g_feedMode{false};

std::shared_ptr<WaveInDevice> Find(HWAVEIN hwi) {
    DeviceTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.devices.find(hwi);
    return it == t.devices.end() ? nullptr : it->second;
}

void Forget(HWAVEIN hwi) {
    DeviceTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    t.devices.erase(hwi);
}

bool IsPcmFormatWeTake(const WAVEFORMATEX& f) {
    if (f.wFormatTag != WAVE_FORMAT_PCM || f.nChannels < 1 || f.nChannels > 2 ||
        (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) || f.nSamplesPerSec < 1 ||
        f.nSamplesPerSec > 384000) {
        return false;
    }
    const DWORD align = f.nChannels * f.wBitsPerSample / 8u;
    return f.nBlockAlign == align && f.nAvgBytesPerSec == f.nSamplesPerSec * align;
}

bool IsHeaderArgument(const WAVEHDR* pwh, UINT cbwh) {
    return pwh != nullptr && cbwh == sizeof(WAVEHDR);
}

// Runs op on the open device of hwi, with the checks every function shares.
template <typename Op>
MMRESULT OnDevice(HWAVEIN hwi, Op op) {
    if (WaveInDevice::onSystemThread()) {
        return MMSYSERR_HANDLEBUSY;
    }
    std::shared_ptr<WaveInDevice> d = Find(hwi);
    if (!d) {
        return MMSYSERR_INVALHANDLE;
    }
    return op(*d);
}

}  // namespace

MMRESULT waveInOpen(LPHWAVEIN phwi, UINT uDeviceID, LPCWAVEFORMATEX pwfx, DWORD_PTR dwCallback,
                    DWORD_PTR dwInstance, DWORD fdwOpen) {
    if (WaveInDevice::onSystemThread()) {
        return MMSYSERR_HANDLEBUSY;
    }
    const DWORD type = fdwOpen & CALLBACK_TYPEMASK;
    if ((fdwOpen & ~CALLBACK_TYPEMASK) != 0 ||
        (type != CALLBACK_NULL && type != CALLBACK_FUNCTION && type != CALLBACK_EVENT)) {
        return MMSYSERR_INVALFLAG;
    }
    if (phwi == nullptr || pwfx == nullptr || (type != CALLBACK_NULL && dwCallback == 0)) {
        return MMSYSERR_INVALPARAM;
    }
    if (uDeviceID != WAVE_MAPPER && uDeviceID != 0) {
        return MMSYSERR_BADDEVICEID;
    }
    if (!IsPcmFormatWeTake(*pwfx)) {
        return WAVERR_BADFORMAT;
    }
    DeviceTable& t = Table();
    HWAVEIN handle;
    {
        std::lock_guard<std::mutex> g(t.lock);
        handle = reinterpret_cast<HWAVEIN>(t.next++);
    }
    auto d = std::make_shared<WaveInDevice>(handle, *pwfx, type, dwCallback, dwInstance,
                                            g_feedMode.load());
    const MMRESULT rc = d->open();
    if (rc != MMSYSERR_NOERROR) {
        return rc;
    }
    {
        std::lock_guard<std::mutex> g(t.lock);
        t.devices[handle] = d;
    }
    *phwi = handle;
    return MMSYSERR_NOERROR;
}

MMRESULT waveInClose(HWAVEIN hwi) {
    return OnDevice(hwi, [hwi](WaveInDevice& d) {
        const MMRESULT rc = d.close();
        if (rc == MMSYSERR_NOERROR) {
            Forget(hwi);
        }
        return rc;
    });
}

MMRESULT waveInPrepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
    return OnDevice(hwi, [&](WaveInDevice& d) {
        if (!IsHeaderArgument(pwh, cbwh) || pwh->lpData == nullptr || pwh->dwBufferLength == 0) {
            return MMSYSERR_INVALPARAM;
        }
        return d.prepare(pwh);
    });
}

MMRESULT waveInUnprepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
    return OnDevice(hwi, [&](WaveInDevice& d) {
        return IsHeaderArgument(pwh, cbwh) ? d.unprepare(pwh) : MMSYSERR_INVALPARAM;
    });
}

MMRESULT waveInAddBuffer(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
    return OnDevice(hwi, [&](WaveInDevice& d) {
        if (!IsHeaderArgument(pwh, cbwh) || pwh->lpData == nullptr || pwh->dwBufferLength == 0) {
            return MMSYSERR_INVALPARAM;
        }
        return d.addBuffer(pwh);
    });
}

MMRESULT waveInStart(HWAVEIN hwi) {
    return OnDevice(hwi, [](WaveInDevice& d) { return d.start(); });
}

MMRESULT waveInStop(HWAVEIN hwi) {
    return OnDevice(hwi, [](WaveInDevice& d) { return d.stop(); });
}

MMRESULT waveInReset(HWAVEIN hwi) {
    return OnDevice(hwi, [](WaveInDevice& d) { return d.reset(); });
}

namespace win32 {

void SetWaveInFeedMode(bool on) {
    g_feedMode.store(on);
}

DWORD FeedWaveIn(HWAVEIN hwi, const void* data, DWORD bytes) {
    std::shared_ptr<WaveInDevice> d = Find(hwi);
    if (!d || !d->isFed() || data == nullptr) {
        return 0;
    }
    return d->take(static_cast<const std::uint8_t*>(data), bytes);
}

}  // namespace win32
