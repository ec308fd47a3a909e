// The wave-in subset: the buffer cycle with known samples (the feed hook),
// the event instead of the callback, what a callback may not call, the
// arguments refused, and SDL's dummy capture driver delivering silence.

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win32/MMSystem.h"
#include "platform/win32/WinBase.h"
#include "testing/Wait.h"

namespace {

WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// What the callback saw, in order.
struct Seen {
    UINT msg;
    WAVEHDR* header;
    DWORD bytes;
    DWORD flags;
    std::vector<std::uint8_t> data;
    std::thread::id thread;
};

struct Recorder {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Seen> seen;  // @GuardedBy lock
    // What waveIn functions answered when called from the callback.
    std::vector<MMRESULT> fromCallback;  // @GuardedBy lock
    bool callIntoWaveIn = false;

    std::size_t count() {
        std::lock_guard<std::mutex> g(lock);
        return seen.size();
    }
    bool waitCount(std::size_t n) {
        std::unique_lock<std::mutex> g(lock);
        return changed.wait_for(g, std::chrono::seconds(5), [&] { return seen.size() >= n; });
    }
    Seen at(std::size_t i) {
        std::lock_guard<std::mutex> g(lock);
        return seen.at(i);
    }
};

void CALLBACK Record(HWAVEIN hwi, UINT msg, DWORD_PTR instance, DWORD_PTR p1, DWORD_PTR) {
    auto* r = reinterpret_cast<Recorder*>(instance);
    auto* h = reinterpret_cast<WAVEHDR*>(p1);
    Seen s{msg, h, 0, 0, {}, std::this_thread::get_id()};
    if (h != nullptr) {
        s.bytes = h->dwBytesRecorded;
        s.flags = h->dwFlags;
        s.data.assign(h->lpData, h->lpData + h->dwBytesRecorded);
    }
    std::vector<MMRESULT> answers;
    if (r->callIntoWaveIn && msg == WIM_DATA) {
        answers = {waveInAddBuffer(hwi, h, sizeof(WAVEHDR)), waveInStop(hwi), waveInReset(hwi),
                   waveInClose(hwi)};
    }
    std::lock_guard<std::mutex> g(r->lock);
    r->seen.push_back(std::move(s));
    r->fromCallback.insert(r->fromCallback.end(), answers.begin(), answers.end());
    r->changed.notify_all();
}

// Headers over buffers of their own.
struct Headers {
    Headers(std::size_t count, DWORD size) : buffers(count, std::vector<char>(size)), h(count) {
        for (std::size_t i = 0; i < count; ++i) {
            h[i] = WAVEHDR{};
            h[i].lpData = buffers[i].data();
            h[i].dwBufferLength = size;
        }
    }
    std::vector<std::vector<char>> buffers;
    std::vector<WAVEHDR> h;
};

std::vector<std::uint8_t> Pattern(std::size_t n, std::uint8_t from = 0) {
    std::vector<std::uint8_t> p(n);
    for (std::size_t i = 0; i < n; ++i) {
        p[i] = static_cast<std::uint8_t>(from + i * 7);
    }
    return p;
}

class WaveInTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { win32::SetWaveInFeedMode(false); }

    HWAVEIN OpenFed(Recorder& r, WAVEFORMATEX f = Pcm(1, 8000, 16)) {
        win32::SetWaveInFeedMode(true);
        HWAVEIN hwi = nullptr;
        EXPECT_EQ(waveInOpen(&hwi, WAVE_MAPPER, &f, reinterpret_cast<DWORD_PTR>(&Record),
                             reinterpret_cast<DWORD_PTR>(&r), CALLBACK_FUNCTION),
                  MMSYSERR_NOERROR);
        return hwi;
    }
};

