// The picture, media and talk sessions driven chunk by chunk, as their
// connection would drive them (no socket: OnCmdCome is called directly).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionTestUtil.h"
#include "bedrock/ByteOrder.h"
#include "camclient/CQELSdkAudioSession.h"
#include "camclient/CQELSdkMediaSession.h"
#include "camclient/CQELSdkSnapSession.h"
#include "playcore/CPlayManager.h"
#include "testing/Bytes.h"

using orlextest::Bytes;

namespace {

const ORLEX::Net::_SockInfo kNoSocket;

Bytes header(uint8_t mark, size_t extlen) {
    Bytes h(32, 0);
    h[0] = mark;
    ORLEX::Bytes::storeLE32(h.data() + 4, static_cast<uint32_t>(extlen));
    return h;
}

Bytes picture(int type, const Bytes& data, uint16_t v2, uint16_t v4) {
    Bytes m = header('B', data.size());
    m[8] = static_cast<uint8_t>(type);
    ORLEX::Bytes::storeLE16(m.data() + 10, v2);
    ORLEX::Bytes::storeLE16(m.data() + 12, v4);
    m.insert(m.end(), data.begin(), data.end());
    return m;
}

void feed(CQELSdkTCPSession& s, const Bytes& stream, size_t piece) {
    for (size_t at = 0; at < stream.size(); at += piece) {
        const size_t n = std::min(piece, stream.size() - at);
        s.OnCmdCome(reinterpret_cast<const char*>(stream.data() + at), static_cast<int>(n),
                    kNoSocket);
    }
}

Bytes pattern(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) {
        b[i] = static_cast<uint8_t>(seed + i * 31 + (i >> 8));
    }
    return b;
}

struct Report {
    Bytes big;
    Bytes small;
    uint32_t bigValue2 = 0, bigValue4 = 0, smallValue2 = 0, smallValue4 = 0;
    int event = 0;
    int deviceId = 0;
};

class SnapSession : public ::testing::Test {
protected:
    SnapSession() : session(new CQELSdkSnapSession(77)) {
        session->setPictureReceiver([this](const QELSnapPicturePair& p, const QELSnapEvent& e) {
            Report r;
            if (p.bigData != nullptr) {
                r.big.assign(p.bigData, p.bigData + p.bigLength);
            }
            r.small.assign(p.smallData, p.smallData + p.smallLength);
            r.bigValue2 = p.bigValue2, r.bigValue4 = p.bigValue4;
            r.smallValue2 = p.smallValue2, r.smallValue4 = p.smallValue4;
            r.event = e.event, r.deviceId = e.deviceId;
            reports.push_back(r);
        });
    }
    std::unique_ptr<CQELSdkSnapSession> session;
    std::vector<Report> reports;
};

TEST_F(SnapSession, HeartbeatsCountedWhateverTheChunking) {
    Bytes stream;
    for (int i = 0; i < 9; ++i) {
        Bytes h = header('B', 0);
        stream.insert(stream.end(), h.begin(), h.end());
    }
    for (size_t piece : {1, 7, 31, 32, 33, 4096}) {
        session->InitParam();
        feed(*session, stream, piece);
        EXPECT_EQ(session->heartbeatCount(), 9) << "piece " << piece;
        EXPECT_EQ(session->bufferSize(), 0u) << "piece " << piece;
    }
}

