#pragma once

// SIP message model (namespace ORLEX::SIP): a SIP or SIPS URI.
// "scheme:[user@]host[:port][;name=value...][?name=value&...]"; an IPv6
// host keeps its brackets. One thread at a time.

#include "bedrock/CData.h"
#include "bedrock/CProperties.h"
#include "wirecore/WirecoreExport.h"

#include <ostream>

namespace ORLEX {
namespace SIP {

class WIRECORE_API CSIPUri {
public:
    CSIPUri();
    CSIPUri(const CSIPUri& o) = default;
    CSIPUri& operator=(const CSIPUri& o) = default;
    ~CSIPUri() = default;

    // Parses the URI text: 0, or -1 for a scheme other than sip / sips.
    int parse(const CData& text);
    // scheme ":" [user "@"] host [":" port] {";" name ["=" value]} ["?" n=v&...]
    std::ostream& encode(std::ostream& out) const;
    CData toString() const;

    CData m_scheme;
    CData m_user;
    CData m_host;
    int m_port;
    ORLEX::CProperties m_params;
    ORLEX::CProperties m_headers;
};

}  // namespace SIP
}  // namespace ORLEX
