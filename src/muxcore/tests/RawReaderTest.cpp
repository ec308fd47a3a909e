#include <gtest/gtest.h>

#include <algorithm>

#include "TestBits.h"
#include "muxcore/CMediaFileReader.h"
#include "testing/TempDir.h"

using namespace ORLEX::Media;
using namespace muxtest;
using orlextest::TempDir;

namespace {

struct Unit {
    int nal;
    Bytes bytes;
};

std::vector<Unit> readAll(CMediaFileReader& r, int limit, std::vector<int>* results = nullptr) {
    std::vector<Unit> out;
    for (int i = 0; i < limit; ++i) {
        T_MediaFrameInfo f;
        int rc = r.readFrame(f);
        if (results) {
            results->push_back(rc);
        }
        if (rc < 0) {
            break;
        }
        if (rc == 0) {
            out.push_back({f.nal, Bytes(f.data, f.data + f.length)});
        }
    }
    return out;
}

}  // namespace

TEST(RawReader, OpenAndNames) {
    TempDir tmp;
    Bytes es = nal({0x67}, {0x42});
    std::string f = tmp.write("a.h264", es);
    CMediaFileReader r;
    EXPECT_EQ(r.open(f.c_str(), "h264", false, false, 4096), -1);
    EXPECT_EQ(r.open(f.c_str(), nullptr, false, false, 4096), -1);
    EXPECT_EQ(r.getLoopCount(), -1);
    EXPECT_EQ(r.close(), -1);
    EXPECT_EQ(r.open(tmp.file("missing").c_str(), "H264", false, false, 4096), -1);
    ASSERT_EQ(r.open(f.c_str(), "H264", true, false, 4096), 0);
    EXPECT_TRUE(r.getFileName() == f.c_str());
    EXPECT_TRUE(r.getFormat() == "H264");
    EXPECT_TRUE(r.isReadLoop());
    EXPECT_FALSE(r.isBeginWithKeyFrame());
    EXPECT_EQ(r.close(), 0);
}

TEST(RawReader, UnitsInOrderAndLastRunsToTheEnd) {
    TempDir tmp;
    Bytes es;
    append(es, nal({0x67}, {0x42, 0x00, 0x1F}));
    append(es, nal({0x68}, {0xCE}));
    append(es, nal({0x65}, Bytes(3000, 0x11), false));
    append(es, nal({0x41}, Bytes(2500, 0x22), false));
    std::string f = tmp.write("a.h264", es);
    // A buffer smaller than the file: units straddle refills.
    for (int bufSize : {1024 * 1024, 4000}) {
        CMediaFileReader r;
        ASSERT_EQ(r.open(f.c_str(), "H264", false, false, bufSize), 0);
        std::vector<Unit> units = readAll(r, 20);
        ASSERT_EQ(units.size(), 4u) << bufSize;
        EXPECT_EQ(units[0].nal, 7);
        EXPECT_EQ(units[2].nal, 5);
        EXPECT_EQ(units[2].bytes.size(), 3u + 1 + 3000);
        EXPECT_EQ(units[3].bytes.size(), 3u + 1 + 2500);  // the last slice, whole
        Bytes joined;
        for (const Unit& u : units) {
            append(joined, u.bytes);
        }
        EXPECT_EQ(joined, es);
        T_MediaFrameInfo fr;
        EXPECT_EQ(r.readFrame(fr), -1);
    }
}

TEST(RawReader, BeginWithKeyFrameAndLoop) {
    TempDir tmp;
    Bytes es;
    append(es, nal({0x06}, {0x05, 0x01, 0x80}));
    append(es, nal({0x67}, {0x42, 0x00, 0x1F}));
    append(es, nal({0x68}, {0xCE}));
    append(es, nal({0x65}, Bytes(100, 0x11)));
    std::string f = tmp.write("a.h264", es);
    CMediaFileReader r;
    ASSERT_EQ(r.open(f.c_str(), "H264", true, true, 4096), 0);
    std::vector<Unit> units = readAll(r, 7);
    ASSERT_EQ(units.size(), 7u);
    int expected[] = {7, 8, 5, 7, 8, 5, 7};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(units[i].nal, expected[i]) << i;
    }
    EXPECT_EQ(r.getLoopCount(), 2);

    Bytes noParams = nal({0x41}, Bytes(50, 1));
    std::string g = tmp.write("b.h264", noParams);
    EXPECT_EQ(r.open(g.c_str(), "H264", false, true, 4096), -1);
}

