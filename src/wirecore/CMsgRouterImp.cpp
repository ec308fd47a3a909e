#include "wirecore/CMsgRouterImp.h"

#include <atomic>
#include <cstring>
#include <exception>

#include "bedrock/CJsonRPCRegister.h"
#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/CJsonRPCResponse.h"
#include "bedrock/Config.h"
#include "bedrock/CThreadMonitor.h"
#include "bedrock/Logging.h"
#include "bedrock/OSQueries.h"
#include "bedrock/Singleton.h"
#include "wirecore/CZMQClient.h"
#include "wirecore/CZMQJsonRPCRequest.h"
#include "wirecore/CZMQMessage.h"
#include "wirecore/CZMQServer.h"
#include "wirecore/ConsoleAccess.h"
#include "wirecore/SecretRedaction.h"
#include "wirecore/HTTPAuthUtil.h"

namespace ORLEX {
namespace Net {

namespace {

using Instance = ORLEX::Singleton<CMsgRouterImp>;

std::atomic<bool> g_debug{false};
// Held by visit and closeInstance: the console's look at the router and its
// removal never overlap.
std::mutex g_visitMutex;

bool isLoopbackText(const std::string& ip) {
    return ip.compare(0, 4, "127.") == 0 || ip == "::1" || ip.compare(0, 11, "::ffff:127.") == 0;
}

}  // namespace

CIMsgRouter* getMsgRouter() {
    return CMsgRouterImp::instance();
}

int enableMQMsgDebug(bool on) {
    g_debug = on;
    return 1;
}

bool isMQMsgDebugEnable() {
    return g_debug;
}

CMsgRouterImp* CMsgRouterImp::instance() {
    return Instance::instance();
}

void CMsgRouterImp::visit(const std::function<void(CMsgRouterImp*)>& fn) {
    std::lock_guard<std::mutex> lock(g_visitMutex);
    fn(Instance::existing());
}

void CMsgRouterImp::closeInstance() {
    std::lock_guard<std::mutex> lock(g_visitMutex);
    Instance::close();  // the destructor shuts the router down
}

CMsgRouterImp::CMsgRouterImp() : m_clock([] { return CSimpleTimer::nowt(); }) {
    m_timer.startTimer(1, 1, this);
}

CMsgRouterImp::~CMsgRouterImp() {
    shutdown();
}

int CMsgRouterImp::nextRequestId() {
    static std::mutex s_mutex;
    static int s_next = 0;
    std::lock_guard<std::mutex> lock(s_mutex);
    return ++s_next;
}

void CMsgRouterImp::setClock(std::function<int64_t()> clock) {
    std::lock_guard<std::mutex> lock(m_clockMutex);
    m_clock = std::move(clock);
}

int64_t CMsgRouterImp::now() {
    std::lock_guard<std::mutex> lock(m_clockMutex);
    return m_clock();
}

int CMsgRouterImp::startServer() {
    if (m_server != nullptr) {
        return 0;
    }
    m_server = new CZMQServer;
    m_server->setHandler(this);
    const int port = ORLEX::Config::getInt("mqsvr.port", 9998);
    const bool security = ORLEX::Config::getBool("mqsvr.security.enable", false);
    const std::string bind = ORLEX::Config::getString("mqsvr.bind", "127.0.0.1");
    const std::string address = "tcp://" + bind + ":" + std::to_string(port);
    g_debug = ORLEX::Config::getBool("debug.mqmsg", false);
    return m_server->start(address.c_str(), security);
}

void CMsgRouterImp::shutdown() {
    m_timer.stopTimer();
    if (m_server != nullptr) {
        m_server->stop();
        delete m_server;
        m_server = nullptr;
    }
    std::vector<CZMQClient*> clients;
    {
        std::lock_guard<std::mutex> lock(m_clientsMutex);
        clients.swap(m_clients);
    }
    // Clients would otherwise keep calling a deleted router.
    for (CZMQClient* c : clients) {
        c->stop();
        c->setHandler(nullptr);
        c->release(10);
    }
    std::list<Pending> pending;
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        pending.swap(m_pending);
    }
    for (Pending& p : pending) {
        if (p.type == 1 && p.context != nullptr) {
            p.context->onTimeout();
            p.context->release();
        }
    }
}

void CMsgRouterImp::onMessage(CZMQMessage& msg) {
    if (msg.type == CZMQMsgHeader::kRequest) {
        if (g_debug) {
            // A login carries the shared secret: never written to the log.
            const bool login = std::strstr(msg.body, "server_login") != nullptr;
            ORLEX_LOG_DEBUG("recv mq request: " << (login ? "server_login" : redactSecrets(std::string(msg.body, static_cast<size_t>(msg.bodyLength)))));
        }
        handleRequest(msg);
    } else if (msg.type == CZMQMsgHeader::kReply) {
        if (g_debug) {
            ORLEX_LOG_DEBUG("recv mq response: " << redactSecrets(std::string(msg.body, static_cast<size_t>(msg.bodyLength))));
        }
        Pending found{0, 0, 0, 0, nullptr};
        bool have = false;
        {
            std::lock_guard<std::mutex> lock(m_pendingMutex);
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
                if (it->id == msg.id) {
                    found = *it;
                    have = true;
                    m_pending.erase(it);
                    break;
                }
            }
        }
        if (have && found.type == 1 && found.context != nullptr) {
            ORLEX::CJsonRPCResponse response;
            response.parse(msg.body);
            found.context->onResponse(response);
            found.context->release();
        }
    }
}

