// The byte-level parts of the device session stack: request headers, the
// message framing of the receive buffers, the private frame stream, talk
// frames, and the G.711 and AAC decoders against ffmpeg.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "camclient/CAudioCodecAACDec.h"
#include "camclient/CAudioCodecG711Dec.h"
#include "camclient/CQELSdkGrowBuffer.h"
#include "camclient/QELSdkDvrip.h"
#include "camclient/QELSdkPrivateStream.h"
#include "camclient/QELSdkTalkFrame.h"
#include "SessionTestUtil.h"
#include "testing/Bytes.h"
#include "testing/FfmpegStreams.h"
#include "testing/Files.h"
#include "testing/Process.h"
#include "testing/TempDir.h"

using namespace QELSDK;
using orlextest::Bytes;
using orlextest::fromHex;
using orlextest::toHex;

namespace {

std::string hexOf(const DvripHeader& h) {
    return toHex(h.data(), h.size());
}

TEST(SessionRequests, GoldenHeaders) {
    struct Case {
        const char* name;
        DvripHeader header;
        const char* hex;
    };
    const std::string zeros16(32, '0');
    const Case cases[] = {
        {"login admin/abc", makeLoginRequest("admin", "abc"),
         // user, then "abc" inverted and the inverted zero padding, two zero bytes
         "0a000158000000006164"
         "6d696e000000"
         "9e9d9cffffff0000"
         "0000000000000000"},
        {"login: user cut to 8, password of 8", makeLoginRequest("operator10", "12345678"),
         "0a00015800000000"
         "6f70657261746f72"
         "cecdcccbcac93738"
         "0000000000000000"},
        {"login: empty password is 8 zero bytes", makeLoginRequest("u", ""),
         "0a00015800000000"
         "7500000000000000"
         "0000000000000000"
         "0000000000000000"},
        {"keepalive", makeKeepAlive(),
         "a100000000000000"
         "0100000000000000"
         "0000000000000000"
         "0000000000000000"},
        {"picture connect", makeSnapConnect(0x11223344),
         "4000000000000000"
         "4433221100000000"
         "0000000000000000"
         "0000000000000000"},
        {"alarm subscribe", makeAlarmSubscription(true),
         "4100000000000000"
         "0100000000000000"
         "0000000000000000"
         "0000000000000000"},
        {"alarm end", makeAlarmSubscription(false),
         "4100000000000000"
         "0000000000000000"
         "0000000000000000"
         "0000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hexOf(c.header), c.hex) << c.name;
    }
}

TEST(SessionRequests, LoginReply) {
    DvripHeader h{};
    h[0] = kDvripLoginReply;
    h[8] = kLoginOk;
    ORLEX::Bytes::storeLE32(h.data() + 16, 0xCAFEF00D);
    LoginReply r;
    ASSERT_TRUE(parseLoginReply(h.data(), r));
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.token, 0xCAFEF00Du);
    h[0] = kDvripKeepAlive;
    EXPECT_FALSE(parseLoginReply(h.data(), r));
}

Bytes message(uint8_t mark, const Bytes& payload, uint8_t fragment = 0) {
    Bytes m(32, 0);
    m[0] = mark;
    ORLEX::Bytes::storeLE32(m.data() + 4, static_cast<uint32_t>(payload.size()));
    m[10] = fragment;
    m.insert(m.end(), payload.begin(), payload.end());
    return m;
}

TEST(SessionFraming, EveryMessageWhateverTheChunks) {
    Bytes stream;
    for (int i = 0; i < 5; ++i) {
        Bytes m = message(0xBC, Bytes(static_cast<size_t>(i * 7), static_cast<uint8_t>(i)));
        stream.insert(stream.end(), m.begin(), m.end());
    }
    for (size_t piece : {1, 7, 31, 32, 33, 4096}) {
        CQELSdkGrowBuffer buf(1 << 20);
        std::vector<uint32_t> lengths;
        for (size_t at = 0; at < stream.size(); at += piece) {
            const size_t n = std::min(piece, stream.size() - at);
            ASSERT_TRUE(buf.append(stream.data() + at, n));
            ASSERT_EQ(drainMessages(buf, 0xBC,
                                    [&](const uint8_t*, const uint8_t* p, uint32_t len) {
                                        lengths.push_back(len);
                                        for (uint32_t k = 0; k < len; ++k) {
                                            ASSERT_EQ(p[k], len / 7);
                                        }
                                    }),
                      kDrainWaiting);
        }
        EXPECT_EQ(lengths, (std::vector<uint32_t>{0, 7, 14, 21, 28})) << "piece " << piece;
        EXPECT_EQ(buf.used(), 0u);
    }
}

TEST(SessionFraming, BadMarkAndOversizedLengthEmptyTheBuffer) {
    CQELSdkGrowBuffer buf(1 << 20);
    Bytes bad = message(0xBB, Bytes(4, 1));
    ASSERT_TRUE(buf.append(bad.data(), bad.size()));
    int calls = 0;
    auto count = [&](const uint8_t*, const uint8_t*, uint32_t) { ++calls; };
    EXPECT_EQ(drainMessages(buf, 0xBC, count), kDrainBadMark);
    EXPECT_EQ(buf.used(), 0u);

    Bytes huge(32, 0);
    huge[0] = 0xBC;
    ORLEX::Bytes::storeLE32(huge.data() + 4, 0xFFFFFFF0u);  // 32 + extlen wraps in 32 bits
    ASSERT_TRUE(buf.append(huge.data(), huge.size()));
    EXPECT_EQ(drainMessages(buf, 0xBC, count), kDrainTooLong);
    EXPECT_EQ(buf.used(), 0u);
    ORLEX::Bytes::storeLE32(huge.data() + 4, kMaxDvripMessage - 32);  // the largest taken
    ASSERT_TRUE(buf.append(huge.data(), huge.size()));
    EXPECT_EQ(drainMessages(buf, 0xBC, count), kDrainWaiting);
    EXPECT_EQ(calls, 0);
}

TEST(SessionFraming, GrowBufferBlocksAndLimit) {
    CQELSdkGrowBuffer buf(0x40000);
    Bytes chunk(0x18000, 7);
    ASSERT_TRUE(buf.append(chunk.data(), chunk.size()));
    EXPECT_EQ(buf.capacity(), 0x20000u);
    ASSERT_TRUE(buf.append(chunk.data(), chunk.size()));
    EXPECT_EQ(buf.capacity(), 0x40000u);
    EXPECT_FALSE(buf.append(chunk.data(), chunk.size())) << "past the limit";
    EXPECT_EQ(buf.used(), 0x30000u);
    buf.consume(0x2FFFF);
    EXPECT_EQ(buf.used(), 1u);
    EXPECT_EQ(buf.data()[0], 7);
    EXPECT_TRUE(buf.replace(chunk.data(), 3));
    EXPECT_EQ(buf.used(), 3u);
}

struct Recorded : CPrivateFrameSink {
    struct Frame {
        char what;  // 'V' video, 'A' audio
        int kind;
        Bytes data;
    };
    std::vector<Frame> frames;
    std::vector<std::string> keyInfo;
    void onVideoFrame(const uint8_t* d, uint32_t n, int kind) override {
        frames.push_back({'V', kind, Bytes(d, d + n)});
    }
    void onAudioFrame(const uint8_t* d, uint32_t n) override {
        frames.push_back({'A', -1, Bytes(d, d + n)});
    }
    void onKeyFrameInfo(int w, int h, int rate, uint32_t len, size_t avail) override {
        keyInfo.push_back(std::to_string(w) + "x" + std::to_string(h) + "@" + std::to_string(rate) +
                          " " + std::to_string(len) + "/" + std::to_string(avail));
    }
};

Bytes keyFD(const Bytes& data) {
    Bytes f = fromHex("000001FD00190a08 00000000");
    f.resize(16);
    ORLEX::Bytes::storeLE32(f.data() + 12, static_cast<uint32_t>(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    return f;
}
Bytes keyAD(const Bytes& data) {
    Bytes f(20, 0);
    f[2] = 1, f[3] = 0xAD, f[5] = 30;
    ORLEX::Bytes::storeLE32(f.data() + 16, static_cast<uint32_t>(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    return f;
}
Bytes pred(uint8_t code, const Bytes& data) {
    Bytes f(8, 0);
    f[2] = 1, f[3] = code;
    ORLEX::Bytes::storeLE32(f.data() + 4, static_cast<uint32_t>(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    return f;
}
Bytes audio(uint8_t code, const Bytes& data) {
    Bytes f(8, 0);
    f[2] = 1, f[3] = code;
    ORLEX::Bytes::storeLE16(f.data() + 6, static_cast<uint16_t>(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    return f;
}
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

TEST(PrivateStream, FramesOfEveryKind) {
    const Bytes k1(100, 1), k2(50, 2), p1(30, 3), p2(20, 4), a1(16, 5);
    const Bytes stream = cat({fromHex("ffee0000"), keyFD(k1), pred(0xFC, p1), audio(0xF0, a1),
                              keyAD(k2), pred(0xAC, p2), audio(0xA0, a1), pred(0xFC, {})});
    Recorded r;
    EXPECT_EQ(parsePrivateFrames(stream.data(), stream.size(), r), stream.size());
    ASSERT_EQ(r.frames.size(), 6u);
    EXPECT_EQ(r.frames[0].data, k1);
    EXPECT_EQ(r.frames[0].kind, 0);
    EXPECT_EQ(r.frames[1].data, p1);
    EXPECT_EQ(r.frames[1].kind, 1);
    EXPECT_EQ(r.frames[2].what, 'A');
    EXPECT_EQ(r.frames[3].data, k2);
    EXPECT_EQ(r.frames[3].kind, 0);
    EXPECT_EQ(r.frames[4].data, p2);
    EXPECT_EQ(r.frames[5].what, 'A');
    EXPECT_EQ(r.keyInfo,
              (std::vector<std::string>{"80x64@25 100/" + std::to_string(stream.size() - 4)}));
}

TEST(PrivateStream, IncompleteFrameStaysAndCompletesLater) {
    const Bytes k(1000, 9), p(10, 8);
    const Bytes stream = cat({pred(0xFC, p), keyFD(k)});
    for (size_t cut : {size_t(10), size_t(18), size_t(20), size_t(30), stream.size() - 1}) {
        Recorded r;
        const size_t first = parsePrivateFrames(stream.data(), cut, r);
        Bytes rest(stream.begin() + static_cast<long>(first), stream.end());
        const size_t second = parsePrivateFrames(rest.data(), rest.size(), r);
        EXPECT_EQ(second, rest.size()) << "cut " << cut;
        ASSERT_EQ(r.frames.size(), 2u) << "cut " << cut;
        EXPECT_EQ(r.frames[0].data, p);
        EXPECT_EQ(r.frames[1].data, k);
    }
}

TEST(PrivateStream, GarbageAndFramesNotHandedOver) {
    Recorded r;
    const Bytes garbage = fromHex("0102030000000102000001");
    EXPECT_EQ(parsePrivateFrames(garbage.data(), garbage.size(), r), garbage.size() - 3)
        << "a trailing 00 00 01 may start the next frame";
    const Bytes other = cat({fromHex("000001FA"), Bytes(40, 1), pred(0xFC, Bytes(4, 2))});
    EXPECT_EQ(parsePrivateFrames(other.data(), other.size(), r), other.size())
        << "FA takes everything available";
    EXPECT_TRUE(r.frames.empty());
    // A length that passes the buffer waits instead of reading past it.
    Bytes lying = pred(0xFC, Bytes(8, 1));
    ORLEX::Bytes::storeLE32(lying.data() + 4, 0xFFFFFFFFu);
    EXPECT_EQ(parsePrivateFrames(lying.data(), lying.size(), r), 0u);
    EXPECT_TRUE(r.frames.empty());
}

TEST(PrivateStream, FragmentTypes) {
    for (int t = 0; t < 256; ++t) {
        FragmentAction want = kFragmentIgnore;
        if (t == 1 || t == 17) {
            want = kFragmentFirst;
        } else if (t == 0 || t == 16) {
            want = kFragmentMiddle;
        } else if (t == 2 || t == 3 || t == 18 || t == 19 || t == 51) {
            want = kFragmentLast;
        }
        EXPECT_EQ(fragmentAction(static_cast<uint8_t>(t)), want) << t;
    }
}

TEST(TalkFrames, ParseRatesAndPlaybackFormat) {
    const Bytes f = fromHex("000001A0 0e02 0400 00000000 d5d5d5d5");
    TalkFrame t;
    ASSERT_TRUE(parseTalkFrame(f.data(), f.size(), t));
    EXPECT_EQ(t.codec, 14);
    EXPECT_EQ(t.rateIndex, 2);
    EXPECT_EQ(t.dataLength, 4u);
    EXPECT_TRUE(t.lengthMatches);
    Bytes wrong = f;
    wrong[6] = 5;
    ASSERT_TRUE(parseTalkFrame(wrong.data(), wrong.size(), t));
    EXPECT_FALSE(t.lengthMatches);
    Bytes other = f;
    other[3] = 0xFC;
    EXPECT_FALSE(parseTalkFrame(other.data(), other.size(), t));
    EXPECT_FALSE(parseTalkFrame(f.data(), 11, t));

    const int rates[] = {0, 4000, 8000, 11025, 16000, 20000, 22050, 32000, 44100, 48000};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(talkSampleRate(i), rates[i]);
    }
    EXPECT_EQ(talkSampleRate(10), -1);
    EXPECT_EQ(talkSampleRate(255), -1);

    QELWaveFormat g711 = makePlaybackFormat(14, 2, 1, 16);
    EXPECT_EQ(g711.channels, 1);
    EXPECT_EQ(g711.samplesPerSec, 8000u);
    EXPECT_EQ(g711.avgBytesPerSec, 16000u);
    EXPECT_EQ(g711.blockAlign, 2);
    EXPECT_EQ(g711.cbSize, 18);
    QELWaveFormat aac = makePlaybackFormat(20, 2, 1, 16);
    EXPECT_EQ(aac.channels, 2);
    EXPECT_EQ(aac.samplesPerSec, 32000u);
}

// ffmpeg's decoding of raw G.711 bytes as 16-bit little-endian samples.
Bytes ffmpegG711(const std::string& format, const Bytes& in) {
    orlextest::TempDir dir("g711");
    const std::string src = dir.file("in.raw");
    const std::string dst = dir.file("out.raw");
    orlextest::writeFile(src, std::string(in.begin(), in.end()));
    orlextest::RunResult r =
        orlextest::run({"ffmpeg", "-nostdin", "-v", "error", "-f", format, "-ar", "8000", "-ac",
                        "1", "-i", src, "-f", "s16le", dst});
    EXPECT_TRUE(r.ok()) << r.output;
    const std::string text = orlextest::readText(dst);
    return Bytes(text.begin(), text.end());
}

TEST(G711Decoder, EqualsFfmpegForEveryByte) {
    Bytes in;
    for (int round = 0; round < 4; ++round) {
        for (int b = 0; b < 256; ++b) {
            in.push_back(static_cast<uint8_t>(b));
        }
    }
    struct Case {
        const char* format;
        int type;
    };
    for (const Case& c :
         {Case{"alaw", CAudioCodecG711Dec::kAlaw}, Case{"mulaw", CAudioCodecG711Dec::kUlaw}}) {
        CAudioCodecG711Dec dec(c.type);
        ASSERT_EQ(dec.init(), 0);
        std::vector<uint8_t> out;
        int bytes = -1;
        ASSERT_EQ(dec.decode(in.data(), static_cast<int>(in.size()), out, &bytes), 0);
        ASSERT_EQ(bytes, static_cast<int>(in.size() * 2));
        out.resize(static_cast<size_t>(bytes));
        EXPECT_EQ(toHex(out), toHex(ffmpegG711(c.format, in))) << c.format;
    }
    CAudioCodecG711Dec bad(2);
    std::vector<uint8_t> out;
    int bytes = -1;
    EXPECT_EQ(bad.decode(in.data(), 4, out, &bytes), -1);
    EXPECT_EQ(bytes, 0);
    EXPECT_EQ(bad.encode(in.data(), 4, out, &bytes), -1);
}

TEST(AacDecoder, FrameLengthsAsFfmpegDecodesThem) {
    orlextest::StreamSet set = orlextest::makeStreams(
        "camclient-aac", {{"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=32000:duration=1",
                           "-ac", "2", "-c:a", "aac", "-b:a", "64k", "-f", "adts", "tone.aac"}});
    ASSERT_TRUE(set.ok()) << set.error();
    const std::vector<Bytes> frames = sessiontest::adtsFrames(set.read("tone.aac"));
    ASSERT_GT(frames.size(), 20u);
    // ffmpeg's samples per decoded frame.
    orlextest::RunResult probe = orlextest::ffprobe(
        set.path("tone.aac"), {"-show_entries", "frame=nb_samples,channels", "-of", "csv=p=0"});
    ASSERT_TRUE(probe.ok()) << probe.output;
    std::vector<int> ffmpegBytes;
    size_t line = 0;
    while (line < probe.output.size()) {
        size_t end = probe.output.find('\n', line);
        if (end == std::string::npos) {
            end = probe.output.size();
        }
        const std::string row = probe.output.substr(line, end - line);
        line = end + 1;
        const size_t comma = row.find(',');
        if (comma != std::string::npos) {
            ffmpegBytes.push_back(std::stoi(row.substr(0, comma)) *
                                  std::stoi(row.substr(comma + 1)) * 2);
        }
    }
    CAudioCodecAACDec dec;
    ASSERT_EQ(dec.init(), 0);
    std::vector<int> ours;
    std::vector<uint8_t> out;
    for (const Bytes& f : frames) {
        int bytes = 0;
        ASSERT_EQ(dec.decode(f.data(), static_cast<int>(f.size()), out, &bytes), 0);
        ours.push_back(bytes);
    }
    ASSERT_EQ(ours.size(), ffmpegBytes.size());
    // FAAD2 holds its first frame back (the filter bank's overlap): nothing
    // comes out of it; every later frame has ffmpeg's length.
    EXPECT_EQ(ours.front(), 0);
    EXPECT_EQ(std::vector<int>(ours.begin() + 1, ours.end()),
              std::vector<int>(ffmpegBytes.begin() + 1, ffmpegBytes.end()));
    EXPECT_EQ(dec.close(), 0);

    CAudioCodecAACDec noise;
    ASSERT_EQ(noise.init(), 0);
    const Bytes junk(64, 0x5A);
    int bytes = -1;
    EXPECT_EQ(noise.decode(junk.data(), static_cast<int>(junk.size()), out, &bytes), -1);
    EXPECT_EQ(bytes, 0);
}

}  // namespace
