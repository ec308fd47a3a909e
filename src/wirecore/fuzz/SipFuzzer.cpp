// SIP datagrams through the message model as request and as response, the
// encoder on what parsed, and the list splitter and the log redaction on the
// raw text.
#include "wirecore/CSIPMessage.h"
#include "wirecore/CSIPServer.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

using namespace ORLEX::SIP;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        CSIPRequest request;
        request.parse(text.c_str(), static_cast<int>(text.size()));
        std::ostringstream os;
        request.encode(os);
        for (const CSIPHeader* h : request.headers().headers()) {
            delete h->clone();
        }
    }
    {
        CSIPResponse response;
        response.parse(text.c_str(), static_cast<int>(text.size()));
        std::ostringstream os;
        response.encode(os);
    }
    CSIPListHeader::splitItems(CData(text.c_str(), static_cast<int>(text.size())));
    CSIPServer::redactForLog(text);
    return 0;
}