bool CMsgRouterImp::consoleAllowed(const CZMQMessage& msg) {
    bool network = ORLEX::Config::getBool("mqsvr.console.remote", false);
    if (!network && msg.socket != nullptr && msg.socket->socketType() == ZMQ_ROUTER &&
        m_server != nullptr && m_server->imp()->security()) {
        network = true;  // CURVE peers hold the server's key
    }
    if (!network && !isLoopbackText(msg.peerAddress)) {
        return false;
    }
    bool loggedIn = false;
    {
        std::lock_guard<std::mutex> lock(m_loginMutex);
        loggedIn = m_login.loginTime != 0 && !msg.identity.empty() &&
                   m_login.routerId == msg.identity;
    }
    return consoleAllowedWithoutCredentials("mqsvr.console.local", loggedIn);
}

void CMsgRouterImp::handleRequest(CZMQMessage& msg) {
    CZMQJsonRPCRequest request(msg);
    const int parsed = request.parse(msg.body);
    ORLEX::CJsonRPCResponse response(request);
    if (parsed == -1) {
        response.writeError(ORLEX::CJsonRPCResponse::kParseError);
    } else {
        request.setRouterId(msg.identity);
        response.setRouterId(msg.identity);
        const CData& method = request.method();
        if (method == "server_login") {
            onLogin(request, response, msg);
        } else if (method == "server_heartbeat") {
            onHeartbeat(request, response, msg);
        } else if (method == "execmd" && !consoleAllowed(msg)) {
            response.writeError(ORLEX::CJsonRPCResponse::kMethodNotFound,
                                "remote console access is off");
        } else {
            ORLEX::CIJsonRPCHandler* handler = ORLEX::CJsonRPCRegister::getHandler(method.c_str());
            if (handler == nullptr) {
                response.writeError(ORLEX::CJsonRPCResponse::kMethodNotFound);
            } else {
                try {
                    handler->Handle(request, response);
                } catch (...) {
                    ORLEX_LOG_ERROR("MQ handle jsonrpc message exception,msg content:" << msg.body);
                    response.writeError(ORLEX::CJsonRPCResponse::kInternalError);
                }
            }
        }
    }
    if (!request.isAsnych()) {
        msg.reply(response.msgstr(), static_cast<int>(response.msglen()));
    }
}

