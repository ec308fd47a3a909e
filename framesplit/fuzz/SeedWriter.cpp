// Writes a small seed corpus for the framesplit fuzzer: one short stream of
// each accepted format, prefixed by the byte that picks the piece sizes.

#include <string>

#include "../tests/FrameGen.h"
#include "testing/SeedWriter.h"

using namespace fstest;

namespace {

void write(orlextest::SeedWriter& seeds, const std::string& name, uint8_t mode, const Bytes& s) {
    Bytes seed{mode};
    append(seed, s);
    seeds.write(name, seed);
}

template <typename Enc>
Bytes sample(Enc enc) {
    Bytes s;
    append(s, enc(make(Frame::Key, 120, 1, 1)));
    append(s, enc(make(Frame::Audio, 64, 2, 0)));
    append(s, enc(make(Frame::P, 60, 3, 2)));
    append(s, enc(make(Frame::P, 40, 4, 4)));
    return s;
}

Bytes avi() {
    Bytes b{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' ', 'a', 'v', 'i', 'h', 56, 0, 0, 0};
    put32(b, 40000);
    b.resize(b.size() + 28, 0);
    put32(b, 352);
    put32(b, 288);
    b.resize(b.size() + 16, 0);
    Bytes tail{'a', 'u', 'd', 's', 's', 't', 'r', 'f', 18, 0, 0, 0, 7, 0, 1, 0};
    append(b, tail);
    put32(b, 8000);
    put32(b, 8000);
    put16(b, 1);
    put16(b, 8);
    put16(b, 0);
    Bytes movi{'L', 'I', 'S', 'T', 0, 0, 0, 0, 'm', 'o', 'v', 'i'};
    append(b, movi);
    Bytes v{'0', '0', 'd', 'c', 13, 0, 0, 0, 0, 0, 0, 1, 0x67, 1, 2, 3, 4, 5, 6, 7, 8, 0};
    Bytes a{'0', '1', 'w', 'b', 6, 0, 0, 0, 1, 2, 3, 4, 5, 6};
    append(b, v);
    append(b, a);
    append(b, v);
    Bytes idx{'i', 'd', 'x', '1', 16, 0, 0, 0, '0', '0', 'd', 'c',
              16,  0,   0,   0,   4,  0, 0, 0, 13,  0,   0,   0};
    append(b, idx);
    return b;
}

Bytes ps() {
    Bytes b{0,    0,    1,    0xBA, 0x44, 0,    4,    0,    4,    1,    0,    0,    3,    0xF8,
            0,    0,    1,    0xBB, 0,    6,    0x80, 0,    1,    0x04, 0xE1, 0xFF, 0,    0,
            1,    0xE0, 0,    40,   0x80, 0x80, 5,    0x21, 0,    1,    0,    1,    0,    0,
            1,    0x20, 0x00, 0xC4, 0x88, 0x80, 0x0F, 0x50, 0xB0, 0x42, 0x41, 0x41, 0x83, 0,
            0,    1,    0xB3, 0x6A, 0x2C, 0x40, 0,    0,    1,    0xB6, 0x10, 0x60, 0x91, 0x82,
            0x3D, 0xB7, 0,    0,    1,    0xBA, 0x44, 0,    4,    0,    4,    1,    0,    0,
            3,    0xF8, 0,    0,    1,    0xC0, 0,    11,   0x80, 0x80, 0,    1,    2,    3,
            4,    5,    6,    7,    8,    0,    0,    1,    0xBA};
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& seeds) {
        write(seeds, "device", 0, sample(deviceFrame));
        write(seeds, "device-small-pieces", 1, sample(deviceFrame));
        write(seeds, "xm", 2, sample(xmFrame));
        write(seeds, "dhav", 0, sample([](const Frame& f) { return dhavFrame(f); }));
        Frame t;
        t.kind = Frame::Text;
        t.payload = {'h', 'i'};
        write(seeds, "dhav-text", 1, dhavFrame(t));
        write(seeds, "svac", 2, sample([](const Frame& f) { return svacFrame(f, {4, 2}); }));
        write(seeds, "avi", 3, avi());
        write(seeds, "ps", 0, ps());
        write(seeds, "ps-small", 1, ps());
    });
}
