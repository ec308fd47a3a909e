#include "wirecore/CMessageHeader.h"

#include <strings.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ORLEX {
namespace Net {

namespace {

// Case-blind prefix match: the first strlen(name) characters of text equal
// name ignoring ASCII case (an empty name matches everything).
bool prefixNoCase(const CData& text, const char* name) {
    size_t n = strlen(name);
    return static_cast<size_t>(text.length()) >= n && strncasecmp(text.c_str(), name, n) == 0;
}

std::string trimSpaces(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) {
        return std::string();
    }
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

CData toData(const std::string& s) {
    return CData(s.data(), static_cast<int>(s.size()));
}

std::string toString(const CData& d) {
    return std::string(d.c_str(), static_cast<size_t>(d.length()));
}

// Leading spaces, optional minus, decimal digits; 0 when not a number or
// outside int.
int parseInt(const CData& value) {
    const char* p = value.c_str();
    while (*p == ' ') {
        ++p;
    }
    bool negative = (*p == '-');
    if (negative) {
        ++p;
    }
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) {
            return 0;
        }
    }
    v = negative ? -v : v;
    return (v < INT_MIN || v > INT_MAX) ? 0 : static_cast<int>(v);
}

}  // namespace

CMessageHeader::CMessageHeader() = default;
CMessageHeader::~CMessageHeader() = default;

bool CMessageHeader::enableProtocol(const CData& name) {
    if (name == "SIP") {
        m_util.enableSIPProtocol();
        m_sip = true;
    } else if (name == "HTTP") {
        m_util.enableHttpProtocol();
        m_sip = false;
    } else if (name == "RTSP") {
        m_util.enableRTSPProtocol();
        m_sip = false;
    } else {
        return false;
    }
    return true;
}

int CMessageHeader::Decode(const char* data, unsigned len) {
    if (data == nullptr) {
        return -1;
    }
    m_fields.clear();
    size_t pos = 0;
    int lineNo = 0;
    for (;;) {
        const void* lfp = memchr(data + pos, '\n', len - pos);
        if (lfp == nullptr) {
            Clear();
            return -1;
        }
        size_t lf = static_cast<const char*>(lfp) - data;
        size_t end = (lf > pos && data[lf - 1] == '\r') ? lf - 1 : lf;
        std::string text(data + pos, end - pos);
        pos = lf + 1;
        if (text.empty()) {
            // The bytes really consumed (a bare line feed counts one byte), so
            // the body always starts at data + result.
            return static_cast<int>(pos);
        }
        CData line = toData(trimSpaces(text));
        if (ParseLine(line, ++lineNo) == -1) {
            Clear();
            return -1;
        }
    }
}

int CMessageHeader::ParseLine(CData& line, int lineNo) {
    std::string text = toString(line);
    if (lineNo == 1) {
        m_type = m_util.parse(line);
        if (m_type == EP_UNKNOWN) {
            return -1;
        }
        m_startLine = line;
        size_t p1 = text.find(' ');
        if (p1 == std::string::npos) {
            return -1;
        }
        size_t p2 = text.find(' ', p1 + 1);
        if (p2 != std::string::npos) {
            m_secondWord = toData(text.substr(p1 + 1, p2 - p1 - 1));
        }
        m_firstWord = toData(text.substr(0, p1));
        return 0;
    }
    size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return -1;
    }
    CData name = toData(text.substr(0, colon));
    CData value = toData(trimSpaces(text.substr(colon + 1)));
    if (m_fields.size() >= static_cast<size_t>(MAX_FIELDS)) {
        return 0;
    }
    if (prefixNoCase(name, "WWW-Authenticate")) {
        auto it = findField("WWW-Authenticate");
        if (it != m_fields.end()) {
            // Prefer a Digest challenge over any other.
            if (strncmp(value.c_str(), "Digest", 6) == 0) {
                m_fields[it->first] = value;
            }
            return 0;
        }
    }
    m_fields[name] = value;
    return 0;
}

