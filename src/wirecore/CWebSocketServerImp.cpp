#include "wirecore/CWebSocketServerImp.h"

#include "bedrock/CBase64Util.h"
#include "bedrock/CCmdController.h"
#include "bedrock/Config.h"
#include "bedrock/Logging.h"
#include "bedrock/Singleton.h"
#include "wirecore/CIConnection.h"
#include "wirecore/CMessageHeader.h"
#include "wirecore/CSimpleTimer.h"
#include "wirecore/CTCPManager.h"
#include "wirecore/CTCPOption.h"
#include "wirecore/CTCPServer.h"
#include "wirecore/CWebSocketRTSPProxy.h"
#include "wirecore/CWebSocketSessionImp.h"
#include "wirecore/CWirecoreManager.h"

#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/Exception.h>
#include <Poco/SHA1Engine.h>
#include <Poco/String.h>
#include <Poco/StringTokenizer.h>
#include <Poco/Timestamp.h>
#include <Poco/URI.h>

namespace ORLEX {
namespace Net {

namespace {

const char* const kGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

const char* standardReason(int code) {
    switch (code) {
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        default:
            return "";
    }
}

struct Registration {
    Registration() {
        ModuleParticipant p;
        // Never made by the tick: a server nobody started has nothing to time out, and a
        // tick during exit must not build one (its constructor reaches the console).
        p.onTimer = [](int64_t now) {
            if (CWebSocketServerImp* server = ORLEX::Singleton<CWebSocketServerImp>::existing()) {
                server->checkTimeout(now);
            }
        };
        registerModuleParticipant(MODULE_WEBSOCKET_SERVER, p);
    }
} g_registration;

}  // namespace

CWebSocketServer* getWebSocketServer() {
    return CWebSocketServerImp::instance();
}

CWebSocketServerImp* CWebSocketServerImp::instance() {
    return ORLEX::Singleton<CWebSocketServerImp>::instance();
}

CWebSocketServerImp::CWebSocketServerImp() {
    // Lives as long as the process, like the server.
    static CWebSocketCmdTarget target;
    ORLEX::CCmdController::Instance().addTarget(&target);
}

int CWebSocketServerImp::start(int port, std::string ip) {
    m_listenAddr = CNetAddr(ip.c_str(), static_cast<unsigned>(port));
    CTCPOption option;
    option.checkHeartBeat(true);
    option.heartbeatTimeout(300);
    if (GetTCPManager()->Listen(m_listenAddr, this, &m_analyzer, &option) < 0) {
        ORLEX_LOG_ERROR("WebSocket Service start failed on:" << m_listenAddr.ToString());
        return -1;
    }
    CTCPServer* server = CTCPManager::instance()->findServer(m_listenAddr);
    ORLEX_LOG_INFO("WebSocket Service start success on:"
                   << ip << ":" << (server != nullptr ? server->boundPort() : port));
    return 0;
}

int CWebSocketServerImp::registerHandlerFactory(CIWebSocketHandlerFactory* factory) {
    if (factory == nullptr) {
        return -1;
    }
    std::lock_guard<std::mutex> lock(m_factoryMutex);
    for (CIWebSocketHandlerFactory* f : m_factories) {
        if (f->path() == factory->path()) {
            ORLEX_LOG_ERROR("register websocket handler Factory failed,existed:"
                            << factory->path().convertString());
            return -1;
        }
    }
    m_factories.push_back(factory);
    return 0;
}

int CWebSocketServerImp::OnCmdCome(const char* data, int len, const _SockInfo& info) {
    CWebSocketSessionImp* session =
        info.connection != nullptr ? static_cast<CWebSocketSessionImp*>(info.connection->userData())
                                   : nullptr;
    if (session != nullptr) {
        session->onFrame(data, len);
    } else {
        doHandShake(data, len, info);
    }
    return 0;
}

int CWebSocketServerImp::OnClose(const _SockInfo& info) {
    ORLEX_LOG_DEBUG("on web socket connection close ,tcp handle=" << info.tcpHandle);
    CWebSocketSessionImp* session = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_tableMutex);
        auto it = m_sessions.find(info.tcpHandle);
        if (it != m_sessions.end()) {
            session = it->second;
            m_sessions.erase(it);
        }
    }
    if (session == nullptr) {
        ORLEX_LOG_ERROR(
            "CWebSocketServerImp onClose not found ws sesson for tcp handle:" << info.tcpHandle);
        return 0;
    }
    if (info.connection != nullptr) {
        info.connection->setUserData(nullptr);
    }
    session->detach();
    session->release(10);
    return 0;
}

CWebSocketSessionImp* CWebSocketServerImp::findSession(uint64_t handle) {
    std::lock_guard<std::mutex> lock(m_tableMutex);
    auto it = m_sessions.find(handle);
    return it != m_sessions.end() ? it->second : nullptr;
}

