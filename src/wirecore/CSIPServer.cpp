#include "wirecore/CSIPServer.h"

#include "bedrock/Logging.h"
#include "bedrock/Singleton.h"
#include "wirecore/CSIPMessage.h"

#include <strings.h>

#include <mutex>

namespace ORLEX {
namespace SIP {

namespace {

using Instance = ORLEX::Singleton<CSIPServer>;

bool isSecretHeader(const std::string& line) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    std::string name = line.substr(0, colon);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) {
        name.pop_back();
    }
    size_t b = name.find_first_not_of(" \t");
    name = b == std::string::npos ? "" : name.substr(b);
    return strcasecmp(name.c_str(), "Authorization") == 0 ||
           strcasecmp(name.c_str(), "Proxy-Authorization") == 0;
}

}  // namespace

CSIPServerImp::~CSIPServerImp() = default;

int CSIPServerImp::start(int port, const std::string& ip) {
    if (m_socket != nullptr) {
        return 1;
    }
    ACE_INET_Addr addr(static_cast<u_short>(port), ip.c_str(), AF_UNSPEC);
    m_socket = ORLEX::Net::GetUDPSocketFactory()->CreateUDPSocket(this, addr, 0, 0);
    return m_socket != nullptr ? 0 : -1;
}

int CSIPServerImp::stop() {
    if (m_socket != nullptr) {
        m_socket->SetOwner(nullptr);
        m_socket->Close();
        m_socket = nullptr;
    }
    return 0;
}

void CSIPServerImp::OnReceive(const char* buffer, unsigned int length, const ACE_INET_Addr&,
                              int offset) {
    const std::string text(buffer + offset, length);
    ORLEX_LOG_DEBUG(CSIPServer::redactForLog(text));
    if (isResponse(text.c_str())) {
        CSIPResponse response;
        response.parse(text.c_str(), static_cast<int>(text.size()));
        return;
    }
    CSIPRequest request;
    if (request.parse(text.c_str(), static_cast<int>(text.size())) == -1) {
        ORLEX_LOG_DEBUG("invalid or unrecognizable sip message");
    }
}

void CSIPServerImp::OnClose(int) {}

CSIPServer::CSIPServer() : m_imp(new CSIPServerImp()) {}

CSIPServer::~CSIPServer() {
    m_imp->stop();
}

int CSIPServer::start(int port, const std::string& ip) {
    return m_imp->start(port, ip);
}

int CSIPServer::stop() {
    return m_imp->stop();
}

CSIPServer* CSIPServer::instance() {
    return Instance::instance();
}

void CSIPServer::closeSingleton() {
    Instance::close();
}

std::string CSIPServer::redactForLog(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(pos, end - pos);
        if (isSecretHeader(line)) {
            out += line.substr(0, line.find(':') + 1) + " <hidden>";
        } else {
            out += line;
        }
        size_t next = end;
        while (next < text.size() && (text[next] == '\r' || text[next] == '\n')) {
            out += text[next];
            ++next;
            if (text[next - 1] == '\n') {
                break;
            }
        }
        pos = next;
    }
    return out;
}

}  // namespace SIP
}  // namespace ORLEX
