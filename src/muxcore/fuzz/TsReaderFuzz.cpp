// Transport stream input: the demultiplexer (PAT, PMT, PES reassembly, NAL
// split), the adaptation field reader, and the NAL helpers on what comes out.

#include <cstddef>
#include <cstdint>

#include "muxcore/CDemux.h"
#include "muxcore/CH264ParserHelper.h"
#include "muxcore/CHevcParserHelper.h"
#include "muxcore/CTSAdaptationField.h"
#include "muxcore/CTSStreamParser.h"

using namespace ORLEX::Media;

namespace {

class Owner : public CIFrameOwner {
public:
    void onMediaFrame(T_MediaFrameInfo& f) override {
        volatile unsigned sum = 0;
        for (int i = 0; i < f.length; ++i) {
            sum += f.data[i];  // every byte handed out must be readable
        }
        if (f.encodeType == 2) {
            T_H264PicParserType pic;
            CH264ParserHelper::ParseNalBlock(f.data, f.length, pic);
            CH264ParserHelper::ParseFrameNum(f.data, f.length, pic.log2_max_frame_num_minus4);
        } else if (f.length > 6) {
            T_SPSInfo info;
            CHevcParserHelper::hevc_parse_sps(f.data + 6, f.length - 6, info);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int len = static_cast<int>(size > 1 << 20 ? 1 << 20 : size);
    CTSStreamParser parser;
    parser.load(data, len);
    T_TSPack pack;
    for (int i = 0; i < 20000; ++i) {
        pack = T_TSPack();
        int r = parser.readTSPack(pack);
        if (r == -1 && !parser.eof()) {
            continue;
        }
        if (r != 0) {
            break;
        }
        CTSAdaptationField af;
        af.parse(pack);
        T_TS_PAT pat;
        CTSStreamParser::parseTSPAT(pack, pat);
        T_TS_PMT pmt;
        CTSStreamParser::parseTSPMT(pack, pmt);
    }

    Owner owner;
    CDemux demux;
    demux.init("MPEGTS", &owner);
    demux.setNoVclNalCache(size % 2 == 0);
    demux.setFilterNoVclNal(size % 3 == 0);
    // Pieces of any size (the first byte picks it): packets cut across calls.
    demux.setProgram(size % 5 == 0 ? 2 : 0);
    const int piece = len > 0 ? 1 + data[0] * 7 : 1;
    for (int at = 0; at < len; at += piece) {
        demux.inputData(data + at, piece < len - at ? piece : len - at);
    }
    demux.flush();
    return 0;
}