TEST_F(WaveInTest, BuffersFillInOrderAndStopResetAndCloseReturnThemAsWinmmDoes) {
    Recorder r;
    HWAVEIN hwi = OpenFed(r);
    ASSERT_NE(hwi, nullptr);
    ASSERT_EQ(r.count(), 1u);  // WIM_OPEN ran before waveInOpen returned
    EXPECT_EQ(r.at(0).msg, WIM_OPEN);
    EXPECT_NE(r.at(0).thread, std::this_thread::get_id());

    Headers hs(3, 100);
    for (WAVEHDR& h : hs.h) {
        ASSERT_EQ(waveInPrepareHeader(hwi, &h, sizeof h), MMSYSERR_NOERROR);
        ASSERT_EQ(waveInPrepareHeader(hwi, &h, sizeof h), MMSYSERR_NOERROR);  // no effect
        EXPECT_EQ(h.dwFlags, WHDR_PREPARED);
        ASSERT_EQ(waveInAddBuffer(hwi, &h, sizeof h), MMSYSERR_NOERROR);
        EXPECT_EQ(h.dwFlags, WHDR_PREPARED | WHDR_INQUEUE);
    }
    const auto samples = Pattern(260);
    // Nothing is recorded before the start.
    EXPECT_EQ(win32::FeedWaveIn(hwi, samples.data(), 260), 0u);
    ASSERT_EQ(waveInStart(hwi), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInStart(hwi), MMSYSERR_NOERROR);
    EXPECT_EQ(win32::FeedWaveIn(hwi, samples.data(), 250), 250u);
    ASSERT_TRUE(r.waitCount(3));
    for (std::size_t i = 0; i < 2; ++i) {
        const Seen s = r.at(1 + i);
        EXPECT_EQ(s.msg, WIM_DATA);
        EXPECT_EQ(s.header, &hs.h[i]);
        EXPECT_EQ(s.bytes, 100u);
        EXPECT_EQ(s.flags, WHDR_PREPARED | WHDR_DONE);
        EXPECT_EQ(s.data, std::vector<std::uint8_t>(samples.begin() + 100 * i,
                                                    samples.begin() + 100 * (i + 1)));
        EXPECT_EQ(s.thread, r.at(0).thread);  // every callback on the device's thread
    }

    // Stop returns the partly filled buffer; the queue keeps the empty ones.
    EXPECT_EQ(waveInUnprepareHeader(hwi, &hs.h[2], sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveInAddBuffer(hwi, &hs.h[2], sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    ASSERT_EQ(waveInAddBuffer(hwi, &hs.h[0], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInStop(hwi), MMSYSERR_NOERROR);
    ASSERT_EQ(r.count(), 4u);  // delivered before waveInStop returned
    EXPECT_EQ(r.at(3).header, &hs.h[2]);
    EXPECT_EQ(r.at(3).bytes, 50u);
    EXPECT_EQ(r.at(3).flags, WHDR_PREPARED | WHDR_DONE);
    EXPECT_EQ(hs.h[0].dwFlags, WHDR_PREPARED | WHDR_INQUEUE);
    EXPECT_EQ(win32::FeedWaveIn(hwi, samples.data(), 10), 0u);
    ASSERT_EQ(waveInStop(hwi), MMSYSERR_NOERROR);
    EXPECT_EQ(r.count(), 4u);

    // Close is refused while a buffer is queued; reset returns every one in order.
    ASSERT_EQ(waveInAddBuffer(hwi, &hs.h[1], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInStart(hwi), MMSYSERR_NOERROR);
    EXPECT_EQ(win32::FeedWaveIn(hwi, samples.data() + 250, 10), 10u);
    EXPECT_EQ(waveInClose(hwi), WAVERR_STILLPLAYING);
    ASSERT_EQ(waveInReset(hwi), MMSYSERR_NOERROR);
    ASSERT_EQ(r.count(), 6u);
    EXPECT_EQ(r.at(4).header, &hs.h[0]);
    EXPECT_EQ(r.at(4).data, std::vector<std::uint8_t>(samples.begin() + 250, samples.end()));
    EXPECT_EQ(r.at(5).header, &hs.h[1]);
    EXPECT_EQ(r.at(5).bytes, 0u);
    EXPECT_EQ(r.at(5).flags, WHDR_PREPARED | WHDR_DONE);
    // Reset stopped the input.
    EXPECT_EQ(win32::FeedWaveIn(hwi, samples.data(), 10), 0u);

    // More input than the queued buffers hold: the rest is dropped.
    ASSERT_EQ(waveInAddBuffer(hwi, &hs.h[0], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInStart(hwi), MMSYSERR_NOERROR);
    EXPECT_EQ(win32::FeedWaveIn(hwi, samples.data(), 260), 100u);
    ASSERT_TRUE(r.waitCount(7));
    EXPECT_EQ(waveInReset(hwi), MMSYSERR_NOERROR);

    for (WAVEHDR& h : hs.h) {
        ASSERT_EQ(waveInUnprepareHeader(hwi, &h, sizeof h), MMSYSERR_NOERROR);
        EXPECT_EQ(h.dwFlags, WHDR_DONE);
        EXPECT_EQ(waveInUnprepareHeader(hwi, &h, sizeof h), MMSYSERR_NOERROR);
    }
    EXPECT_EQ(waveInAddBuffer(hwi, &hs.h[0], sizeof(WAVEHDR)), WAVERR_UNPREPARED);
    ASSERT_EQ(waveInClose(hwi), MMSYSERR_NOERROR);
    ASSERT_EQ(r.count(), 8u);  // WIM_CLOSE ran before waveInClose returned
    EXPECT_EQ(r.at(7).msg, WIM_CLOSE);
    EXPECT_EQ(waveInStart(hwi), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveInClose(hwi), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(win32::FeedWaveIn(hwi, samples.data(), 10), 0u);
}

TEST_F(WaveInTest, TheEventIsSignalledForOpenEachBufferAndClose) {
    win32::SetWaveInFeedMode(true);
    HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    WAVEFORMATEX f = Pcm(2, 44100, 16);
    HWAVEIN hwi = nullptr;
    ASSERT_EQ(waveInOpen(&hwi, 0, &f, reinterpret_cast<DWORD_PTR>(event), 0, CALLBACK_EVENT),
              MMSYSERR_NOERROR);
    EXPECT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);
    Headers hs(2, 64);
    for (WAVEHDR& h : hs.h) {
        ASSERT_EQ(waveInPrepareHeader(hwi, &h, sizeof h), MMSYSERR_NOERROR);
        ASSERT_EQ(waveInAddBuffer(hwi, &h, sizeof h), MMSYSERR_NOERROR);
    }
    ASSERT_EQ(waveInStart(hwi), MMSYSERR_NOERROR);
    const auto samples = Pattern(64, 3);
    EXPECT_EQ(win32::FeedWaveIn(hwi, samples.data(), 64), 64u);
    ASSERT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(hs.h[0].dwFlags & WHDR_DONE, WHDR_DONE);
    EXPECT_EQ(std::vector<std::uint8_t>(hs.buffers[0].begin(), hs.buffers[0].end()), samples);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    ASSERT_EQ(waveInReset(hwi), MMSYSERR_NOERROR);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(hs.h[1].dwFlags, WHDR_PREPARED | WHDR_DONE);
    ASSERT_EQ(waveInClose(hwi), MMSYSERR_NOERROR);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    CloseHandle(event);
}

// WinMM documents that a callback must not call waveIn functions (they
// deadlock there); here they answer MMSYSERR_HANDLEBUSY and change nothing.
TEST_F(WaveInTest, ACallbackCallingWaveInIsRefused) {
    Recorder r;
    r.callIntoWaveIn = true;
    HWAVEIN hwi = OpenFed(r);
    Headers hs(2, 16);
    for (WAVEHDR& h : hs.h) {
        ASSERT_EQ(waveInPrepareHeader(hwi, &h, sizeof h), MMSYSERR_NOERROR);
        ASSERT_EQ(waveInAddBuffer(hwi, &h, sizeof h), MMSYSERR_NOERROR);
    }
    ASSERT_EQ(waveInStart(hwi), MMSYSERR_NOERROR);
    const auto samples = Pattern(16);
    ASSERT_EQ(win32::FeedWaveIn(hwi, samples.data(), 16), 16u);
    ASSERT_TRUE(r.waitCount(2));
    {
        std::lock_guard<std::mutex> g(r.lock);
        EXPECT_EQ(r.fromCallback, std::vector<MMRESULT>(4, MMSYSERR_HANDLEBUSY));
    }
    EXPECT_EQ(hs.h[0].dwFlags, WHDR_PREPARED | WHDR_DONE);       // not queued again
    EXPECT_EQ(win32::FeedWaveIn(hwi, samples.data(), 16), 16u);  // still started
    ASSERT_EQ(waveInReset(hwi), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInClose(hwi), MMSYSERR_NOERROR);
}

TEST_F(WaveInTest, ArgumentsOutsideTheSubsetAreRefused) {
    Recorder r;
    const auto fn = reinterpret_cast<DWORD_PTR>(&Record);
    const auto inst = reinterpret_cast<DWORD_PTR>(&r);
    auto with = [](WAVEFORMATEX f, auto change) {
        change(f);
        return f;
    };
    const WAVEFORMATEX good = Pcm(1, 8000, 16);
    struct Case {
        const char* name;
        UINT device;
        WAVEFORMATEX format;
        DWORD_PTR callback;
        DWORD flags;
        MMRESULT expected;
    } cases[] = {
        {"not PCM", WAVE_MAPPER, with(good, [](auto& f) { f.wFormatTag = 3; }), fn,
         CALLBACK_FUNCTION, WAVERR_BADFORMAT},
        {"no channels", WAVE_MAPPER, with(good, [](auto& f) { f.nChannels = 0; }), fn,
         CALLBACK_FUNCTION, WAVERR_BADFORMAT},
        {"24 bits", WAVE_MAPPER, Pcm(1, 8000, 24), fn, CALLBACK_FUNCTION, WAVERR_BADFORMAT},
        {"three channels", WAVE_MAPPER, Pcm(3, 8000, 16), fn, CALLBACK_FUNCTION, WAVERR_BADFORMAT},
        {"rate 0", WAVE_MAPPER, Pcm(1, 0, 16), fn, CALLBACK_FUNCTION, WAVERR_BADFORMAT},
        {"block align", WAVE_MAPPER, with(good, [](auto& f) { f.nBlockAlign = 4; }), fn,
         CALLBACK_FUNCTION, WAVERR_BADFORMAT},
        {"bytes per second", WAVE_MAPPER, with(good, [](auto& f) { f.nAvgBytesPerSec = 8000; }), fn,
         CALLBACK_FUNCTION, WAVERR_BADFORMAT},
        {"window callback", WAVE_MAPPER, good, fn, 0x00010000, MMSYSERR_INVALFLAG},
        {"format query", WAVE_MAPPER, good, fn, CALLBACK_FUNCTION | 0x0001, MMSYSERR_INVALFLAG},
        {"no function", WAVE_MAPPER, good, 0, CALLBACK_FUNCTION, MMSYSERR_INVALPARAM},
        {"device 1", 1, good, fn, CALLBACK_FUNCTION, MMSYSERR_BADDEVICEID},
    };
    win32::SetWaveInFeedMode(true);
    for (const Case& c : cases) {
        HWAVEIN hwi = nullptr;
        EXPECT_EQ(waveInOpen(&hwi, c.device, &c.format, c.callback, inst, c.flags), c.expected)
            << c.name;
        EXPECT_EQ(hwi, nullptr) << c.name;
    }
    EXPECT_EQ(waveInOpen(nullptr, WAVE_MAPPER, &good, fn, inst, CALLBACK_FUNCTION),
              MMSYSERR_INVALPARAM);
    EXPECT_EQ(r.count(), 0u);

    HWAVEIN hwi = OpenFed(r);
    Headers hs(1, 32);
    WAVEHDR noData{};
    noData.dwBufferLength = 32;
    EXPECT_EQ(waveInPrepareHeader(hwi, &hs.h[0], sizeof(WAVEHDR) - 1), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveInPrepareHeader(hwi, nullptr, sizeof(WAVEHDR)), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveInPrepareHeader(hwi, &noData, sizeof(WAVEHDR)), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveInAddBuffer(hwi, &hs.h[0], sizeof(WAVEHDR)), WAVERR_UNPREPARED);
    EXPECT_EQ(waveInPrepareHeader(nullptr, &hs.h[0], sizeof(WAVEHDR)), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveInReset(reinterpret_cast<HWAVEIN>(0x42)), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(hs.h[0].dwFlags, 0u);
    ASSERT_EQ(waveInClose(hwi), MMSYSERR_NOERROR);
}

// SDL's dummy capture driver delivers silence at the device's pace: every
// buffer comes back full, in the order queued, holding the format's silence.
TEST_F(WaveInTest, DummyDriverFillsBuffersWithSilence) {
    struct Row {
        WAVEFORMATEX format;
        DWORD size;  // about 10 ms
        std::uint8_t silence;
    } rows[] = {{Pcm(2, 48000, 16), 1920, 0x00}, {Pcm(1, 8000, 8), 80, 0x80}};
    for (const Row& row : rows) {
        Recorder r;
        HWAVEIN hwi = nullptr;
        ASSERT_EQ(waveInOpen(&hwi, WAVE_MAPPER, &row.format, reinterpret_cast<DWORD_PTR>(&Record),
                             reinterpret_cast<DWORD_PTR>(&r), CALLBACK_FUNCTION),
                  MMSYSERR_NOERROR);
        Headers hs(4, row.size);
        for (WAVEHDR& h : hs.h) {
            ASSERT_EQ(waveInPrepareHeader(hwi, &h, sizeof h), MMSYSERR_NOERROR);
            ASSERT_EQ(waveInAddBuffer(hwi, &h, sizeof h), MMSYSERR_NOERROR);
        }
        ASSERT_EQ(waveInStart(hwi), MMSYSERR_NOERROR);
        // The test thread queues each returned buffer again, as a capture loop does.
        constexpr std::size_t kWanted = 12;
        std::size_t requeued = 0;
        while (requeued < kWanted && r.waitCount(2 + requeued)) {
            Seen s = r.at(1 + requeued);
            ASSERT_EQ(waveInAddBuffer(hwi, s.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
            ++requeued;
        }
        ASSERT_EQ(requeued, kWanted);
        ASSERT_EQ(waveInReset(hwi), MMSYSERR_NOERROR);
        for (std::size_t i = 0; i < kWanted; ++i) {
            const Seen s = r.at(1 + i);
            EXPECT_EQ(s.header, &hs.h[i % 4]) << i;
            EXPECT_EQ(s.bytes, row.size) << i;
            EXPECT_EQ(s.data, std::vector<std::uint8_t>(row.size, row.silence)) << i;
        }
        for (WAVEHDR& h : hs.h) {
            ASSERT_EQ(waveInUnprepareHeader(hwi, &h, sizeof h), MMSYSERR_NOERROR);
        }
        ASSERT_EQ(waveInClose(hwi), MMSYSERR_NOERROR);
    }
}

}  // namespace
