#include "browserctl/host/CHostServer.h"

#include <chrono>
#include <thread>

#include "bedrock/Logging.h"
#include "browserctl/host/CHostBridge.h"
#include "platform/mfc/WindowSystem.h"
#include "wirecore/CConnectionManager.h"
#include "wirecore/CSimpleTimer.h"
#include "wirecore/CWebSocketServerImp.h"
#include "wirecore/CWirecoreManager.h"

using ORLEX::Net::CWebSocketSession;

class CHostServer::Handler : public ORLEX::Net::CIWebSocketHandler {
public:
    explicit Handler(CHostServer& server) : m_server(server) {}

    void onOpen(CWebSocketSession* session) override {
        m_session = session;
        session->setMaxBufferSize(kMaxMessage);
        m_authorised = m_server.Authorise(session->uri().convertString());
        if (m_authorised) {
            m_server.Add(session);
        } else {
            ORLEX_LOG_WARNING("host: a connection without the token was refused");
        }
    }
    void onClose() override {
        if (m_authorised) {
            m_server.Remove(m_session);
        }
        m_session = nullptr;
    }
    void onError() override {}
    void onText(const char* data, int len) override {
        if (m_session == nullptr) {
            return;
        }
        if (!m_authorised) {
            m_session->sendText(CData(
                CHostBridge::ErrorText(CHostBridge::kNotAuthorised, "not authorised").c_str()));
            m_session->close();
            return;
        }
        const std::string request(data, static_cast<size_t>(len));
        const std::string answer = m_server.Serve(request);
        if (!answer.empty()) {
            m_session->sendText(answer.data(), static_cast<int>(answer.size()), 1);
        }
    }
    void onBinary(const char*, int) override {}
    void release() override { delete this; }

private:
    CHostServer& m_server;
    CWebSocketSession* m_session = nullptr;
    bool m_authorised = false;
};

CHostServer::CHostServer(CHostBridge* bridge) : m_bridge(bridge) {}

void CHostServer::SetBridge(CHostBridge* bridge) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_bridge = bridge;
}

bool CHostServer::Authorise(const std::string& target) {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bridge != nullptr && m_bridge->Authorise(target);
}

std::string CHostServer::Serve(const std::string& request) {
    std::string answer;
    mfc::RunOnUiThread([&] {
        // The UI thread is the only one that changes the bridge's owner.
        CHostBridge* bridge = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            bridge = m_bridge;
        }
        answer = bridge ? bridge->Handle(request)
                        : CHostBridge::ErrorText(CHostBridge::kNotAuthorised, "no control");
        return LRESULT{0};
    });
    return answer;
}

CHostServer::~CHostServer() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_sessions.clear();
}

void CHostServer::StopTransport() {
    ORLEX::Net::CConnectionManager::instance()->closeAll();
    // The closed connections leave the table on the ticks after their close.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int64_t later = ORLEX::Net::CSimpleTimer::nowt() + 100000;
    for (int i = 0; i < 3; ++i) {
        ORLEX::Net::CConnectionManager::instance()->onTimer(later + i * 100);
    }
    wirecore_cleanup();
}

int CHostServer::Start(int port) {
    if (ORLEX::Net::CWebSocketServerImp::instance()->start(port, "127.0.0.1") != 0) {
        return -1;
    }
    return ORLEX::Net::getWebSocketServer()->registerHandlerFactory(this);
}

ORLEX::Net::CIWebSocketHandler* CHostServer::createHandler() {
    return new Handler(*this);
}

void CHostServer::Add(CWebSocketSession* session) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_sessions.insert(session);
}

void CHostServer::Remove(CWebSocketSession* session) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_sessions.erase(session);
}

size_t CHostServer::Connections() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_sessions.size();
}

void CHostServer::Broadcast(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (CWebSocketSession* s : m_sessions) {
        s->sendText(text.data(), static_cast<int>(text.size()), 1);
    }
}
