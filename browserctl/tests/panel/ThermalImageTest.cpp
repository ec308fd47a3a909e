// The thermal picture helpers as tables: statistics, palette indexes, the
// hue conversion, the BMP encoder (read back by ffprobe) and the bilinear
// resize, including one-pixel sources in exactly sized buffers (ASan).

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/analysis/ThermalImage.h"
#include "testing/FfmpegStreams.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace {

TEST(ThermalImageTest, Statistics) {
    const float values[] = {20.5F, 30.0F, 25.5F};
    float lo = -1, hi = -1, avg = -1;
    EXPECT_EQ(ComputeMinMaxAvg(values, 3, &lo, &hi, &avg), 0);
    EXPECT_FLOAT_EQ(lo, 20.5F);
    EXPECT_FLOAT_EQ(hi, 30.0F);
    EXPECT_FLOAT_EQ(avg, 76.0F / 3.0F);
    float untouched = 7.0F;
    EXPECT_EQ(ComputeMinMaxAvg(values, 0, &untouched, &untouched, &untouched), -1);
    EXPECT_EQ(ComputeMinMaxAvg(values, -2, &untouched, &untouched, &untouched), -1);
    EXPECT_EQ(untouched, 7.0F);
}

TEST(ThermalImageTest, PaletteIndexes) {
    struct Row {
        int value, min, max, expected;
    };
    const Row rows[] = {
        {30, 20, 30, 15},  {25, 20, 30, 92},
        {20, 20, 30, 168}, {40, 20, 30, 0},    // above max + 1: counts as max + 1
        {31, 20, 30, 0},   {10, 20, 30, 168},  // below min: counts as min
        {7, 7, 7, 168},    {8, 7, 7, 0},       // a flat matrix
        {5, 30, 20, 0},    {5, 20, 19, 0},     // max below min: no division by zero
        {27, INT_MIN, INT_MAX, 84},            // the whole int range: no overflow
        {INT_MAX, 0, INT_MAX, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ScaleToPaletteIndex(r.value, r.min, r.max), r.expected)
            << r.value << " in " << r.min << ".." << r.max;
    }
}

TEST(ThermalImageTest, HueToColour) {
    struct Row {
        const char* name;
        double h, s, l;
        uint32_t expected;
    };
    const Row rows[] = {
        {"red", 0.0, 1.0, 0.5, 0x0000FFU},
        {"grey", 0.3, 0.0, 0.5, 0x7F7F7FU},
        {"white", 0.0, 0.0, 1.0, 0xFFFFFFU},
        {"dark red", 0.0, 1.0, 0.25, 0x00007FU},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(HslToRgb(r.h, r.s, r.l), r.expected) << r.name;
    }
    EXPECT_EQ(ThermalPaletteColour(0), 0x0000FFU);
    // The 0.7 blue: blue 255, no green, red 0.2 x 255 truncated (50.99... in
    // binary floating point).
    const uint32_t blue = ThermalPaletteColour(168);
    EXPECT_EQ(blue, HslToRgb(0.7, 1.0, 0.5));
    EXPECT_EQ(blue >> 8, 0xFF00U);
    EXPECT_GE(blue & 0xFF, 50U);
    EXPECT_LE(blue & 0xFF, 51U);
    const uint32_t green = ThermalPaletteColour(80);
    EXPECT_GT((green >> 8) & 0xFF, 200U);
    EXPECT_LT(green & 0xFF, 60U);
}

