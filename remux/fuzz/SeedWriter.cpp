// Writes a small seed corpus for WriterFuzz: an H.264 and an H.265 access unit
// with parameter sets, in each writer kind, with and without audio.

#include <string>
#include <vector>

#include "testing/Bytes.h"
#include "testing/SeedWriter.h"

namespace {

using Bytes = std::vector<unsigned char>;

const Bytes kH264 = {0,    0,    0, 1,    0x67, 0x42, 0x00, 0x1E, 0xF4, 0x0A, 0x0F,
                     0xC8, 0x80, 0, 0,    0,    1,    0x68, 0xCE, 0x38, 0x80, 0,
                     0,    0,    1, 0x65, 0x88, 0x84, 0x00, 0x33, 0xFF};
const Bytes kH265 = {0,    0,    0,    1,    0x40, 0x01, 0x0C, 0x01, 0xFF, 0xFF, 0x01, 0x60,
                     0x00, 0x00, 0x03, 0x00, 0x90, 0x00, 0x00, 0x03, 0x00, 0x00, 0x03, 0x00,
                     0x5D, 0x95, 0x98, 0x09, 0,    0,    0,    1,    0x42, 0x01, 0x01, 0x01,
                     0x60, 0x00, 0x00, 0x03, 0x00, 0x90, 0x00, 0x00, 0x03, 0x00, 0x00, 0x03,
                     0x00, 0x5D, 0xA0, 0x02, 0x80, 0x80, 0x2D, 0x16, 0x59, 0x59, 0xA4, 0x93,
                     0x2B, 0x80, 0,    0,    0,    1,    0x26, 0x01, 0xAF, 0x1C, 0x40};

void record(Bytes& out, bool video, int type, const Bytes& frame) {
    out.push_back(static_cast<unsigned char>(video ? 81 : 80));
    out.push_back(static_cast<unsigned char>(type));
    orlextest::putBe16(out, static_cast<uint16_t>(frame.size()));
    out.insert(out.end(), frame.begin(), frame.end());
}

}  // namespace

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& seeds) {
        for (int kind = 0; kind < 3; ++kind) {
            for (int codec = 0; codec < 2; ++codec) {
                Bytes seed = {static_cast<unsigned char>(kind),
                              static_cast<unsigned char>(codec | 50),
                              static_cast<unsigned char>(kind + 1)};
                const Bytes& au = codec ? kH265 : kH264;
                record(seed, true, 0, au);
                record(seed, false, 0, Bytes(160, 0xD5));
                record(seed, true, 1, Bytes(au.end() - 8, au.end()));
                seeds.add(seed);
            }
        }
    });
}
