#include "wirecore/CSIPUri.h"

#include "bedrock/CStrReader.h"

#include <sstream>

namespace ORLEX {
namespace SIP {

CSIPUri::CSIPUri() : m_scheme("sip"), m_port(-1) {}

int CSIPUri::parse(const CData& text) {
    ORLEX::CStrReader r(text.c_str(), text.length());
    CData scheme;
    r.read(scheme, ":", true);
    scheme.lowercase();
    if (!(scheme == "sips" || scheme == "sip")) {
        return -1;
    }
    m_scheme = scheme;
    CData hostPort;
    r.read(hostPort, " @;?\r\n", false);
    if (r.currChar() == '@') {
        m_user = hostPort;
        r.skip(1);
        hostPort.erase();
        r.read(hostPort, " ;?\r\n", false);
    }
    ORLEX::CStrReader hp(hostPort.c_str(), hostPort.length());
    if (hp.currChar() == '[') {
        hp.read(m_host, ']', true);
        m_host += "]";
        hp.skip(':');
    } else {
        hp.read(m_host, ":", true);
    }
    const int port = hp.readInt();
    if (port != 0) {
        m_port = port;
    }
    while (r.currChar() == ';') {
        r.skip(1);
        CData pair;
        r.read(pair, " ;?\r\n", false);
        ORLEX::CStrReader pr(pair.c_str(), pair.length());
        CData name;
        CData value;
        pr.read(name, "=", true);
        pr.read(value, -1);
        m_params.setProperty(name, value);
    }
    if (r.currChar() == '?') {
        r.skip(1);
        CData query;
        r.read(query, "\r\n", false);
        m_headers.fromQueryString(query.c_str(), false);
    }
    return 0;
}

std::ostream& CSIPUri::encode(std::ostream& out) const {
    out << m_scheme << ":";
    if (!m_user.empty()) {
        out << m_user << "@";
    }
    out << m_host;
    if (m_port != -1) {
        out << ":" << m_port;
    }
    for (const auto& p : m_params.getPropertiesPairs()) {
        out << ";" << p.first;
        if (!p.second.empty()) {
            out << "=" << p.second;
        }
    }
    if (!m_headers.empty()) {
        out << "?";
        bool first = true;
        for (const auto& p : m_headers.getPropertiesPairs()) {
            out << (first ? "" : "&") << p.first << "=" << p.second;
            first = false;
        }
    }
    return out;
}

CData CSIPUri::toString() const {
    std::ostringstream os;
    encode(os);
    return CData(os.str());
}

}  // namespace SIP
}  // namespace ORLEX
