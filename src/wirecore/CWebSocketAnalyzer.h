#pragma once

// Framing of WebSocket connections: the HTTP upgrade request (text up to the
// empty line) and, after it, one RFC 6455 frame per message. Stateless; one
// analyzer serves every connection of the WebSocket server.

#include "wirecore/CIMessageAnalyzer.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

class WIRECORE_API CWebSocketAnalyzer : public CIMessageAnalyzer {
public:
    CIMessageAnalyzer* newInstance() override { return this; }
    void release() override {}
    // skip 0. Data beginning "GET" or "HTTP" (more than 3 bytes): the header
    // up to CR LF CR LF, body 0. Otherwise a frame: header (with key) and
    // payload length once the header is present.
    bool findHeader(const char* data, unsigned len, unsigned& skip, unsigned& headerLen,
                    unsigned& bodyLen) override;
};

}  // namespace Net
}  // namespace ORLEX