int CMessageHeader::Clear() {
    m_startLine.erase();
    m_firstWord.erase();
    m_fields.clear();
    return 0;
}

CData CMessageHeader::Encode() const {
    CData out(1024, true);
    out += m_startLine;
    out += "\r\n";
    for (const auto& f : m_fields) {
        out += f.first;
        out += ": ";
        out += f.second;
        out += "\r\n";
    }
    out += "\r\n";
    return out;
}

void CMessageHeader::Write(std::ostream& os) const {
    for (const auto& f : m_fields) {
        os << f.first << ": " << f.second << "\r\n";
    }
}

int CMessageHeader::SetMethod(const char* method) {
    m_firstWord = method;
    return 0;
}

void CMessageHeader::SetURI(const char* uri) {
    m_secondWord = uri;
}

CData CMessageHeader::GetMethod() const {
    if (m_type == EP_REQUEST) {
        return m_firstWord;
    }
    std::string cseq = toString(GetFieldValue("CSeq"));
    size_t sp = cseq.find(' ');
    return toData(sp == std::string::npos ? cseq : cseq.substr(sp + 1));
}

int CMessageHeader::GetStateCode() const {
    std::string line = toString(m_startLine);
    size_t p1 = line.find(' ');
    if (p1 == std::string::npos) {
        return -1;
    }
    size_t p2 = line.find(' ', p1 + 1);
    if (p2 == std::string::npos) {
        return -1;
    }
    return toData(line.substr(p1 + 1, p2 - p1 - 1)).convertInt();
}

const char* CMessageHeader::GetReason() const {
    const char* p = m_startLine.c_str();
    const char* end = p + m_startLine.length();
    while (p < end && *p != ' ') {
        ++p;
    }
    while (p < end && *p == ' ') {
        ++p;
    }
    while (p < end && *p != ' ') {
        ++p;
    }
    while (p < end && *p == ' ') {
        ++p;
    }
    return p;
}

int CMessageHeader::SetRequestLine(const CData& uri, const CData& method, const CData& version) {
    m_firstWord = method;
    m_secondWord = uri;
    m_startLine = method + " " + uri + " " + version;
    return 0;
}

int CMessageHeader::SetResponseLine(const CData& version, int code, const char* reason) {
    if (reason == nullptr) {
        return 0;
    }
    m_startLine = version + " " + CData(code) + " " + reason;
    return 0;
}

CMessageHeader::FieldMap::const_iterator CMessageHeader::findField(const char* name) const {
    if (name == nullptr) {
        return m_fields.end();
    }
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it) {
        if (prefixNoCase(it->first, name)) {
            return it;
        }
    }
    return m_fields.end();
}

CData CMessageHeader::GetFieldValue(const char* name) const {
    auto it = findField(name);
    return it == m_fields.end() ? CData() : it->second;
}

int CMessageHeader::setExact(const char* name, const CData& value) {
    m_fields[CData(name)] = value;
    return 0;
}

int CMessageHeader::SetFieldValue(const char* name, const char* value) {
    if (name == nullptr) {
        return -1;
    }
    return setExact(name, toData(trimSpaces(value != nullptr ? value : "")));
}

bool CMessageHeader::HasHeader(const char* name) const {
    return findField(name) != m_fields.end();
}

int CMessageHeader::DeleteField(const char* name) {
    auto it = findField(name);
    if (it == m_fields.end()) {
        return -1;
    }
    m_fields.erase(it);
    return 0;
}

int CMessageHeader::GetHeaderNames(std::list<CData>& names) const {
    for (const auto& f : m_fields) {
        names.push_back(f.first);
    }
    return static_cast<int>(m_fields.size());
}

int CMessageHeader::AddParam(const CData& fieldName, const char* key, const char* value) {
    if (key == nullptr || value == nullptr || m_fields.find(fieldName) == m_fields.end()) {
        return -1;
    }
    CData updated = GetFieldValue(fieldName.c_str()) + ";" + key + "=" + value;
    m_fields[fieldName] = updated;
    return 0;
}

