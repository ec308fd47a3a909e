// Stream-kind detection: signatures, their tests, their order, and the AVI
// description read from the headers.

#include <gtest/gtest.h>

#include "FrameGen.h"
#include "framesplit/StreamDetector.h"

using namespace fstest;
using namespace framesplit;

namespace {

Bytes deviceKey(uint8_t widthByte, uint8_t rate = 25) {
    Frame f;
    f.payload = noise(64, 1);
    Bytes b = deviceFrame(f);
    b[6] = widthByte;
    b[5] = rate;
    return b;
}

int detect(const Bytes& b, AviParams* avi = nullptr) {
    AviParams a;
    bool complete = false;
    return detectStreamKind(b.data(), b.size(), 0, avi ? avi : &a, &complete);
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) {
        append(out, p);
    }
    return out;
}

Bytes svacKey() {
    Frame f;
    f.codec = 3;
    f.width = 704;
    f.height = 576;
    f.payload = noise(40, 2);
    return svacFrame(f);
}

Bytes dhavKey() {
    Frame f;
    f.payload = noise(40, 3);
    return dhavFrame(f);
}

Bytes xmKey(int width = 1920) {
    Frame f;
    f.width = width;
    f.height = 1080;
    f.payload = noise(40, 4);
    return xmFrame(f);
}

// A minimal AVI header: RIFF, avih with the frame duration, size, and an
// audio stream with its WAVEFORMATEX.
Bytes aviHeader(uint32_t usPerFrame, uint32_t w, uint32_t h, uint32_t rate, uint16_t align,
                bool withAvih = true) {
    Bytes b{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '};
    if (withAvih) {
        Bytes avih{'a', 'v', 'i', 'h'};
        put32(avih, 56);
        put32(avih, usPerFrame);
        for (int i = 0; i < 7; ++i) {
            put32(avih, 0);
        }
        put32(avih, w);
        put32(avih, h);
        for (int i = 0; i < 4; ++i) {
            put32(avih, 0);
        }
        append(b, avih);
    }
    Bytes strh{'s', 't', 'r', 'h', 8, 0, 0, 0, 'a', 'u', 'd', 's', 0, 0, 0, 0};
    append(b, strh);
    Bytes strf{'s', 't', 'r', 'f'};
    put32(strf, 18);
    put16(strf, 7);  // mu-law
    put16(strf, 1);
    put32(strf, rate);
    put32(strf, rate * align);
    put16(strf, align);
    put16(strf, 8);
    put16(strf, 0);
    append(b, strf);
    Bytes movi{'L', 'I', 'S', 'T', 4, 0, 0, 0, 'm', 'o', 'v', 'i'};
    append(b, movi);
    return b;
}

}  // namespace

TEST(FramesplitDetect, SignaturesTestsAndOrder) {
    Bytes ba{0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 0, 0, 3, 0xF8};
    Bytes badDhav = dhavKey();
    badDhav[23] ^= 1;
    struct Case {
        const char* name;
        Bytes input;
        int kind;
    } cases[] = {
        {"nothing", noise(3000, 9), kKindNone},
        {"device width 160", deviceKey(20), kKindDevice},
        {"device width 152 is no candidate", deviceKey(19), kKindNone},
        {"device rate 0 is no candidate", deviceKey(20, 0), kKindNone},
        {"xm", xmKey(), kKindXm},
        {"xm too wide", xmKey(8000), kKindNone},
        {"ps", ba, kKindPs},
        {"dhav", dhavKey(), kKindDhav},
        {"dhav bad checksum", badDhav, kKindNone},
        {"svac", svacKey(), kKindSvac},
        {"dhav before device", cat({deviceKey(40), dhavKey()}), kKindDhav},
        {"device before ps", cat({ba, deviceKey(40)}), kKindDevice},
        {"ps before svac", cat({svacKey(), ba}), kKindPs},
        {"xm before svac", cat({svacKey(), xmKey()}), kKindXm},
        {"avi", aviHeader(40000, 352, 288, 8000, 1), kKindAvi},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.kind, detect(c.input)) << c.name;
    }
}

TEST(FramesplitDetect, ScanStopsAtACandidateBeyond51200Bytes) {
    // A program-stream mark past 51,200 bytes ends the scan: a DHAV header
    // behind it is not seen; one before it still wins.
    Bytes filler = noise(52000, 5);
    Bytes ba{0, 0, 1, 0xBA};
    EXPECT_EQ(kKindPs, detect(cat({filler, ba, dhavKey()})));
    EXPECT_EQ(kKindDhav, detect(cat({dhavKey(), filler, ba})));
}

TEST(FramesplitDetect, AviDescription) {
    struct Case {
        const char* name;
        Bytes input;
        int rate, width, height, bits, sampleRate;
    } cases[] = {
        {"22050 align 2", aviHeader(40000, 352, 288, 22050, 2), 25, 352, 288, 16, 22050},
        {"96000 falls back", aviHeader(40000, 352, 288, 96000, 1), 25, 352, 288, 8, 8000},
        {"align 3 gives 8 bits", aviHeader(40000, 352, 288, 16000, 3), 25, 352, 288, 8, 16000},
        {"duration 0 divides nothing", aviHeader(0, 640, 480, 8000, 1), 0, 640, 480, 8, 8000},
        {"no avih", aviHeader(0, 0, 0, 8000, 2, false), 0, 0, 0, 16, 8000},
    };
    for (const auto& c : cases) {
        AviParams a;
        ASSERT_EQ(kKindAvi, detect(c.input, &a)) << c.name;
        EXPECT_EQ(c.rate, a.frameRate) << c.name;
        EXPECT_EQ(c.width, a.width) << c.name;
        EXPECT_EQ(c.height, a.height) << c.name;
        EXPECT_EQ(c.bits, a.bitsPerSample) << c.name;
        EXPECT_EQ(c.sampleRate, a.samplesPerSecond) << c.name;
    }
}

TEST(FramesplitDetect, AviFieldsBeyondThePieceAreNotRead) {
    // Each cut ends the piece inside avih or strf; every prefix is its own
    // heap block, so ASan reports any read past it.
    Bytes full = aviHeader(40000, 352, 288, 16000, 2);
    for (size_t n = 13; n < full.size(); ++n) {
        Bytes prefix(full.begin(), full.begin() + long(n));
        AviParams a;
        EXPECT_EQ(kKindAvi, detect(prefix, &a));
        EXPECT_TRUE(a.bitsPerSample == 8 || a.bitsPerSample == 16);
    }
}