size_t CWebSocketServerImp::sessionCount() {
    std::lock_guard<std::mutex> lock(m_tableMutex);
    return m_sessions.size();
}

CData CWebSocketServerImp::computeAccept(const char* key) {
    if (key == nullptr) {
        return CData("");
    }
    try {
        Poco::SHA1Engine sha;
        sha.update(std::string(key) + kGuid);
        const Poco::DigestEngine::Digest& d = sha.digest();
        return ORLEX::CBase64Util::encode(reinterpret_cast<const char*>(d.data()),
                                          static_cast<int>(d.size()));
    } catch (const Poco::Exception& e) {
        ORLEX_LOG_ERROR("computeAccept exception : " << e.displayText() << " wskey=" << key);
        return CData("");
    }
}

bool CWebSocketServerImp::originAllowed(const CData& origin) {
    const std::string list = ORLEX::Config::getString("websocket.origins", "");
    Poco::StringTokenizer allowed(
        list, ",", Poco::StringTokenizer::TOK_TRIM | Poco::StringTokenizer::TOK_IGNORE_EMPTY);
    if (allowed.count() == 0) {
        return true;
    }
    for (const std::string& a : allowed) {
        if (Poco::icompare(a, origin.convertString()) == 0) {
            return true;
        }
    }
    return false;
}

void CWebSocketServerImp::sendHttpResponse(const _SockInfo& info, int code, const char* reason) {
    if (info.connection == nullptr) {
        return;
    }
    CMessageHeader reply;
    reply.enableProtocol("HTTP");
    reply.SetResponseLine("HTTP/1.1", code,
                          (reason != nullptr && *reason != 0) ? reason : standardReason(code));
    reply.SetFieldValue("Date", Poco::DateTimeFormatter::format(Poco::Timestamp(),
                                                                Poco::DateTimeFormat::HTTP_FORMAT)
                                    .c_str());
    reply.SetFieldValue("Server", "ORLEX MediaServer");
    reply.SetFieldValue("Content-Length", "0");
    const CData text = reply.Encode();
    info.connection->send(text.c_str(), text.length(), 1);
}