void CMsgRouterImp::onLogin(ORLEX::CJsonRPCRequest& req, ORLEX::CJsonRPCResponse& resp,
                            const CZMQMessage& msg) {
    int cmsId = 0;
    if (req.getParamInt("cmsId", cmsId)) {
        // Without the shared secret any peer could take the login over.
        const std::string secret = ORLEX::Config::getString("mqsvr.login.secret", "");
        CData given;
        req.getParamString("secret", given);
        if (secret.empty() || !constantTimeEquals(secret, given.convertString())) {
            resp.writeError(kUnlogin, "login refused");
            return;
        }
        std::lock_guard<std::mutex> lock(m_loginMutex);
        m_login.serverId = CData(cmsId);
        m_login.routerId = msg.identity;
        m_login.loginTime = m_login.heartbeatTime = now();
    }
    ORLEX::CJsonWriter& w = resp.beginWrite();
    w.StartArray();
    const std::pair<const char*, std::pair<const char*, const char*>> ports[] = {
        {"http_port", {"web.port", "80"}},
        {"rtsp_port", {"rtsp.port", "554"}},
        {"rtmp_port", {"rtmp.port", "1935"}},
    };
    for (const auto& p : ports) {
        w.StartObject();
        w.Key("name");
        w.String(p.first);
        w.Key("value");
        w.String(ORLEX::Config::getString(p.second.first, p.second.second));
        w.EndObject();
    }
    w.EndArray();
    resp.endWrite();
}

void CMsgRouterImp::onHeartbeat(ORLEX::CJsonRPCRequest& req, ORLEX::CJsonRPCResponse& resp,
                                const CZMQMessage& msg) {
    int cmsId = 0;
    if (!req.getParamInt("cmsId", cmsId)) {
        resp.writeError(ORLEX::CJsonRPCResponse::kInvalidParams);
        return;
    }
    bool ok = false;
    {
        std::lock_guard<std::mutex> lock(m_loginMutex);
        // Only the logged-in peer keeps its login: a heartbeat from another
        // connection cannot redirect the server's requests to itself.
        if (m_login.loginTime != 0 && m_login.serverId == CData(cmsId) &&
            m_login.routerId == msg.identity) {
            m_login.heartbeatTime = now();
            ok = true;
        }
    }
    if (ok) {
        resp.writeSuccess();
    } else {
        resp.writeError(kUnlogin, "unlogin");
    }
}

CData CMsgRouterImp::serverId() {
    std::lock_guard<std::mutex> lock(m_loginMutex);
    return m_login.serverId;
}

bool CMsgRouterImp::isLogin(int seconds) {
    return isLogin(seconds, now());
}

bool CMsgRouterImp::isLogin(int seconds, int64_t t) {
    std::lock_guard<std::mutex> lock(m_loginMutex);
    if (m_login.loginTime == 0) {
        return false;
    }
    const int64_t ref = m_login.heartbeatTime != 0 ? m_login.heartbeatTime : m_login.loginTime;
    return t - ref < seconds;
}

int CMsgRouterImp::queueRequest(CZMQSocketBase* socket, const char* identity, const char* body,
                                int length, CIMsgResponseHandler* context, int timeout, int type) {
    if (body == nullptr) {
        return -1;
    }
    const int id = nextRequestId();
    if (context != nullptr) {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_pending.push_back(Pending{id, timeout, now(), type, context});
    }
    const int r = socket->send(id, body, length, CData(identity != nullptr ? identity : ""));
    if (r < 0) {
        if (context != nullptr) {
            std::lock_guard<std::mutex> lock(m_pendingMutex);
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
                if (it->id == id) {
                    m_pending.erase(it);
                    break;
                }
            }
        }
        return r;
    }
    return 0;
}

int CMsgRouterImp::sendByServer(const char* identity, const char* body, int length,
                                CIMsgResponseHandler* context, int timeout, int type) {
    if (m_server == nullptr) {
        return -1;
    }
    return queueRequest(m_server->imp(), identity, body, length, context, timeout, type);
}

int CMsgRouterImp::sendToServer(const char* body, int length, CIMsgResponseHandler* context,
                                int timeout, int type) {
    CData router;
    {
        std::lock_guard<std::mutex> lock(m_loginMutex);
        if (m_login.loginTime == 0) {
            ORLEX_OS::setLastError(kNoLogin);
            return -1;
        }
        router = m_login.routerId;
    }
    return sendByServer(router.c_str(), body, length, context, timeout, type);
}

