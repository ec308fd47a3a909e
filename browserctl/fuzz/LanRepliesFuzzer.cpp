// The replies of the LAN device search on arbitrary bytes: the 160-byte
// broadcast reply, the HDS reply and the WS-Discovery ProbeMatches with its
// XAddrs. Every text field of a record comes out NUL-terminated inside it,
// and an XAddrs port stays a port.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "browserctl/dialogs/LanSearchRecords.h"

namespace {

void Check(const lansearch::SearchRecord& r) {
    const auto terminated = [](const char* field, size_t size) {
        return std::memchr(field, '\0', size) != nullptr;
    };
    if (!terminated(r.address, sizeof r.address) || !terminated(r.mask, sizeof r.mask) ||
        !terminated(r.gateway, sizeof r.gateway) || !terminated(r.mac, sizeof r.mac) ||
        !terminated(r.deviceId, sizeof r.deviceId) || !terminated(r.name, sizeof r.name) ||
        !terminated(r.servicePath, sizeof r.servicePath)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    lansearch::SearchRecord r{};
    if (lansearch::ParseBroadcastReply(data, size, &r)) {
        Check(r);
    }
    if (lansearch::ParseHdsReply(text, lansearch::kHdsClientId, &r)) {
        Check(r);
    }
    for (bool requireUuid : {true, false}) {
        if (lansearch::ParseWsdReply(text, requireUuid, lansearch::kProbeUuid, &r)) {
            Check(r);
        }
    }
    lansearch::ServiceAddress a;
    if (lansearch::ExtractXAddrs(text, &a) && (a.port < 0 || a.port > 99999 || a.host.empty())) {
        std::abort();
    }
    return 0;
}
