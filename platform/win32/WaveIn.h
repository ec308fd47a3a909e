#pragma once

// WinMM's wave-in subset over SDL2 audio capture: a device is opened with a
// PCM format, the caller prepares headers and queues them with
// waveInAddBuffer, and waveInStart fills them in the order they were queued.
// A filled buffer is marked WHDR_DONE and reported through the callback
// (CALLBACK_FUNCTION) or the event (CALLBACK_EVENT). Input that finds no
// buffer queued is thrown away.
//
// Threads: each open device has a system thread of its own, and every
// callback of that device (WIM_OPEN, WIM_DATA, WIM_CLOSE) runs on it, one at
// a time, in order. waveInOpen returns after WIM_OPEN ran; waveInStop,
// waveInReset and waveInClose return after the callbacks of the buffers they
// returned (and WIM_CLOSE) ran, so the caller must not hold a lock that its
// callback takes. As on Windows a callback may only take locks, signal
// events and post work; a waveIn function called from a callback returns
// MMSYSERR_HANDLEBUSY instead of deadlocking. The other functions may be
// called from any thread; headers are the caller's, and a queued header must
// stay valid until it comes back.

#include "platform/win32/Win32Export.h"
#include "platform/win32/WinTypes.h"

using MMRESULT = UINT;

struct HWAVEIN__;
using HWAVEIN = HWAVEIN__*;
using LPHWAVEIN = HWAVEIN*;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;  // no such device
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;  // not an open device
constexpr MMRESULT MMSYSERR_NODRIVER = 6;     // no audio capture here
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;   // a flag outside the subset
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;  // null pointer, wrong size, empty buffer
constexpr MMRESULT MMSYSERR_HANDLEBUSY = 12;  // called from a callback
constexpr MMRESULT WAVERR_BADFORMAT = 32;     // not a PCM format the device can take
constexpr MMRESULT WAVERR_STILLPLAYING = 33;  // buffers still queued
constexpr MMRESULT WAVERR_UNPREPARED = 34;    // header not prepared

// Device messages, given to the callback as uMsg.
constexpr UINT WIM_OPEN = 0x3BE;
constexpr UINT WIM_CLOSE = 0x3BF;
constexpr UINT WIM_DATA = 0x3C0;  // param1 = the WAVEHDR* filled

constexpr UINT WAVE_MAPPER = 0xFFFFFFFFu;
constexpr WORD WAVE_FORMAT_PCM = 1;

// fdwOpen of waveInOpen.
constexpr DWORD CALLBACK_TYPEMASK = 0x00070000;
constexpr DWORD CALLBACK_NULL = 0x00000000;
constexpr DWORD CALLBACK_FUNCTION = 0x00030000;  // dwCallback = a waveInProc
constexpr DWORD CALLBACK_EVENT = 0x00050000;     // dwCallback = a HANDLE of CreateEvent

// dwFlags of WAVEHDR.
constexpr DWORD WHDR_DONE = 0x00000001;
constexpr DWORD WHDR_PREPARED = 0x00000002;
constexpr DWORD WHDR_INQUEUE = 0x00000010;

#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX keeps the Windows layout");
using LPWAVEFORMATEX = WAVEFORMATEX*;
using LPCWAVEFORMATEX = const WAVEFORMATEX*;

struct WAVEHDR {
    LPSTR lpData;            // the caller's buffer
    DWORD dwBufferLength;    // its size in bytes
    DWORD dwBytesRecorded;   // bytes filled, valid once WHDR_DONE is set
    DWORD_PTR dwUser;        // the caller's
    DWORD dwFlags;           // WHDR_*
    DWORD dwLoops;           // not used by wave-in
    struct WAVEHDR* lpNext;  // reserved
    DWORD_PTR reserved;
};
using LPWAVEHDR = WAVEHDR*;

using WAVEINPROC = void(CALLBACK*)(HWAVEIN hwi, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1,
                                   DWORD_PTR dwParam2);

// Opens the capture device (WAVE_MAPPER or 0: SDL's default capture device)
// for pwfx: PCM, 1 or 2 channels, 8 (unsigned) or 16 (signed) bits,
// 1..384000 Hz, nBlockAlign and nAvgBytesPerSec consistent. fdwOpen is
// CALLBACK_NULL, CALLBACK_FUNCTION or CALLBACK_EVENT; dwInstance is handed to
// the callback. WIM_OPEN has run when it returns. The device is stopped.
WIN32_API MMRESULT waveInOpen(LPHWAVEIN phwi, UINT uDeviceID, LPCWAVEFORMATEX pwfx,
                              DWORD_PTR dwCallback, DWORD_PTR dwInstance, DWORD fdwOpen);
// Refused with WAVERR_STILLPLAYING while buffers are queued; else closes the
// device, runs WIM_CLOSE, and the handle is no longer valid.
WIN32_API MMRESULT waveInClose(HWAVEIN hwi);
// Marks the header prepared (lpData and dwBufferLength set; cbwh =
// sizeof(WAVEHDR)). A prepared header is left as it is.
WIN32_API MMRESULT waveInPrepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh);
// WAVERR_STILLPLAYING while the header is queued; else clears WHDR_PREPARED
// (an unprepared header is left as it is).
WIN32_API MMRESULT waveInUnprepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh);
// Queues a prepared header (WAVERR_UNPREPARED otherwise, WAVERR_STILLPLAYING
// when it is queued already): clears WHDR_DONE and dwBytesRecorded, sets
// WHDR_INQUEUE.
WIN32_API MMRESULT waveInAddBuffer(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh);
// Starts input; a started device is left as it is.
WIN32_API MMRESULT waveInStart(HWAVEIN hwi);
// Stops input: the buffer partly filled comes back done with its bytes; the
// empty ones stay queued. A stopped device is left as it is.
WIN32_API MMRESULT waveInStop(HWAVEIN hwi);
// Stops input and returns every queued buffer done, in order, each with the
// bytes it got (0 for an empty one).
WIN32_API MMRESULT waveInReset(HWAVEIN hwi);

namespace win32 {

// Test hook. While on, devices opened afterwards take their input only from
// FeedWaveIn (no SDL device is opened for them).
WIN32_API void SetWaveInFeedMode(bool on);
// Hands samples to a started device opened in feed mode, as if captured, on
// the caller's thread: they fill the queued buffers in order and what finds
// no buffer is thrown away. Returns the bytes that went into buffers (0 for a
// device that is stopped, closed or not fed).
WIN32_API DWORD FeedWaveIn(HWAVEIN hwi, const void* data, DWORD bytes);

}  // namespace win32
