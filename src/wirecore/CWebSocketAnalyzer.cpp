#include "wirecore/CWebSocketAnalyzer.h"

#include "wirecore/CWebSocketFrame.h"

#include <cstring>

namespace ORLEX {
namespace Net {

bool CWebSocketAnalyzer::findHeader(const char* data, unsigned len, unsigned& skip,
                                    unsigned& headerLen, unsigned& bodyLen) {
    skip = 0;
    if (data == nullptr) {
        return false;
    }
    if (len > 3 && (std::memcmp(data, "GET", 3) == 0 || std::memcmp(data, "HTTP", 4) == 0)) {
        for (unsigned k = 0; k + 4 <= len; ++k) {
            if (std::memcmp(data + k, "\r\n\r\n", 4) == 0) {
                headerLen = k + 4;
                bodyLen = 0;
                return true;
            }
        }
        return false;
    }
    const unsigned char* d = reinterpret_cast<const unsigned char*>(data);
    uint64_t payload = 0;
    unsigned header = 0;
    if (!CWebSocketFrame::lengthField(d, len, payload, header)) {
        return false;
    }
    if ((d[1] & 0x80) != 0) {
        header += 4;
    }
    if (len < header || payload + header > 0xFFFFFFFFull) {
        return false;
    }
    headerLen = header;
    bodyLen = static_cast<unsigned>(payload);
    return true;
}

}  // namespace Net
}  // namespace ORLEX
