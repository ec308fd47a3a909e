#pragma once

#include "wirecore/CMessageAnalyzer.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

// Framing of RTSP over TCP with interleaved binary data: '$', channel, a
// big-endian 16-bit length, then that many bytes; text messages (requests or
// "RTSP" responses) use the text framing. Anything else is skipped up to the
// next '$' that may begin a frame. Registered as "RTSP"; stateless.
class WIRECORE_API CRTSPInterleavedAnalyzer : public CMessageAnalyzer {
public:
    // '$' first (at least 4 bytes): true, skip 0, headerLen 4, bodyLen the
    // 16-bit length. Fewer than 15 bytes otherwise: false. A text message:
    // text framing. Other bytes: true with skip at the next '$' followed by a
    // byte whose signed value is below 10 and both lengths 0, or false with
    // skip len - 1 when there is none.
    bool findHeader(const char* data, unsigned len, unsigned& skip, unsigned& headerLen,
                    unsigned& bodyLen) override;
};

}  // namespace Net
}  // namespace ORLEX
