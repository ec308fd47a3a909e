// Writes the seed corpus of one session fuzzer (the one named at build time)
// into the folder given. The first byte of each seed picks the chunk size.

#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "testing/SeedWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes header(uint8_t mark, size_t extlen, uint8_t byte8 = 0, uint8_t byte10 = 0) {
    Bytes h(32, 0);
    h[0] = mark;
    ORLEX::Bytes::storeLE32(h.data() + 4, static_cast<uint32_t>(extlen));
    h[8] = byte8;
    h[10] = byte10;
    return h;
}

void add(Bytes& out, const Bytes& part) {
    out.insert(out.end(), part.begin(), part.end());
}

}  // namespace

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& seeds) {
        for (uint8_t piece : {0, 6, 31, 63}) {
            Bytes s{piece};
#if defined(SESSION_FUZZ_SNAP)
            add(s, header('B', 0));
            add(s, header('B', 40, 0));
            add(s, Bytes(40, 0x11));
            add(s, header('B', 20, 1));
            add(s, Bytes(20, 0x22));
            add(s, header(0x0B, 0));
#elif defined(SESSION_FUZZ_MEDIA)
            Bytes frame{0, 0, 1, 0xFC, 8, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
            Bytes key(16, 0);
            key[2] = 1, key[3] = 0xFD, key[12] = 4;
            add(key, Bytes{9, 9, 9, 9});
            add(s, header(0xBC, key.size(), 0, 1));
            add(s, key);
            add(s, header(0xBC, frame.size(), 0, 2));
            add(s, frame);
#elif defined(SESSION_FUZZ_TALK)
            Bytes frame{0, 0, 1, 0xA0, 14, 2, 8, 0, 0, 0, 0, 0};
            add(frame, Bytes(8, 0xD5));
            add(s, header(0x1D, frame.size()));
            add(s, frame);
#endif
            seeds.add(s);
        }
    });
}
