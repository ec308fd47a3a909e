#include "wirecore/CSIPHeaders.h"

#include "bedrock/CClassInstanceStat.h"
#include "wirecore/CSIPMessage.h"

#include <cstring>
#include <sstream>

namespace ORLEX {
namespace SIP {

namespace {

const char* const kListHeaders[] = {"Via",
                                    "Accept",
                                    "AcceptEncoding",
                                    "Accept-Language",
                                    "Alert-Info",
                                    "Allow",
                                    "Authorization",
                                    "Call-Info",
                                    "Contact",
                                    "Content-Encoding",
                                    "Content-Language",
                                    "Error-Info",
                                    "In-Reply-To",
                                    "Proxy-Authenticate",
                                    "Proxy-Authorization",
                                    "Proxy-Require",
                                    "Record-Route",
                                    "Require",
                                    "Route",
                                    "Supported",
                                    "Unsupported",
                                    "Warning"};

// Byte-exact name comparison; the length test first keeps the table scans cheap.
bool sameName(const CData& name, const char* text) {
    const size_t n = std::strlen(text);
    return static_cast<size_t>(name.length()) == n && std::memcmp(name.c_str(), text, n) == 0;
}

// The rest of the reader's text.
CData rest(ORLEX::CStrReader& r) {
    CData out;
    r.read(out, -1);
    return out;
}

}  // namespace

// ---- CSIPHeader ----

CSIPHeader::CSIPHeader(const CData& name) : m_name(name) {
    ORLEX::CClassInstanceStat::instance()->classConstruct("CSIPHeader");
}

CSIPHeader::CSIPHeader(const CSIPHeader& o) : m_name(o.m_name), m_isList(o.m_isList) {
    ORLEX::CClassInstanceStat::instance()->classConstruct("CSIPHeader");
}

CSIPHeader::~CSIPHeader() {
    ORLEX::CClassInstanceStat::instance()->classDestruct("CSIPHeader");
}

CData CSIPHeader::toString() const {
    std::ostringstream os;
    encode(os);
    return CData(os.str());
}

std::ostream& CSIPHeader::encode(std::ostream& out) const {
    out << m_name << ":"
        << " ";
    encodeValue(out);
    return out << "\r\n";
}

CData CSIPHeader::valueString() const {
    std::ostringstream os;
    encodeValue(os);
    return CData(os.str());
}

// ---- CParameterHeader ----

std::ostream& CParameterHeader::encodeValue(std::ostream& out) const {
    if (!m_params.empty()) {
        out << ";";
        m_params.encode(out, ';');
    }
    return out;
}

CData CParameterHeader::getParam(const char* name) const {
    return CData(m_params.getProperty(name, ""));
}

int CParameterHeader::parseParams(const CData& text) {
    return m_params.fromString(text.c_str(), ';', false);
}

// ---- CAddressImp ----

int CAddressImp::parse(ORLEX::CStrReader& r) {
    const char first = r.currChar();
    CData uriText;
    if (first == '<') {
        m_form = 1;
        r.skip(1);
        r.read(uriText, ">", true);
        return m_uri.parse(uriText);
    }
    if (first == '"') {
        m_form = 1;
        r.skip(1);
        r.read(m_displayName, '"', true);
        r.match('<');
        r.skip(1);
        r.read(uriText, '>', true);
        m_uri.parse(uriText);
        return 0;
    }
    r.skip(' ');
    if (r.indexOf('<') >= 0) {
        m_form = 1;
        r.read(m_displayName, '<', false);
        m_displayName.removeSpaces();
        r.match('<');
        r.skip(1);
        r.read(uriText, '>', true);
        m_uri.parse(uriText);
        return 0;
    }
    m_form = 2;
    r.read(uriText, ';', false);
    m_uri.parse(uriText);
    return 0;
}

std::ostream& CAddressImp::encode(std::ostream& out) const {
    if (m_form == 1) {
        if (!m_displayName.empty()) {
            out << "\"" << m_displayName << "\" ";
        }
        out << "<";
        m_uri.encode(out);
        return out << ">";
    }
    return m_uri.encode(out);
}

// ---- CAddressHeader, CFrom, CTo ----

std::ostream& CAddressHeader::encodeValue(std::ostream& out) const {
    m_address.encode(out);
    return CParameterHeader::encodeValue(out);
}

int CAddressHeader::parseValue(const CData& text) {
    ORLEX::CStrReader r(text.c_str(), text.length());
    if (m_address.parse(r) == -1) {
        return -1;
    }
    if (r.indexOf(';') >= 0) {
        r.match(';');
        r.skip(1);
        return parseParams(rest(r));
    }
    return 0;
}

int CFrom::parseValue(const CData& text) {
    if (CAddressHeader::parseValue(text) == -1) {
        return -1;
    }
    m_tag = getParam("tag");
    return 0;
}

int CTo::parseValue(const CData& text) {
    if (CAddressHeader::parseValue(text) == -1) {
        return -1;
    }
    m_tag = getParam("tag");
    return 0;
}

// ---- CVia ----

std::ostream& CVia::encodeValue(std::ostream& out) const {
    out << m_protocol << " " << m_sentBy;
    return CParameterHeader::encodeValue(out);
}

int CVia::parseValue(const CData& text) {
    ORLEX::CStrReader r(text.c_str(), text.length());
    r.read(m_protocol, ' ', true);
    r.skip(' ');
    r.read(m_sentBy, ';', true);
    if (!r.eof()) {
        parseParams(rest(r));
        m_branch = getParam("branch");
    }
    return 0;
}

// ---- CCallID ----

std::ostream& CCallID::encodeValue(std::ostream& out) const {
    out << m_id;
    if (!m_host.empty()) {
        out << "@" << m_host;
    }
    return out;
}

int CCallID::parseValue(const CData& text) {
    m_id.erase();
    m_host.erase();
    const int at = text.find("@");
    if (at < 0 || at >= text.length()) {
        m_id = text;
    } else {
        m_id = text.substr(0, at);
        m_host = text.substr(at + 1, text.length() - at - 1);
    }
    return 0;
}

// ---- CSeq ----

std::ostream& CSeq::encodeValue(std::ostream& out) const {
    return out << m_number << " " << m_method;
}

int CSeq::parseValue(const CData& text) {
    ORLEX::CStrReader r(text.c_str(), text.length());
    m_number = r.readInt();
    r.skip(' ');
    const CData method = rest(r);
    const char* known = lookupMethod(method);
    m_method = (std::strcmp(known, "UNKNOWN") == 0) ? method : CData(known);
    return 0;
}

// ---- CContentLength, CMaxForwards ----

std::ostream& CContentLength::encodeValue(std::ostream& out) const {
    return out << m_length;
}

int CContentLength::parseValue(const CData& text) {
    ORLEX::CStrReader r(text.c_str(), text.length());
    m_length = r.readInt();
    return 0;
}

std::ostream& CMaxForwards::encodeValue(std::ostream& out) const {
    return out << m_hops;
}

int CMaxForwards::parseValue(const CData& text) {
    ORLEX::CStrReader r(text.c_str(), text.length());
    setHops(r.readInt());
    return 0;
}

int CMaxForwards::setHops(int hops) {
    if (hops < 0 || hops > 255) {
        return -1;
    }
    m_hops = hops;
    return 0;
}

// ---- CGenericHeader ----

std::ostream& CGenericHeader::encodeValue(std::ostream& out) const {
    return out << m_value;
}

int CGenericHeader::parseValue(const CData& text) {
    ORLEX::CStrReader r(text.c_str(), text.length());
    r.read(m_value, "<;\r\n", false);
    if (r.currChar() == '<') {
        r.read(m_value, ">\r\n", false);
        r.read(m_value, ";\r\n", false);
    }
    if (r.currChar() == ';') {
        r.skip(1);
        parseParams(rest(r));
    }
    return 0;
}

// ---- CSIPListHeader ----

CSIPListHeader::CSIPListHeader(const CData& name) : CSIPHeader(name) {
    m_isList = true;
}

CSIPListHeader::CSIPListHeader(const CSIPListHeader& o) : CSIPHeader(o) {
    for (const CSIPHeader* item : o.m_items) {
        m_items.push_back(item->clone());
    }
}

CSIPListHeader::~CSIPListHeader() {
    for (CSIPHeader* item : m_items) {
        delete item;
    }
}

std::ostream& CSIPListHeader::encodeValue(std::ostream& out) const {
    bool first = true;
    for (const CSIPHeader* item : m_items) {
        if (!first) {
            out << ",";
        }
        item->encodeValue(out);
        first = false;
    }
    return out;
}

std::vector<CData> CSIPListHeader::splitItems(const CData& text) {
    std::vector<CData> pieces;
    const char* p = text.c_str();
    const int n = text.length();
    int start = 0;
    bool quoted = false;
    int angle = 0;
    auto flush = [&](int end) {
        CData piece(p + start, end - start);
        // Trim spaces and tabs at both ends.
        int b = 0;
        int e = piece.length();
        while (b < e && (piece[b] == ' ' || piece[b] == '\t')) {
            ++b;
        }
        while (e > b && (piece[e - 1] == ' ' || piece[e - 1] == '\t')) {
            --e;
        }
        pieces.push_back(piece.substr(b, e - b));
    };
    for (int i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '\\' && quoted && i + 1 < n) {
            ++i;  // an escaped character inside quotes
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '<') {
            ++angle;
        } else if (!quoted && c == '>' && angle > 0) {
            --angle;
        } else if (!quoted && angle == 0 && c == ',') {
            flush(i);
            start = i + 1;
        }
    }
    if (start < n) {
        flush(n);
    }
    return pieces;
}

int CSIPListHeader::parseValue(const CData& text) {
    for (const CData& piece : splitItems(text)) {
        CSIPHeader* item = createHeader(m_name);
        if (item->parseValue(piece) != 0) {
            delete item;
            return -1;
        }
        add(item);
    }
    return 0;
}

void CSIPListHeader::add(CSIPHeader* item) {
    if (item != nullptr) {
        m_items.push_back(item);
    }
}

// ---- tables ----

bool isListHeader(const CData& name) {
    for (const char* n : kListHeaders) {
        if (sameName(name, n)) {
            return true;
        }
    }
    return false;
}

CSIPHeader* createHeader(const CData& name) {
    if (sameName(name, "Via")) {
        return new CVia();
    }
    if (sameName(name, "From")) {
        return new CFrom();
    }
    if (sameName(name, "To")) {
        return new CTo();
    }
    if (sameName(name, "Call-ID")) {
        return new CCallID();
    }
    if (sameName(name, "Max-Forwards")) {
        return new CMaxForwards();
    }
    if (sameName(name, "CSeq")) {
        return new CSeq();
    }
    if (sameName(name, "Content-Length")) {
        return new CContentLength();
    }
    return new CGenericHeader(name);
}

}  // namespace SIP
}  // namespace ORLEX