TEST(RawReader, HevcTypes) {
    TempDir tmp;
    Bytes es;
    append(es, nal({0x40, 0x01}, {0x0C}));
    append(es, nal({0x42, 0x01}, {0x01}));
    append(es, nal({0x44, 0x01}, {0xC1}));
    append(es, nal({0x26, 0x01}, Bytes(20, 0xAF), false));
    std::string f = tmp.write("a.h265", es);
    CMediaFileReader r;
    ASSERT_EQ(r.open(f.c_str(), "H265", false, true, 4096), 0);
    T_MediaFrameInfo fr;
    fr.pts = 77;
    ASSERT_EQ(r.readFrame(fr), 0);
    EXPECT_EQ(fr.nal, 32);
    EXPECT_EQ(fr.encodeType, 3);
    EXPECT_EQ(fr.mediaType, 1);
    EXPECT_EQ(fr.pts, 77u);  // left as the caller set it
    std::vector<Unit> rest = readAll(r, 10);
    ASSERT_EQ(rest.size(), 3u);
    EXPECT_EQ(rest[2].nal, 19);
}

TEST(RawReader, ReportsIncompleteAndTrailingUnits) {
    TempDir tmp;
    Bytes es;
    append(es, nal({0x67}, {0x42}));
    append(es, nal({0x65}, Bytes(10000, 0x11)));  // larger than the buffer
    append(es, nal({0x41}, Bytes(100, 0x22)));
    append(es, nal({0x0B}, {}));  // end of stream unit, last in the file
    std::string f = tmp.write("a.h264", es);
    CMediaFileReader r;
    ASSERT_EQ(r.open(f.c_str(), "H264", false, false, 2048), 0);
    std::vector<int> results;
    std::vector<Unit> units = readAll(r, 50, &results);
    // The oversized slice is reported as incomplete (1), never as a filled record;
    // everything else arrives, the trailing non-slice unit included.
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0].nal, 7);
    EXPECT_EQ(units[1].nal, 1);
    EXPECT_EQ(units[2].nal, 11);
    EXPECT_NE(std::find(results.begin(), results.end(), 1), results.end());
    EXPECT_EQ(results.back(), -1);
    EXPECT_LT(results.size(), 50u);
}

TEST(RawReader, EveryBufferBoundary) {
    // Units of many sizes and both start-code forms, read through buffers of
    // many sizes: every unit comes back whole and in order.
    TempDir tmp;
    Bytes es;
    uint32_t seed = 12345;
    auto rnd = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    std::vector<size_t> sizes;
    for (int i = 0; i < 200; ++i) {
        size_t n = 1 + rnd() % 40;
        Bytes payload(n);
        for (auto& b : payload) {
            b = static_cast<unsigned char>(1 + rnd() % 255);  // no zeros: no false codes
        }
        unsigned char header = i % 7 == 0 ? 0x67 : 0x41;
        bool longCode = rnd() % 2 == 0;
        append(es, nal({header}, payload, longCode));
        sizes.push_back(n + 1 + (longCode ? 4 : 3));
    }
    std::string f = tmp.write("r.h264", es);
    for (int bufSize : {64, 65, 77, 100, 128, 333, 1000}) {
        CMediaFileReader r;
        ASSERT_EQ(r.open(f.c_str(), "H264", false, false, bufSize), 0);
        std::vector<int> results;
        std::vector<Unit> units = readAll(r, 1000, &results);
        ASSERT_EQ(units.size(), sizes.size()) << bufSize;
        Bytes joined;
        for (size_t i = 0; i < units.size(); ++i) {
            EXPECT_EQ(units[i].bytes.size(), sizes[i]) << bufSize << " unit " << i;
            append(joined, units[i].bytes);
        }
        EXPECT_EQ(joined, es) << bufSize;
    }
}
