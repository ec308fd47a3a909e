// WinMM capture: the capture object on SDL's dummy driver (silence) and on
// the stand-in's feed (known samples, byte for byte), its teardown from every
// state, and the talk session's capture: the captured bytes reach the
// session's receiver, or its playback when none is set.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "SessionTestUtil.h"
#include "bedrock/ByteOrder.h"
#include "camclient/CHI_PLAY_AudioIn.h"
#include "camclient/CQELSdkAudioSession.h"
#include "testing/Bytes.h"
#include "testing/Wait.h"

using orlextest::Bytes;

namespace {

// What a sink or a capture receiver got.
struct Captured {
    std::mutex lock;
    Bytes bytes;                 // @GuardedBy lock
    std::vector<int> blocks;     // @GuardedBy lock; each block's length
    std::vector<void*> modules;  // @GuardedBy lock; the receiver's module argument

    void add(const void* data, int length) {
        const auto* p = static_cast<const uint8_t*>(data);
        std::lock_guard<std::mutex> g(lock);
        bytes.insert(bytes.end(), p, p + length);
        blocks.push_back(length);
    }
    size_t size() {
        std::lock_guard<std::mutex> g(lock);
        return bytes.size();
    }
    size_t blockCount() {
        std::lock_guard<std::mutex> g(lock);
        return blocks.size();
    }
};

void Sink(void* user, const void* data, int length) {
    static_cast<Captured*>(user)->add(data, length);
}

// The capture receiver has no argument of its own: it reports here.
Captured* g_received = nullptr;

void Receiver(void* module, int kind, const void* data, int length, void* user) {
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(module, user);
    g_received->add(data, length);
    std::lock_guard<std::mutex> g(g_received->lock);
    g_received->modules.push_back(module);
}

Bytes Pattern(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) {
        b[i] = static_cast<uint8_t>(i * 13 + (i >> 9));
    }
    return b;
}

// Feeds every byte of data in pieces, again where no buffer was free yet
// (what finds no buffer is dropped and fed again). False when time runs out.
bool FeedAll(HWAVEIN hwi, const Bytes& data, size_t piece) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    size_t at = 0;
    while (at < data.size() && std::chrono::steady_clock::now() < end) {
        const auto n = static_cast<DWORD>(std::min(piece, data.size() - at));
        const DWORD taken = win32::FeedWaveIn(hwi, data.data() + at, n);
        at += taken;
        if (taken < n) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return at == data.size();
}

class AudioCapture : public sessiontest::DummyAudioSuite {
protected:
    void TearDown() override { win32::SetWaveInFeedMode(false); }
};

TEST_F(AudioCapture, DummyDriverDeliversSilenceThroughEveryBufferUntilClosed) {
    Captured got;
    CHI_PLAY_AudioIn in;
    ASSERT_EQ(in.Open(2, 48000, &Sink, &got), 0);
    ASSERT_TRUE(in.isOpened() && in.isPrepared());
    ASSERT_EQ(in.Start(), 0);
    EXPECT_EQ(in.Start(), 0);
    // More blocks than buffers: each buffer came back and was queued again.
    ASSERT_TRUE(orlextest::waitFor([&] { return got.blockCount() >= 14; }, 10000));
    EXPECT_EQ(in.Close(), 0);
    EXPECT_FALSE(in.isOpened() || in.isStarted() || in.isPrepared());
    EXPECT_EQ(in.handle(), nullptr);
    EXPECT_EQ(in.lastResult(), MMSYSERR_NOERROR);
    const size_t after = got.size();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    std::lock_guard<std::mutex> g(got.lock);
    EXPECT_EQ(got.bytes.size(), after) << "nothing delivered after Close";
    for (int n : got.blocks) {
        EXPECT_EQ(n, CHI_PLAY_AudioIn::kHeaderBytes);
    }
    EXPECT_EQ(got.bytes, Bytes(got.bytes.size(), 0));
}

TEST_F(AudioCapture, FedSamplesArriveByteForByteInFullBuffers) {
    win32::SetWaveInFeedMode(true);
    Captured got;
    CHI_PLAY_AudioIn in;
    ASSERT_EQ(in.Open(1, 8000, &Sink, &got), 0);
    ASSERT_EQ(in.Start(), 0);
    // 30 buffers' worth: three rounds through the ten, in odd pieces.
    const Bytes samples = Pattern(30 * CHI_PLAY_AudioIn::kHeaderBytes);
    ASSERT_TRUE(FeedAll(in.handle(), samples, 1000));
    ASSERT_TRUE(orlextest::waitFor([&] { return got.size() >= samples.size(); }));
    EXPECT_EQ(in.Close(), 0);
    std::lock_guard<std::mutex> g(got.lock);
    EXPECT_EQ(got.bytes, samples);
    EXPECT_EQ(got.blocks, std::vector<int>(30, CHI_PLAY_AudioIn::kHeaderBytes));
}

