// Byte streams cut into WebSocket messages by the analyzer, each message
// decoded by the frame codec (with a small and the default buffer), and a
// check that analyzer and codec agree on a frame's size.
#include "wirecore/CWebSocketAnalyzer.h"
#include "wirecore/CWebSocketFrame.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace ORLEX::Net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CWebSocketAnalyzer analyzer;
    CWebSocketFrame small;
    small.setBufferSize(64);
    CWebSocketFrame frame;
    const char* p = reinterpret_cast<const char*>(data);
    size_t left = size;
    for (int guard = 0; guard < 1000 && left > 0; ++guard) {
        unsigned skip = 0, header = 0, body = 0;
        if (!analyzer.findHeader(p, static_cast<unsigned>(left), skip, header, body)) {
            break;
        }
        const size_t whole = static_cast<size_t>(header) + body;
        if (whole == 0 || whole > left) {
            break;  // the transport waits for more bytes
        }
        const bool text = left > 3 && (p[0] == 'G' || p[0] == 'H');
        frame.reset();
        const int rc = frame.decode(p, static_cast<int>(whole));
        small.reset();
        small.decode(p, static_cast<int>(whole));
        if (!text && rc == 0 && frame.payloadLength() != body) {
            abort();  // analyzer and codec disagree
        }
        p += whole;
        left -= whole;
    }
    char header[20];
    CWebSocketFrame::encodeHeader(header, static_cast<int>(size % 21), static_cast<int>(size & 15),
                                  size * 977, (size & 1) != 0, (size & 2) != 0);
    return 0;
}
