#include "wirecore/CSIPMessage.h"

#include "bedrock/CStrReader.h"

#include <cstring>
#include <sstream>
#include <strings.h>

namespace ORLEX {
namespace SIP {

namespace {

const char* const kMethods[] = {"UNKNOWN", "REGISTER", "INVITE",  "ACK", "CANCEL",
                                "OPTIONS", "BYE",      "MESSAGE", "INFO"};

}  // namespace

const char* lookupMethod(const CData& text) {
    for (int i = 1; i <= 8; ++i) {
        const size_t n = std::strlen(kMethods[i]);
        if (static_cast<size_t>(text.length()) >= n &&
            std::memcmp(text.c_str(), kMethods[i], n) == 0) {
            return kMethods[i];
        }
    }
    return kMethods[0];
}

bool isUnknownMethod(const CData& text) {
    return std::strncmp(text.c_str(), "UNKNOWN", 7) == 0;
}

bool isResponse(const char* text) {
    return text != nullptr && std::strncmp(text, "SIP/2.0", 7) == 0;
}

// ---- start lines ----

CData CSIPStartLine::toString() const {
    std::ostringstream os;
    encode(os);
    return CData(os.str());
}

int CRequestLine::parse(const CData& line) {
    ORLEX::CStrReader r(line.c_str(), line.length());
    CData token;
    r.read(token, " \r\n", true);
    m_method = lookupMethod(token);
    if (m_method == "UNKNOWN") {
        return -1;
    }
    CData uri;
    r.read(uri, " \r\n", true);
    if (m_uri.parse(uri) < 0) {
        return -1;
    }
    CData version;
    r.read(version, " \r\n", true);
    if (version.length() >= 7 && strncasecmp(version.c_str(), "SIP/2.0", 7) == 0) {
        m_version = "SIP/2.0";
        return 0;
    }
    m_version = "";
    return -1;
}

std::ostream& CRequestLine::encode(std::ostream& out) const {
    out << m_method << " ";
    m_uri.encode(out);
    return out << " " << m_version << "\r\n";
}

int CStatusLine::parse(const CData& line) {
    ORLEX::CStrReader r(line.c_str(), line.length());
    m_version.erase();
    r.read(m_version, ' ', true);
    m_statusCode = r.readInt();
    r.skip(' ');
    r.read(m_reason, "\r\n", false);
    return 0;
}

std::ostream& CStatusLine::encode(std::ostream& out) const {
    return out << m_version << " " << m_statusCode << " " << m_reason << "\r\n";
}

// ---- header list ----

CHeaderList::~CHeaderList() {
    for (CSIPHeader* h : m_headers) {
        delete h;
    }
}

CSIPHeader* CHeaderList::find(const CData& name) const {
    for (CSIPHeader* h : m_headers) {
        const CData& n = h->name();
        if (n.length() == name.length() &&
            std::memcmp(n.c_str(), name.c_str(), static_cast<size_t>(n.length())) == 0) {
            return h;
        }
    }
    return nullptr;
}

void CHeaderList::set(CSIPHeader* h) {
    if (h == nullptr) {
        return;
    }
    for (auto it = m_headers.begin(); it != m_headers.end(); ++it) {
        if ((*it)->name() == h->name()) {
            delete *it;
            m_headers.erase(it);
            break;
        }
    }
    m_headers.push_back(h);
}

CSIPHeader* CHeaderList::remove(const CData& name) {
    for (auto it = m_headers.begin(); it != m_headers.end(); ++it) {
        if ((*it)->name() == name) {
            CSIPHeader* h = *it;
            m_headers.erase(it);
            return h;
        }
    }
    return nullptr;
}

bool CHeaderList::replace(CSIPHeader* old, CSIPHeader* h) {
    for (auto& slot : m_headers) {
        if (slot == old) {
            delete old;
            slot = h;
            return true;
        }
    }
    return false;
}

std::ostream& CHeaderList::encode(std::ostream& out) const {
    for (const CSIPHeader* h : m_headers) {
        h->encode(out);
    }
    return out;
}

// ---- message ----

CSIPMessage::CSIPMessage()
    : m_cseq(new CSeq()),
      m_from(new CFrom()),
      m_to(new CTo()),
      m_callId(new CCallID()),
      m_maxForwards(new CMaxForwards()),
      m_via(new CSIPListHeader("Via")),
      m_contentLength(new CContentLength()) {
    m_headerList.set(m_via);
    m_headerList.set(m_to);
    m_headerList.set(m_from);
    m_headerList.set(m_maxForwards);
    m_headerList.set(m_callId);
    m_headerList.set(m_cseq);
    m_headerList.set(m_contentLength);
}

CSIPMessage::~CSIPMessage() = default;

int CSIPMessage::parse(const char* text, int length) {
    if (text == nullptr || length <= 0) {
        return 0;
    }
    int end = 0;
    while (end < length && text[end] != '\0') {
        ++end;
    }
    int pos = 0;
    while (pos < end &&
           (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' || text[pos] == '\n')) {
        ++pos;
    }
    bool first = true;
    while (pos < end) {
        int stop = pos;
        while (stop < end && text[stop] != '\r' && text[stop] != '\n') {
            ++stop;
        }
        CData line(text + pos, stop - pos);
        pos = stop;
        if (pos < end && text[pos] == '\r') {
            ++pos;
        }
        if (pos < end && text[pos] == '\n') {
            ++pos;
        }
        // The empty line ends the headers; a body follows and is not read
        // as header lines.
        if (line.empty() || line.find_first_not_of(" \t") < 0 ||
            line.find_first_not_of(" \t") >= line.length()) {
            return 0;
        }
        const int rc = first ? startLine().parse(line) : parseHeaderLine(line);
        first = false;
        if (rc < 0) {
            return -1;
        }
    }
    return 0;
}

void CSIPMessage::retarget(CSIPHeader* old, CSIPHeader* h) {
    if (old == m_cseq) {
        m_cseq = static_cast<CSeq*>(h);
    }
    if (old == m_from) {
        m_from = static_cast<CFrom*>(h);
    }
    if (old == m_to) {
        m_to = static_cast<CTo*>(h);
    }
    if (old == m_callId) {
        m_callId = static_cast<CCallID*>(h);
    }
    if (old == m_maxForwards) {
        m_maxForwards = static_cast<CMaxForwards*>(h);
    }
    if (old == m_contentLength) {
        m_contentLength = static_cast<CContentLength*>(h);
    }
}

int CSIPMessage::parseHeaderLine(const CData& line) {
    ORLEX::CStrReader r(line.c_str(), line.length());
    CData name;
    CData value;
    const int colon = ORLEX::CStrReader(line.c_str(), line.length()).indexOf(':');
    if (colon < 0) {
        name = line;
        name.removeSpaces();
    } else {
        r.read(name, ":", true);
        name.removeSpaces();
        r.skipLWS();
        r.read(value, -1);
    }
    CSIPHeader* existing = m_headerList.find(name);
    if (existing != nullptr && existing->isList()) {
        // Every value of a further line becomes an item of the list.
        return existing->parseValue(value) != 0 ? -1 : 0;
    }
    CSIPHeader* h = isListHeader(name) ? new CSIPListHeader(name) : createHeader(name);
    if (h->parseValue(value) != 0) {
        delete h;
        return -1;
    }
    if (existing != nullptr) {
        // A repeated single-valued header: the later line replaces the earlier
        // one in place (parsing it into the same object mixed the two).
        retarget(existing, h);
        m_headerList.replace(existing, h);
        return 0;
    }
    m_headerList.set(h);
    return 0;
}

std::ostream& CSIPMessage::encode(std::ostream& out) const {
    startLine().encode(out);
    m_headerList.encode(out);
    return out << "\r\n";
}

}  // namespace SIP
}  // namespace ORLEX