TEST_F(SnapSession, PicturesReassembledByteForByte) {
    const Bytes big = pattern(300000, 1), small = pattern(5000, 2);
    Bytes stream = header('B', 0);
    for (const Bytes& m : {picture(0, big, 0x1122, 0x3344), header('B', 0),
                           picture(1, small, 0x5566, 0x7788), header('B', 0)}) {
        stream.insert(stream.end(), m.begin(), m.end());
    }
    for (size_t piece : {size_t(1) << 20, size_t(4096), size_t(33), size_t(7)}) {
        reports.clear();
        session->InitParam();
        feed(*session, stream, piece);
        ASSERT_EQ(reports.size(), 1u) << "piece " << piece;
        EXPECT_TRUE(reports[0].big == big) << "piece " << piece;
        EXPECT_TRUE(reports[0].small == small) << "piece " << piece;
        EXPECT_EQ(reports[0].bigValue2, 0x1122u);
        EXPECT_EQ(reports[0].bigValue4, 0x3344u);
        EXPECT_EQ(reports[0].smallValue2, 0x5566u);
        EXPECT_EQ(reports[0].smallValue4, 0x7788u);
        EXPECT_EQ(reports[0].event, 8);
        EXPECT_EQ(reports[0].deviceId, 77);
        EXPECT_EQ(session->heartbeatCount(), 3) << "piece " << piece;
        EXPECT_TRUE(session->isComplete());
    }
    EXPECT_EQ(session->curBufferMax(), 2) << "a 300000-byte chunk grew the buffer once";
}

TEST_F(SnapSession, SmallPictureWithoutBigReportsZeroBigWords) {
    feed(*session, picture(1, pattern(100, 3), 1, 2), 64);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].big.empty());
    EXPECT_EQ(reports[0].bigValue2, 0u);
    EXPECT_EQ(reports[0].small, pattern(100, 3));
    feed(*session, picture(2, pattern(10, 4), 1, 2), 64);
    EXPECT_EQ(reports.size(), 1u) << "only type 1 is reported";
}

TEST_F(SnapSession, HeartbeatLossAfterTwoChecks) {
    session->setState(kESTABLISH);
    session->CheckHeatbeat();  // records the count
    EXPECT_EQ(session->state(), kESTABLISH);
    feed(*session, header('B', 0), 32);
    session->CheckHeatbeat();
    EXPECT_EQ(session->state(), kESTABLISH);
    session->CheckHeatbeat();  // nothing came since the last check
    EXPECT_EQ(session->state(), kLOGIN_NEEDRECONNECT);
}

TEST_F(SnapSession, BadMarkEmptiesAndOversizedPictureCloses) {
    Bytes m = header('C', 0);
    feed(*session, m, 32);
    EXPECT_EQ(session->heartbeatCount(), 0);
    EXPECT_EQ(session->bufferSize(), 0u);
    session->setState(kESTABLISH);
    // extlen + 40 wraps in 32 bits: refused, never allocated.
    feed(*session, header('B', 0xFFFFFFF0u), 32);
    EXPECT_EQ(session->state(), kLOGIN_NEEDRECONNECT);
    EXPECT_TRUE(session->isComplete());
    EXPECT_EQ(session->bufferSize(), 0u);
    feed(*session, header('B', (16u << 20) + 1), 32);
    EXPECT_TRUE(session->isComplete()) << "above 16 MiB";
    feed(*session, header('B', 0), 32);
    EXPECT_EQ(session->heartbeatCount(), 1);
}

// ---- media ----

Bytes mediaMessage(uint8_t type, const Bytes& payload) {
    Bytes m = header(0xBC, payload.size());
    m[10] = type;
    m.insert(m.end(), payload.begin(), payload.end());
    return m;
}

