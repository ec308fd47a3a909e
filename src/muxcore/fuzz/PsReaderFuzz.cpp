// Program stream input: pack and system headers, PSM, PES headers.

#include <cstddef>
#include <cstdint>

#include "muxcore/CPSStreamParser.h"

using namespace ORLEX::Media;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int len = static_cast<int>(size > 1 << 20 ? 1 << 20 : size);
    CPSStreamParser parser;
    parser.load(data, len);
    AV_PES_Pakcet pes;
    for (int i = 0; i < 100000; ++i) {
        if (parser.readPESPacket(pes) < 0) {
            break;
        }
        volatile unsigned sum = 0;
        for (int k = 0; k < pes.payload_length; ++k) {
            sum += pes.payload[k];  // the payload must lie inside the input
        }
    }
    AV_PES_Pakcet one;
    CPSStreamParser::readPESPacket(one, data, len);
    if (one.payload != nullptr) {
        volatile unsigned char last =
            one.payload_length > 0 ? one.payload[one.payload_length - 1] : 0;
        (void)last;
    }
    CPSStreamParser::findStartPrefix(data, len);
    return 0;
}