TEST(ThermalImageTest, BmpHeaderSizeAndPadding) {
    struct Row {
        int width, height;
        size_t fileSize;
        int rowBytes;
    };
    const Row rows[] = {
        {32, 24, 2358, 96}, {5, 3, 54 + 16 * 3, 16}, {1, 1, 58, 4}, {2, 2, 54 + 8 * 2, 8}};
    orlextest::TempDir dir;
    for (const Row& r : rows) {
        std::vector<uint8_t> pixels(static_cast<size_t>(r.width * r.height * 3));
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<uint8_t>(i * 7 + 1);
        }
        const std::vector<uint8_t> bmp = EncodeBmp24(pixels.data(), r.width, r.height);
        ASSERT_EQ(bmp.size(), r.fileSize) << r.width;
        EXPECT_EQ(ORLEX::Bytes::loadLE16(bmp.data()), 0x4D42);
        EXPECT_EQ(ORLEX::Bytes::loadLE32(bmp.data() + 2), r.fileSize);
        EXPECT_EQ(ORLEX::Bytes::loadLE32(bmp.data() + 10), 54U);
        EXPECT_EQ(ORLEX::Bytes::loadLE32(bmp.data() + 14), 40U);
        EXPECT_EQ(ORLEX::Bytes::loadLE32(bmp.data() + 18), static_cast<uint32_t>(r.width));
        EXPECT_EQ(ORLEX::Bytes::loadLE32(bmp.data() + 22), static_cast<uint32_t>(r.height));
        EXPECT_EQ(ORLEX::Bytes::loadLE16(bmp.data() + 28), 24);
        // Bottom-up: the file's first row is the last input row; its padding
        // repeats the bytes of the row's last pixel.
        const size_t last = static_cast<size_t>((r.height - 1) * r.width * 3);
        const int used = r.width * 3;
        EXPECT_EQ(bmp[54], pixels[last]);
        for (int k = used; k < r.rowBytes; ++k) {
            EXPECT_EQ(bmp[54 + static_cast<size_t>(k)],
                      pixels[last + static_cast<size_t>(used - 3 + (k - used) % 3)])
                << r.width << " pad " << k;
        }
        const std::string path = dir.file("t" + std::to_string(r.width) + ".bmp");
        ASSERT_TRUE(WriteBmp24(pixels.data(), r.width, r.height, path));
        EXPECT_EQ(orlextest::readFile(path), bmp);
        auto probe = orlextest::ffprobeValues(
            path, {"-select_streams", "v:0", "-show_entries", "stream=codec_name,width,height"});
        EXPECT_EQ(probe["codec_name"], "bmp") << probe["error"];
        EXPECT_EQ(probe["width"], std::to_string(r.width));
        EXPECT_EQ(probe["height"], std::to_string(r.height));
    }
    const uint8_t one[3] = {1, 2, 3};
    EXPECT_FALSE(WriteBmp24(one, 1, 1, dir.file("missing/folder/x.bmp")));
    EXPECT_FALSE(WriteBmp24(one, 0, 1, dir.file("zero.bmp")));
}

// Exactly sized source rows (padded to 4 bytes) of one grey value per pixel.
std::vector<uint8_t> Source(int width, int height, const std::vector<uint8_t>& greys) {
    std::vector<uint8_t> src(static_cast<size_t>(PaddedRowBytes(width) * height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int b = 0; b < 3; ++b) {
                src[static_cast<size_t>(y * PaddedRowBytes(width) + x * 3 + b)] =
                    greys[static_cast<size_t>(y * width + x)];
            }
        }
    }
    return src;
}

int At(const std::vector<uint8_t>& dst, int width, int x, int y) {
    return dst[static_cast<size_t>(y * PaddedRowBytes(width) + x * 3)];
}

TEST(ThermalImageTest, BilinearScaling) {
    // 2 x 2 to 4 x 4: the source pixel at (0, 0), halfway blends towards
    // the second column and row.
    const std::vector<uint8_t> src = Source(2, 2, {60, 200, 100, 40});
    std::vector<uint8_t> dst(static_cast<size_t>(PaddedRowBytes(4) * 4), 0xEE);
    EXPECT_EQ(ScaleRgb24Bilinear(dst.data(), src.data(), 2, 2, 4, 4), 0);
    struct Row {
        int x, y, expected;
    };
    // The last column and row are reached (not blended back towards the one before).
    const Row rows[] = {{0, 0, 60},  {1, 0, 130}, {0, 1, 80}, {1, 1, 100}, {2, 0, 200},
                        {3, 0, 200}, {0, 3, 100}, {3, 3, 40}, {3, 2, 40}};
    for (const Row& r : rows) {
        EXPECT_EQ(At(dst, 4, r.x, r.y), r.expected) << r.x << "," << r.y;
    }
    // One-pixel sources read nothing beyond their buffers.
    struct OneRow {
        int sw, sh, dw, dh;
    };
    for (const OneRow& o : {OneRow{1, 1, 3, 2}, OneRow{1, 3, 2, 6}, OneRow{3, 1, 6, 2}}) {
        std::vector<uint8_t> greys(static_cast<size_t>(o.sw * o.sh), 77);
        const std::vector<uint8_t> small = Source(o.sw, o.sh, greys);
        std::vector<uint8_t> out(static_cast<size_t>(PaddedRowBytes(o.dw) * o.dh), 0);
        EXPECT_EQ(ScaleRgb24Bilinear(out.data(), small.data(), o.sw, o.sh, o.dw, o.dh), 0);
        for (int y = 0; y < o.dh; ++y) {
            for (int x = 0; x < o.dw; ++x) {
                EXPECT_EQ(At(out, o.dw, x, y), 77)
                    << o.sw << "x" << o.sh << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