int CWebSocketServerImp::doHandShake(const char* data, int len, const _SockInfo& info) {
    CMessageHeader request;
    request.enableProtocol("HTTP");
    const std::string handle = std::to_string(info.tcpHandle);
    if (len <= 0 || request.Decode(data, static_cast<unsigned>(len)) < 0) {
        sendHttpResponse(info, 400, nullptr);
        ORLEX_LOG_ERROR(
            "websocket doHandShake parse error,msg: from tcphandle="
            << handle << " " << info.remoteAddr.ToString() << "\n"
            << std::string(data != nullptr ? data : "", len > 0 ? static_cast<size_t>(len) : 0));
        if (info.connection != nullptr) {
            info.connection->close();
        }
        return 0;
    }
    if (!(request.method() == "GET")) {
        sendHttpResponse(info, 405, nullptr);
        ORLEX_LOG_ERROR("websocket doHandShake error method error(not GET) is "
                        << request.method().convertString());
        return 0;
    }
    const CData target = request.GetURI();
    if (findSession(info.tcpHandle) != nullptr) {
        ORLEX_LOG_ERROR(
            "web socket session exist,tcp handle=" << handle << " uri=" << target.convertString());
        sendHttpResponse(info, 400, nullptr);
        if (info.connection != nullptr) {
            info.connection->close();
        }
        return -1;
    }
    const CData connectionValue = request.GetFieldValue("Connection");
    bool upgrade = false;
    Poco::StringTokenizer tokens(connectionValue.convertString(), ",",
                                 Poco::StringTokenizer::TOK_TRIM);
    for (const std::string& t : tokens) {
        if (Poco::toLower(t) == "upgrade") {
            upgrade = true;
            break;
        }
    }
    if (!upgrade || !request.HasHeader("Sec-WebSocket-Key")) {
        sendHttpResponse(info, 400, nullptr);
        ORLEX_LOG_ERROR("websocket doHandShake connection unknow,Connection is "
                        << connectionValue.convertString());
        if (info.connection != nullptr) {
            info.connection->close();
        }
        return -1;
    }
    const std::string upgradeValue = request.GetFieldValue("Upgrade").convertString();
    if (Poco::toLower(upgradeValue) != "websocket") {
        ORLEX_LOG_ERROR("websocket doHandShake Upgrade unknow,Upgrade is " << upgradeValue);
        sendHttpResponse(info, 404, nullptr);
        return -1;
    }
    const CData version = request.GetFieldValue("Sec-WebSocket-Version");
    if (!(version == "13")) {
        ORLEX_LOG_ERROR("websocket doHandShake verion unsupported,version is "
                        << version.convertString());
        sendHttpResponse(info, 426, "Upgrade Required");
        return -1;
    }
    // A browser page of another site must not open sessions (when configured).
    if (request.HasHeader("Origin") && !originAllowed(request.GetFieldValue("Origin"))) {
        ORLEX_LOG_ERROR("websocket doHandShake origin refused,Origin is "
                        << request.GetFieldValue("Origin").convertString());
        sendHttpResponse(info, 403, nullptr);
        if (info.connection != nullptr) {
            info.connection->close();
        }
        return -1;
    }
    std::string path;
    try {
        path = Poco::URI(target.convertString()).getPath();
    } catch (const Poco::Exception& e) {
        ORLEX_LOG_ERROR("web socket doHandShake uri parse failed,uri"
                        << target.convertString() << " exception:" << e.displayText());
    }
    CIWebSocketHandlerFactory* factory = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_factoryMutex);
        for (CIWebSocketHandlerFactory* f : m_factories) {
            if (f->path() == path.c_str()) {
                factory = f;
                break;
            }
        }
    }
    if (factory == nullptr) {
        sendHttpResponse(info, 404, "Not Found");
        ORLEX_LOG_ERROR("web socket doHandShake error,handler not found for " << path);
        return -1;
    }
    CWebSocketSessionImp* session = new CWebSocketSessionImp();
    session->setEndpoint(CData(path));
    session->uri() = target;
    session->attach(info.tcpHandle, info.connection, info.remoteAddr, info.localAddr);
    session->version() = version;
    const CData subprotocol = request.GetFieldValue("Sec-WebSocket-Protocol");
    session->subprotocol() = subprotocol;
    CIWebSocketHandler* handler = factory->createHandler();
    session->setHandler(handler);
    if (handler != nullptr) {
        handler->onOpen(session);
    }
    {
        std::lock_guard<std::mutex> lock(m_tableMutex);
        m_sessions[info.tcpHandle] = session;
    }
    if (info.connection != nullptr) {
        info.connection->setUserData(session);
    }
    CMessageHeader reply;
    reply.enableProtocol("HTTP");
    reply.SetResponseLine("HTTP/1.1", 101, "Switching Protocols");
    reply.SetFieldValue("Sec-WebSocket-Accept",
                        computeAccept(request.GetFieldValue("Sec-WebSocket-Key").c_str()).c_str());
    if (!subprotocol.empty()) {
        // RFC 6455 4.2.2: the server selects one of the offered protocols;
        // clients fail a reply that names a list. The first one is chosen.
        Poco::StringTokenizer offered(
            subprotocol.convertString(), ",",
            Poco::StringTokenizer::TOK_TRIM | Poco::StringTokenizer::TOK_IGNORE_EMPTY);
        if (offered.count() > 0) {
            reply.SetFieldValue("Sec-WebSocket-Protocol", offered[0].c_str());
        }
    }
    reply.SetFieldValue("Upgrade", "websocket");
    reply.SetFieldValue("Connection", "Upgrade");
    const CData text = reply.Encode();
    if (info.connection != nullptr) {
        info.connection->send(text.c_str(), text.length(), 1);
    }
    ORLEX_LOG_DEBUG("WebSocket handshake success for : " << path);
    return 0;
}

void CWebSocketServerImp::checkTimeout(int64_t now) {
    std::vector<CWebSocketSessionImp*> sessions;
    {
        std::lock_guard<std::mutex> lock(m_tableMutex);
        for (auto& e : m_sessions) {
            sessions.push_back(e.second);
        }
    }
    // Sessions leave the table 10 s before they are deleted, so these stay valid.
    for (CWebSocketSessionImp* s : sessions) {
        s->checkHeartbeat(now);
    }
    CWebSocketRTSPProxy::instance()->checkTimeout(now);
}

void CWebSocketServerImp::toStream(std::ostream& os) {
    std::lock_guard<std::mutex> lock(m_tableMutex);
    os << "\nweb socket session count : " << m_sessions.size()
       << "\nindex  sid(tcphandle) clienaddr create_time  endpoint ";
    int i = 1;
    for (auto& e : m_sessions) {
        os << "\n"
           << i++ << "      " << e.first << "      " << e.second->sockAddr().clientAddr.ToString()
           << " " << CSimpleTimer::toString(e.second->createTime()) << "  " << e.second->endpoint();
    }
}

void CWebSocketCmdTarget::onCommand(CCmd& cmd) {
    if (!(cmd.name() == "showws")) {
        return;
    }
    CWebSocketServerImp* server = CWebSocketServerImp::instance();
    if (cmd.hasOpt("id")) {
        const long long id = cmd.getOpt("id").convertInt64();
        CWebSocketSessionImp* s = server->findSession(static_cast<uint64_t>(id));
        if (s == nullptr) {
            cmd.stream() << "web socket session not found for : " << id;
        } else {
            s->toStream(cmd.stream());
        }
        return;
    }
    server->toStream(cmd.stream());
}

}  // namespace Net
}  // namespace ORLEX
