#include "wirecore/CMessageUtil.h"

#include <algorithm>
#include <cstring>

namespace ORLEX {
namespace Net {

CMessageUtil::CMessageUtil() = default;
CMessageUtil::~CMessageUtil() = default;

void CMessageUtil::addSupportMethod(const std::string& method) {
    m_methods.push_back(method);
}

void CMessageUtil::getSupportMethods(std::vector<std::string>& out) const {
    out.insert(out.end(), m_methods.begin(), m_methods.end());
}

bool CMessageUtil::isMethodSupport(const std::string& method) const {
    return std::find(m_methods.begin(), m_methods.end(), method) != m_methods.end();
}

void CMessageUtil::addProtocolVersion(const std::string& version) {
    m_versions.push_back(version);
}

void CMessageUtil::getAllVersion(std::vector<std::string>& out) const {
    out.insert(out.end(), m_versions.begin(), m_versions.end());
}

void CMessageUtil::reset() {
    m_methods.clear();
    m_versions.clear();
}

EP_TYPE CMessageUtil::parse(const CData& line) const {
    auto startsWith = [&line](const std::string& word) {
        return static_cast<size_t>(line.length()) >= word.size() &&
               memcmp(line.c_str(), word.data(), word.size()) == 0;
    };
    for (const std::string& m : m_methods) {
        if (startsWith(m)) {
            return EP_REQUEST;
        }
    }
    for (const std::string& v : m_versions) {
        if (startsWith(v)) {
            return EP_RESPONSE;
        }
    }
    return EP_UNKNOWN;
}

void CMessageUtil::enableHttpProtocol() {
    reset();
    for (const char* m : {"GET", "POST", "PUT", "DELETE", "CONNECT"}) {
        addSupportMethod(m);
    }
    addProtocolVersion("HTTP/1.1");
    addProtocolVersion("HTTP/1.0");
}

void CMessageUtil::enableRTSPProtocol() {
    reset();
    for (const char* m : {"ANNOUNCE", "OPTIONS", "DESCRIBE", "SETUP", "PLAY", "PAUSE", "TEARDOWN",
                          "RECORD", "GET_PARAMETER", "SET_PARAMETER", "MESSAGE"}) {
        addSupportMethod(m);
    }
    addProtocolVersion("RTSP/1.0");
}

void CMessageUtil::enableSIPProtocol() {
    reset();
    for (const char* m : {"INFO", "INVITE", "ACK", "CANCEL", "OPTIONS", "BYE", "REGISTER"}) {
        addSupportMethod(m);
    }
    addProtocolVersion("SIP/2.0");
}

}  // namespace Net
}  // namespace ORLEX