int CMsgRouterImp::sendByClient(const char* endpoint, const char* body, int length,
                                CIMsgResponseHandler* context, int timeout, int type) {
    if (endpoint == nullptr) {
        return -1;
    }
    CZMQClient* client = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_clientsMutex);
        for (CZMQClient* c : m_clients) {
            if (c->endpoint() == endpoint) {
                client = c;
                break;
            }
        }
    }
    if (client == nullptr) {
        return -1;
    }
    return queueRequest(client, nullptr, body, length, context, timeout, type);
}

int CMsgRouterImp::addClient(const char* endpoint, int reconnect, const char* identity, void*) {
    if (endpoint == nullptr) {
        return -1;
    }
    std::lock_guard<std::mutex> lock(m_clientsMutex);
    for (CZMQClient* c : m_clients) {
        if (c->endpoint() == endpoint) {
            return 0;
        }
    }
    auto* client = new CZMQClient;
    client->setReconnectInterval(reconnect);
    client->setHandler(this);
    if (client->start(endpoint, identity) != 0) {
        delete client;
        return -1;
    }
    m_clients.push_back(client);
    return 0;
}

int CMsgRouterImp::removeClient(const char* endpoint) {
    if (endpoint == nullptr) {
        return -1;
    }
    CZMQClient* client = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_clientsMutex);
        for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
            if ((*it)->endpoint() == endpoint) {
                client = *it;
                m_clients.erase(it);
                break;
            }
        }
    }
    if (client == nullptr) {
        return -1;
    }
    client->stop();
    client->release(10);
    return 0;
}

int CMsgRouterImp::addLoginListener(CIMsgRouterLoginListener* listener) {
    std::lock_guard<std::mutex> lock(m_listenersMutex);
    for (auto* l : m_listeners) {
        if (l == listener) {
            return -1;
        }
    }
    m_listeners.push_back(listener);
    return 0;
}

int CMsgRouterImp::removeLoginListener(CIMsgRouterLoginListener* listener) {
    std::lock_guard<std::mutex> lock(m_listenersMutex);
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        if (*it == listener) {
            m_listeners.erase(it);
            return 0;
        }
    }
    return -1;
}

size_t CMsgRouterImp::pendingCount() {
    std::lock_guard<std::mutex> lock(m_pendingMutex);
    return m_pending.size();
}

int CMsgRouterImp::handle_timeout(const ACE_Time_Value&, const void*) {
    ORLEX::CThreadMonitor::onHeardBeat("msg router timer", 60);
    onTick(now());
    return 0;
}

void CMsgRouterImp::onTick(int64_t t) {
    std::lock_guard<std::mutex> tick(m_tickMutex);
    std::list<Pending> expired;
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            if (t - it->sendTime >= it->timeout) {
                expired.push_back(*it);
                it = m_pending.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Pending& p : expired) {
        if (p.type == 1 && p.context != nullptr) {
            p.context->onTimeout();
            p.context->release();
        }
    }
    const bool state = isLogin(120, t);
    if (state == m_lastLoginState) {
        return;
    }
    std::vector<CIMsgRouterLoginListener*> listeners;
    {
        std::lock_guard<std::mutex> lock(m_listenersMutex);
        listeners = m_listeners;
    }
    if (listeners.empty()) {
        return;
    }
    const CData id = serverId();
    for (auto* l : listeners) {
        if (state) {
            l->onLogin(id.c_str());
        } else {
            l->onLogout(id.c_str());
        }
    }
    m_lastLoginState = state;
}

void CMsgRouterImp::toStream(std::ostream& out) {
    Login login;
    {
        std::lock_guard<std::mutex> lock(m_loginMutex);
        login = m_login;
    }
    out << "ZVT Login information:"
        << "\nZVT server ID : " << login.serverId.c_str()
        << "\nrouterID : " << login.routerId.c_str() << "\nlogin time : "
        << (login.loginTime == 0 ? std::string() : CSimpleTimer::toString(login.loginTime))
        << "\nheartbeat time : "
        << (login.heartbeatTime == 0 ? std::string() : CSimpleTimer::toString(login.heartbeatTime));
    std::lock_guard<std::mutex> lock(m_pendingMutex);
    out << "\nwait response msg count :" << m_pending.size();
    std::lock_guard<std::mutex> lock2(m_clientsMutex);
    out << "\nzmq client count : " << m_clients.size();
}

}  // namespace Net
}  // namespace ORLEX