CData CMessageHeader::GetParam(const CData& fieldName, const char* key) const {
    if (key == nullptr || m_fields.find(fieldName) == m_fields.end()) {
        return CData();
    }
    std::string value = toString(GetFieldValue(fieldName.c_str()));
    size_t semi = value.find(';');
    if (semi == std::string::npos) {
        return CData();
    }
    size_t k = value.find(key, semi);
    if (k == std::string::npos) {
        return CData();
    }
    size_t eq = value.find('=', k);
    if (eq == std::string::npos) {
        return CData();
    }
    size_t stop = value.find(';', eq + 1);
    return toData(
        value.substr(eq + 1, stop == std::string::npos ? std::string::npos : stop - eq - 1));
}

int CMessageHeader::SetCallID(const char* text) {
    return text == nullptr ? -1 : setExact("Call-ID", CData(text));
}

int CMessageHeader::SetContact(const char* text) {
    return text == nullptr ? -1 : setExact("Contact", CData(text));
}

int CMessageHeader::SetContentType(const char* text) {
    return text == nullptr ? -1 : setExact("Content-Type", CData(text));
}

int CMessageHeader::SetFrom(const char* text) {
    return text == nullptr ? -1 : setExact("From", CData(text));
}

int CMessageHeader::SetTo(const char* text) {
    return text == nullptr ? -1 : setExact("To", CData(text));
}

int CMessageHeader::SetVia(const char* text) {
    return text == nullptr ? -1 : setExact("Via", CData(text));
}

int CMessageHeader::SetContentLength(int n) {
    return setExact("Content-Length", CData(n));
}

int CMessageHeader::SetMaxForwards(int n) {
    return setExact("Max-Forwards", CData(n));
}

int CMessageHeader::SetCSeq(int n) {
    CData value(n);
    if (m_sip && m_util.isMethodSupport(toString(m_firstWord))) {
        value += " ";
        value += m_firstWord;
    }
    return setExact("CSeq", value);
}

int CMessageHeader::SetRoute(const CData& route) {
    return SetFieldValue("Route", route.c_str());
}

CData CMessageHeader::GetContentType() const {
    return GetFieldValue("Content-Type");
}

CData CMessageHeader::GetFrom() const {
    return GetFieldValue("From");
}

CData CMessageHeader::GetCallID() const {
    return GetFieldValue("Call-ID");
}

CData CMessageHeader::GetContact() const {
    return GetFieldValue("Contact");
}

CData CMessageHeader::GetRoute() const {
    return GetFieldValue("Route");
}

CData CMessageHeader::GetTo() const {
    std::string to = toString(GetFieldValue("To"));
    return toData(to.substr(0, to.find(';')));
}

int CMessageHeader::intField(const char* name) const {
    auto it = findField(name);
    return it == m_fields.end() ? 0 : parseInt(it->second);
}

int CMessageHeader::GetContentLength() const {
    return intField("Content-Length");
}

int CMessageHeader::GetCSeq() const {
    return intField("CSeq");
}

int CMessageHeader::GetMaxForwards() const {
    return intField("Max-Forwards");
}

int CMessageHeader::AddVia(const char* text) {
    if (text == nullptr) {
        return -1;
    }
    auto it = m_fields.find(CData("Via"));
    if (it == m_fields.end()) {
        return setExact("Via", CData(text));
    }
    it->second = CData(text) + "," + it->second;
    return 0;
}

CData CMessageHeader::GetVia() const {
    std::string via = toString(GetFieldValue("Via"));
    return toData(via.substr(0, via.find(',')));
}

CData CMessageHeader::RemoveVia() {
    std::string via = toString(GetFieldValue("Via"));
    size_t comma = via.find(',');
    if (comma == std::string::npos) {
        return CData();
    }
    setExact("Via", toData(via.substr(comma + 1)));
    return toData(via.substr(0, comma));
}

int CMessageHeader::RemoveVia(const CData&) {
    return 0;
}

}  // namespace Net
}  // namespace ORLEX
