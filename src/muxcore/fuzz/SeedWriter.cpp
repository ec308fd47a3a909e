// Writes the seed corpus of the muxcore fuzz targets into the folder given:
// a small transport stream made by our multiplexer (also with its PES headers
// split over two packets) and a program stream with every header kind.

#include <string>
#include <vector>

#include "bedrock/CDataBuffer.h"
#include "muxcore/CMux.h"
#include "testing/SeedWriter.h"
#include "testing/TsStreams.h"

using namespace ORLEX::Media;
using Bytes = std::vector<unsigned char>;

namespace {

class Collect : public CIMuxOwner {
public:
    void onMuxPacket(ORLEX::CDataBuffer* first) override {
        for (ORLEX::CDataBuffer* b = first; b != nullptr; b = b->next()) {
            out.insert(out.end(), b->rd_ptr(), b->wr_ptr());
        }
    }
    Bytes out;
};

void generate(orlextest::SeedWriter& seeds) {
    CMux mux;
    mux.init("MPEGTS");
    Collect c;
    mux.setOwner(&c);
    T_MediaInfo video{1, 1, 2};
    mux.addMedia(video);
    Bytes idr = {0, 0, 0, 1,    0x67, 0x42, 0x00, 0x1F, 0xE9, 0x02, 0x83, 0xF2, 0,
                 0, 0, 1, 0x68, 0xCE, 0x3C, 0x80, 0,    0,    1,    0x65, 0x88, 0x84};
    idr.resize(600, 0x5A);
    Bytes p = {0, 0, 1, 0x41, 0x9A, 0x02};
    p.resize(250, 0x33);
    for (int i = 0; i < 4; ++i) {
        T_MediaFrameInfo f;
        const Bytes& b = i == 0 ? idr : p;
        f.data = b.data();
        f.length = static_cast<int>(b.size());
        f.nal = i == 0 ? 5 : 1;
        f.encodeType = 2;
        f.stream = 1;
        f.pts = 3600u * i;
        mux.inputData(f);
    }
    seeds.write("ts-h264", c.out);
    seeds.write("ts-h264-split-pes", orlextest::splitPesHeaders(c.out, 0x100, 12));

    Bytes ps = {0,    0,    1,    0xBA, 0x44, 0,    4,    0,    4,    1,    0x01, 0x89, 0xC3, 0xF8,
                0,    0,    1,    0xBB, 0x00, 0x0C, 0x80, 0x01, 0x01, 0x04, 0xE1, 0xFF, 0xE0, 0xE0,
                0xE8, 0xC0, 0xC0, 0x20, 0,    0,    1,    0xBC, 0x00, 0x12, 0x81, 0xFF, 0x00, 0x00,
                0x00, 0x08, 0x1B, 0xE0, 0x00, 0x00, 0x90, 0xC0, 0x00, 0x00, 0x12, 0x34, 0x56, 0x78,
                0,    0,    1,    0xBE, 0x00, 0x02, 0xFF, 0xFF, 0,    0,    1,    0xE0, 0x00, 0x0E,
                0x80, 0x80, 0x05, 0x21, 0x00, 0x01, 0x00, 0x01, 0,    0,    0,    1,    0x09, 0xF0,
                0,    0,    1,    0xC0, 0x00, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xF1};
    seeds.write("ps-basic", ps);
}

}  // namespace

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, generate);
}