Bytes keyFrame(const Bytes& data) {
    Bytes f(16, 0);
    f[2] = 1, f[3] = 0xFD, f[5] = 25, f[6] = 40, f[7] = 30;
    ORLEX::Bytes::storeLE32(f.data() + 12, static_cast<uint32_t>(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

Bytes predFrame(const Bytes& data) {
    Bytes f(8, 0);
    f[2] = 1, f[3] = 0xFC;
    ORLEX::Bytes::storeLE32(f.data() + 4, static_cast<uint32_t>(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

Bytes audioFrame(size_t n) {
    Bytes f(8, 0);
    f[2] = 1, f[3] = 0xF0;
    ORLEX::Bytes::storeLE16(f.data() + 6, static_cast<uint16_t>(n));
    f.insert(f.end(), n, 0xD5);
    return f;
}

struct Channel {
    int64_t frames = 0, keys = 0, audioBytes = 0;
    int rate = 0;
};

Channel channelOf(int handle) {
    Channel c;
    CPlayManager::instance().withChannel(handle, [&](CPlayChannel& ch) {
        c.frames = ch.videoFrames();
        c.keys = ch.keyFrames();
        c.audioBytes = ch.audioBytes();
        c.rate = ch.sampleRate();
    });
    return c;
}

class MediaSession : public ::testing::Test {
protected:
    void SetUp() override {
        handle = CPlayManager::instance().openChannel();
        ASSERT_GT(handle, 0);
        session.reset(new CQELSdkMediaSession());
        session->setStreamHandle(handle);
    }
    void TearDown() override {
        session.reset();  // closes the stream
        EXPECT_FALSE(CPlayManager::instance().withChannel(handle, [](CPlayChannel&) {}));
    }
    int handle = 0;
    std::unique_ptr<CQELSdkMediaSession> session;
};

TEST_F(MediaSession, FragmentsJoinedAndHandedOverOnce) {
    const Bytes key = keyFrame(pattern(3000, 5));
    Bytes stream = mediaMessage(1, Bytes(key.begin(), key.begin() + 1000));
    for (const Bytes& m : {mediaMessage(0, Bytes(key.begin() + 1000, key.begin() + 2000)),
                           mediaMessage(2, Bytes(key.begin() + 2000, key.end()))}) {
        stream.insert(stream.end(), m.begin(), m.end());
    }
    feed(*session, Bytes(stream.begin(), stream.end() - 10), 500);
    EXPECT_EQ(channelOf(handle).frames, 0) << "nothing before the last fragment";
    feed(*session, Bytes(stream.end() - 10, stream.end()), 500);
    Channel c = channelOf(handle);
    EXPECT_EQ(c.frames, 1);
    EXPECT_EQ(c.keys, 1);
}

TEST_F(MediaSession, LastFragmentInsideAFrameKeepsTheRest) {
    Bytes frames;
    for (const Bytes& f :
         {keyFrame(pattern(100, 1)), predFrame(pattern(50, 2)), predFrame(pattern(60, 3))}) {
        frames.insert(frames.end(), f.begin(), f.end());
    }
    const size_t cut = frames.size() - 30;  // inside the third frame
    Bytes stream = mediaMessage(18, Bytes(frames.begin(), frames.begin() + cut));
    Bytes second = mediaMessage(19, Bytes(frames.begin() + cut, frames.end()));
    feed(*session, stream, 4096);
    EXPECT_EQ(channelOf(handle).frames, 2);
    feed(*session, second, 4096);
    Channel c = channelOf(handle);
    EXPECT_EQ(c.frames, 3);
    EXPECT_EQ(c.keys, 1);
}

TEST_F(MediaSession, GarbageBadMarkAudioAndOversizedMessages) {
    // Garbage before the first start code goes without a hand-over.
    Bytes junk = pattern(40, 9);
    for (auto& b : junk) {
        b |= 0x80;
    }
    feed(*session, mediaMessage(2, junk), 4096);
    EXPECT_EQ(channelOf(handle).frames, 0);
    // A header starting with 0xBB empties the receive buffer.
    Bytes bad = header(0xBB, 4);
    bad.resize(36);
    feed(*session, bad, 4096);
    // Audio: decoding set up once, before the first audio hand-over.
    Bytes av = audioFrame(160);
    Bytes av2 = audioFrame(160);
    av.insert(av.end(), av2.begin(), av2.end());
    feed(*session, mediaMessage(2, av), 4096);
    EXPECT_EQ(session->audioFormat(), CQELSdkMediaSession::kAudioFormat);
    Channel c = channelOf(handle);
    EXPECT_EQ(c.audioBytes, 320);
    EXPECT_EQ(c.rate, 8000);
    // A length beyond 4 MiB closes the session: later bytes are ignored.
    feed(*session, header(0xBC, 5u << 20), 32);
    feed(*session, mediaMessage(2, keyFrame(pattern(10, 1))), 4096);
    EXPECT_EQ(channelOf(handle).frames, 0);
}

// ---- talk ----

class TalkSession : public sessiontest::DummyAudioSuite {
protected:
    void SetUp() override { session.reset(new CQELSdkAudioSession()); }

    static Bytes talk(uint8_t codec, uint8_t rate, const Bytes& data, int lengthField = -1) {
        Bytes f(12, 0);
        f[2] = 1, f[3] = 0xA0, f[4] = codec, f[5] = rate;
        ORLEX::Bytes::storeLE16(f.data() + 6,
                                static_cast<uint16_t>(lengthField < 0 ? data.size() : lengthField));
        f.insert(f.end(), data.begin(), data.end());
        Bytes m = header(0x1D, f.size());
        m.insert(m.end(), f.begin(), f.end());
        return m;
    }
    std::unique_ptr<CQELSdkAudioSession> session;
};

TEST_F(TalkSession, InactiveIgnoresBytes) {
    feed(*session, talk(14, 2, Bytes(160, 0xD5)), 4096);
    EXPECT_FALSE(session->audio().isOpen());
    EXPECT_EQ(session->codec(), 0);
}

TEST_F(TalkSession, FormatChangesReopenPlaybackAndFramesAreDecoded) {
    session->startTalk(1, 16);
    feed(*session, talk(14, 2, Bytes(160, 0xD5)), 4096);
    ASSERT_TRUE(session->audio().isOpen());
    EXPECT_EQ(session->audio().openCount(), 1);
    EXPECT_EQ(session->audio().queuedTotal(), 320u) << "A-law: two bytes a sample";
    feed(*session, talk(17, 2, Bytes(160, 0xD5)), 4096);  // 17 is A-law too, but a new codec byte
    EXPECT_EQ(session->audio().openCount(), 2);
    EXPECT_EQ(session->audio().queuedTotal(), 640u);
    feed(*session, talk(17, 2, Bytes(80, 0x55)), 7);
    EXPECT_EQ(session->audio().openCount(), 2) << "same codec and rate: no reopen";
    feed(*session, talk(17, 4, Bytes(80, 0x55)), 4096);
    EXPECT_EQ(session->audio().openCount(), 3) << "rate change reopens";
    EXPECT_EQ(session->rateIndex(), 4);
    const uint64_t before = session->audio().queuedTotal();
    feed(*session, talk(17, 4, Bytes(80, 0x55), 79), 4096);
    EXPECT_EQ(session->audio().queuedTotal(), before) << "length field mismatch: not played";
    session->stopTalk();
    EXPECT_FALSE(session->audio().isOpen());
}

TEST_F(TalkSession, RawPcmLargeG711AndBadRateIndex) {
    session->startTalk(1, 16);
    feed(*session, talk(0, 2, Bytes(1000, 0x11)), 4096);
    EXPECT_EQ(session->audio().queuedTotal(), 1000u) << "codec 0 is queued as it arrives";
    // 65523 A-law bytes decode to 131046: far past the old fixed 40960 bytes.
    feed(*session, talk(14, 2, Bytes(65523, 0xD5)), 65536);
    EXPECT_EQ(session->audio().queuedTotal(), 1000u + 131046u);
    const int codec = session->codec();
    feed(*session, talk(20, 10, Bytes(100, 1)), 4096);
    EXPECT_EQ(session->codec(), codec) << "rate index 10 refused before the format check";
    EXPECT_EQ(session->audio().queuedTotal(), 1000u + 131046u);
}

}  // namespace