// The teardown from each state leaves the device closed and the flags false.
// Opened but never started, the buffers are still queued: the device must
// give them back before it can close.
TEST_F(AudioCapture, TeardownFromEveryState) {
    win32::SetWaveInFeedMode(true);
    struct Case {
        const char* name;
        bool open;
        bool start;
    } cases[] = {{"never opened", false, false},
                 {"opened, not started", true, false},
                 {"started", true, true}};
    for (const Case& c : cases) {
        Captured got;
        CHI_PLAY_AudioIn in;
        if (c.open) {
            ASSERT_EQ(in.Open(1, 16000, &Sink, &got), 0) << c.name;
            EXPECT_EQ(in.Open(1, 16000, &Sink, &got), -1) << c.name << ": open already";
        }
        if (c.start) {
            ASSERT_EQ(in.Start(), 0) << c.name;
            const Bytes part = Pattern(100);
            EXPECT_EQ(win32::FeedWaveIn(in.handle(), part.data(), 100), 100u);
        }
        const HWAVEIN handle = in.handle();
        EXPECT_EQ(in.Close(), 0) << c.name;
        EXPECT_EQ(in.lastResult(), MMSYSERR_NOERROR) << c.name;
        EXPECT_FALSE(in.isOpened() || in.isStarted() || in.isPrepared()) << c.name;
        EXPECT_EQ(got.size(), 0u) << c.name << ": a part-filled buffer is not delivered";
        if (handle != nullptr) {
            EXPECT_EQ(waveInClose(handle), MMSYSERR_INVALHANDLE) << c.name << ": closed";
        }
        EXPECT_EQ(in.Close(), 0) << c.name << ": twice";
    }
    CHI_PLAY_AudioIn in;
    EXPECT_EQ(in.Start(), -1);
    EXPECT_EQ(in.Open(3, 8000, &Sink, nullptr), -1);
    EXPECT_EQ(in.lastResult(), WAVERR_BADFORMAT);
    EXPECT_FALSE(in.isOpened());
}

class TalkCapture : public sessiontest::DummyAudioSuite {
protected:
    void SetUp() override {
        g_received = &received;
        session.reset(new CQELSdkAudioSession());
    }
    void TearDown() override {
        session.reset();
        g_received = nullptr;
        win32::SetWaveInFeedMode(false);
    }
    // One talk message of raw 16-bit PCM at 48000 Hz (rate index 9: SDL's
    // dummy playback closes within one short period).
    static Bytes rawPcmMessage(size_t samples) {
        Bytes m(32 + 12 + samples * 2, 0);
        m[0] = 0x1D;
        ORLEX::Bytes::storeLE32(m.data() + 4, static_cast<uint32_t>(12 + samples * 2));
        m[32 + 2] = 1, m[32 + 3] = 0xA0, m[32 + 4] = 0, m[32 + 5] = 9;
        ORLEX::Bytes::storeLE16(m.data() + 32 + 6, static_cast<uint16_t>(samples * 2));
        return m;
    }
    void receive(const Bytes& m) {
        session->OnCmdCome(reinterpret_cast<const char*>(m.data()), static_cast<int>(m.size()),
                           ORLEX::Net::_SockInfo());
    }
    Captured received;
    std::unique_ptr<CQELSdkAudioSession> session;
};

TEST_F(TalkCapture, CapturedBytesReachTheTalkSessionsReceiver) {
    win32::SetWaveInFeedMode(true);
    EXPECT_EQ(session->startCapture(1, 8000), -1) << "no talk active";
    session->startTalk(1, 16);
    session->setCaptureReceiver(&Receiver);
    ASSERT_EQ(session->startCapture(1, 8000), 0);
    EXPECT_EQ(session->startCapture(1, 8000), -1) << "capture runs already";
    const HWAVEIN handle = session->audioIn().handle();
    const Bytes samples = Pattern(12 * CHI_PLAY_AudioIn::kHeaderBytes);
    ASSERT_TRUE(FeedAll(handle, samples, 4096));
    ASSERT_TRUE(orlextest::waitFor([&] { return received.size() >= samples.size(); }));
    {
        std::lock_guard<std::mutex> g(received.lock);
        EXPECT_EQ(received.bytes, samples);
        const void* module = static_cast<const CSDLWaveIOModule*>(&session->audio());
        for (void* m : received.modules) {
            EXPECT_EQ(m, module);
        }
    }
    session->stopTalk();
    EXPECT_FALSE(session->audioIn().isOpened());
    EXPECT_EQ(win32::FeedWaveIn(handle, samples.data(), 100), 0u) << "device closed";
}

TEST_F(TalkCapture, WithoutAReceiverCapturedBytesArePlayedBack) {
    win32::SetWaveInFeedMode(true);
    session->startTalk(1, 16);
    receive(rawPcmMessage(160));  // opens playback
    ASSERT_TRUE(session->audio().isOpen());
    ASSERT_EQ(session->audio().queuedTotal(), 320u);
    ASSERT_EQ(session->startCapture(1, 48000), 0);
    ASSERT_TRUE(FeedAll(session->audioIn().handle(), Pattern(3 * 4096), 4096));
    EXPECT_TRUE(
        orlextest::waitFor([&] { return session->audio().queuedTotal() == 320u + 3 * 4096; }));
}

// The dummy driver's silence flows to the receiver on the delivery thread
// while frames are played on another; stopping the talk ends both.
TEST_F(TalkCapture, StopTalkEndsCaptureWhileFramesArrive) {
    session->startTalk(2, 16);
    session->setCaptureReceiver(&Receiver);
    ASSERT_EQ(session->startCapture(2, 48000), 0);
    std::atomic<bool> stop{false};
    std::thread loop([&] {
        const Bytes m = rawPcmMessage(160);
        for (int i = 0; i < 2000 && !stop.load(); ++i) {
            receive(m);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    EXPECT_TRUE(orlextest::waitFor([&] { return received.blockCount() >= 4; }, 10000));
    session->stopTalk();
    EXPECT_FALSE(session->audioIn().isOpened());
    EXPECT_FALSE(session->audio().isOpen());
    const size_t after = received.size();
    stop = true;
    loop.join();
    EXPECT_EQ(received.size(), after);
    std::lock_guard<std::mutex> g(received.lock);
    EXPECT_EQ(received.bytes, Bytes(received.bytes.size(), 0));
}

}  // namespace
