#include "wirecore/CUDPJsonRPCServer.h"

#include "bedrock/CJsonRPCDispatcher.h"
#include "bedrock/CJsonRPCResponse.h"
#include "bedrock/Config.h"
#include "bedrock/Logging.h"
#include "wirecore/CNetAddr.h"
#include "wirecore/ConsoleAccess.h"
#include "wirecore/SecretRedaction.h"
#include "wirecore/CUDPSockBase.h"

#include <Poco/StringTokenizer.h>

#include <cstring>
#include <sstream>
#include <string>

namespace ORLEX {
namespace Net {

namespace {

std::string addrText(const ACE_INET_Addr& a) {
    CNetAddr n;
    n.FromINetAddr(a);
    return n.ToString();
}

bool sameHost(const ACE_INET_Addr& a, const ACE_INET_Addr& b) {
    ACE_INET_Addr x(a);
    ACE_INET_Addr y(b);
    x.set_port_number(0);
    y.set_port_number(0);
    return x == y;
}

}  // namespace

CUDPJsonRPCServer::CUDPJsonRPCServer() : m_socket(nullptr), m_rules(new PeerRules) {}

CUDPJsonRPCServer::CUDPJsonRPCServer(const CUDPJsonRPCServer& other)
    : CIUDPSocketOwner(), m_socket(other.m_socket), m_rules(other.m_rules) {}

CUDPJsonRPCServer& CUDPJsonRPCServer::operator=(const CUDPJsonRPCServer& other) {
    m_socket = other.m_socket;
    m_rules = other.m_rules;
    return *this;
}

CUDPJsonRPCServer::~CUDPJsonRPCServer() = default;

void CUDPJsonRPCServer::setReceiveBuffer(CIUDPSocket* socket, int bytes) {
    if (bytes <= 0) {
        return;
    }
    // A burst of requests waits in the socket until a loop thread reads it.
    socket->SetRecvBufSize(bytes);
    int granted = 0;
    int length = sizeof(granted);
    // Linux reports twice the usable size it granted (bookkeeping included).
    if (socket->GetOption(SOL_SOCKET, SO_RCVBUF, &granted, &length) == 0 && granted / 2 < bytes) {
        ORLEX_LOG_WARNING("UDPJsonRPCService receive buffer: asked for "
                          << bytes << " bytes, the system gave " << granted / 2
                          << " (net.core.rmem_max limits it)");
    }
}

int CUDPJsonRPCServer::start(int port, const char* ip) {
    if (ip == nullptr) {
        return -1;
    }
    ACE_INET_Addr addr(static_cast<u_short>(port), ip, AF_UNSPEC);
    auto rules = std::make_shared<PeerRules>();
    rules->loopbackBound = addr.is_loopback();
    Poco::StringTokenizer list(
        ORLEX::Config::getString("jsonrpc.udp.allow", ""), ",",
        Poco::StringTokenizer::TOK_TRIM | Poco::StringTokenizer::TOK_IGNORE_EMPTY);
    for (const std::string& host : list) {
        ACE_INET_Addr a;
        if (a.set(static_cast<u_short>(0), host.c_str(), 1, AF_UNSPEC) == 0) {
            rules->allowed.push_back(a);
        }
    }
    m_rules = rules;
    CIUDPSocket* sock = GetUDPSocketFactory()->CreateUDPSocket(this, addr, 1, 0);
    std::ostringstream text;
    text << ip << ":" << port;
    if (sock == nullptr) {
        ORLEX_LOG_ERROR("UDPJsonRPCService start udp service failed on addr:" << text.str());
        return -1;
    }
    m_socket = sock;
    sock->DisableConnReset();
    sock->SetMaxPacketSize(ORLEX::Config::getInt("jsonrpc.udp.maxmsgsize", 4096));
    setReceiveBuffer(sock, ORLEX::Config::getInt("jsonrpc.udp.rcvbuf", DEFAULT_RECEIVE_BUFFER));
    ORLEX_LOG_INFO("UDPJsonRPCService start success on port:"
                   << ip << ":" << CUDPSockBase::boundPort(sock));
    return 0;
}

void CUDPJsonRPCServer::stop() {
    if (m_socket != nullptr) {
        m_socket->SetOwner(nullptr);
        m_socket->Close();
        m_socket = nullptr;
    }
}

bool CUDPJsonRPCServer::consoleAllowed(const ACE_INET_Addr& from) {
    return from.is_loopback() &&
           consoleAllowedWithoutCredentials("jsonrpc.udp.console.local", false);
}

bool CUDPJsonRPCServer::acceptsPeer(const ACE_INET_Addr& from) const {
    std::shared_ptr<PeerRules> rules = m_rules;
    if (rules->loopbackBound || from.is_loopback()) {
        return true;
    }
    for (const ACE_INET_Addr& a : rules->allowed) {
        if (sameHost(a, from)) {
            return true;
        }
    }
    return false;
}

void CUDPJsonRPCServer::OnReceive(const char* buffer, unsigned int length,
                                  const ACE_INET_Addr& from, int offset) {
    if (!acceptsPeer(from)) {
        ORLEX_LOG_DEBUG("CUDPJsonRPCService drop msg from " << addrText(from));
        return;
    }
    const std::string text(buffer + offset, length);
    const std::string sender = addrText(from);
    ORLEX_LOG_DEBUG("CUDPJsonRPCService receive msg from " << sender << " msg:\n"
                                                            << redactSecrets(text));
    CUDPJsonRPCRequest request(m_socket, from);
    ORLEX::CJsonRPCResponse response;
    int result = 0;
    bool refusedConsole = false;
    if (!consoleAllowed(from)) {
        ORLEX::CJsonRPCRequest probe;
        refusedConsole =
            probe.parse(text.c_str()) == 0 && std::strcmp(probe.method().c_str(), "execmd") == 0;
    }
    if (refusedConsole) {
        // The console runs commands: a peer it is refused to gets "method not found".
        result = ORLEX::CJsonRPCDispatcher::dispatchTo(nullptr, request, text.c_str(), response);
    } else {
        result = ORLEX::CJsonRPCDispatcher::dispatch(request, text.c_str(), response);
    }
    if (result == ORLEX::CJsonRPCDispatcher::kDeferred || m_socket == nullptr) {
        return;
    }
    m_socket->SendTo(response.msgstr(), static_cast<int>(response.msglen()), from);
    ORLEX_LOG_DEBUG("CUDPJsonRPCService send response to "
                    << sender << " msg:\n"
                    << redactSecrets(std::string(response.msgstr(), response.msglen())));
}

void CUDPJsonRPCServer::OnClose(int) {}

// ---- CUDPJsonRPCRequest ----

CUDPJsonRPCRequest::CUDPJsonRPCRequest(CIUDPSocket* socket, const ACE_INET_Addr& sender)
    : m_socket(socket), m_sender(sender) {}

CUDPJsonRPCRequest::~CUDPJsonRPCRequest() = default;

bool CUDPJsonRPCRequest::isAsnych() {
    return m_deferred;
}

ORLEX::CIJsonRPCAsynchContext* CUDPJsonRPCRequest::startAsynch() {
    if (m_deferred) {
        return nullptr;
    }
    CUDPMsgContext* ctx = new CUDPMsgContext(m_socket, m_sender);
    ctx->setReqJsonrpcId(id());
    ctx->setMethod(method());
    m_deferred = true;
    return ctx;
}

// ---- CUDPMsgContext ----

CUDPMsgContext::CUDPMsgContext(CIUDPSocket* socket, const ACE_INET_Addr& sender)
    : m_socket(socket), m_ref(dynamic_cast<CUDPSockBase*>(socket)), m_sender(sender) {
    if (m_ref != nullptr) {
        m_ref->addRef();
    }
}

CUDPMsgContext::~CUDPMsgContext() {
    if (m_ref != nullptr) {
        m_ref->releaseRef();
    }
}

int CUDPMsgContext::sendResponse(ORLEX::CJsonRPCResponse& response) {
    if (m_socket == nullptr) {
        return -1;
    }
    ORLEX_LOG_DEBUG("CUDPMsgContext send asynch response to "
                    << addrText(m_sender) << " msg: \n"
                    << redactSecrets(std::string(response.msgstr(), response.msglen())));
    return m_socket->SendTo(response.msgstr(), static_cast<int>(response.msglen()), m_sender);
}

}  // namespace Net
}  // namespace ORLEX
