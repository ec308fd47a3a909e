#include "wirecore/CWebSocketRTSPProxy.h"

#include "bedrock/Logging.h"
#include "bedrock/Singleton.h"
#include "wirecore/CWebSocketServerImp.h"
#include "wirecore/CWSPSession.h"

#include <Poco/String.h>

#include <cstring>
#include <string>

namespace ORLEX {
namespace Net {

CWebSocketRTSPProxy* CWebSocketRTSPProxy::instance() {
    return ORLEX::Singleton<CWebSocketRTSPProxy>::instance();
}

CWebSocketRTSPProxy::CWebSocketRTSPProxy() {
    CWebSocketServerImp::instance()->registerHandlerFactory(this);
}

CIWebSocketHandler* CWebSocketRTSPProxy::createHandler() {
    return new CWebSocketRTSPProxyHandler();
}

void CWebSocketRTSPProxy::checkTimeout(int64_t) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        CWSPSession* s = it->second;
        if (s->controlSession() == nullptr && s->dataSession() == nullptr) {
            s->release(10);
            it = m_sessions.erase(it);
        } else {
            ++it;
        }
    }
}

void CWebSocketRTSPProxy::addSession(const CData& id, CWSPSession* session) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sessions.find(id);
    if (it != m_sessions.end() && it->second != session) {
        it->second->release(10);
    }
    m_sessions[id] = session;
}

CWSPSession* CWebSocketRTSPProxy::findSession(const CData& id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sessions.find(id);
    return it != m_sessions.end() ? it->second : nullptr;
}

size_t CWebSocketRTSPProxy::sessionCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sessions.size();
}

void CWebSocketRTSPProxyHandler::onOpen(CWebSocketSession* session) {
    m_session = session;
    ORLEX_LOG_DEBUG("web socket onopen,tcphandle= " << session->id().convertString());
}

void CWebSocketRTSPProxyHandler::onClose() {
    if (m_wsp != nullptr) {
        m_wsp->detachSession(m_session);
    }
    m_session = nullptr;
}

int CWebSocketRTSPProxyHandler::parseWSP(const char* data, int len, CData& startLine,
                                         std::map<CData, CData>& fields) {
    if (data == nullptr || len <= 0) {
        return -1;
    }
    const std::string text(data, static_cast<size_t>(len));
    const size_t headEnd = text.find("\r\n\r\n");
    if (headEnd == std::string::npos || text.compare(0, 7, "WSP/1.1") != 0) {
        return -1;
    }
    size_t pos = 0;
    bool first = true;
    while (pos < headEnd) {
        size_t eol = text.find("\r\n", pos);
        const std::string line = text.substr(pos, eol - pos);
        pos = eol + 2;
        if (first) {
            startLine = CData(line);
            first = false;
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        fields[CData(Poco::trim(Poco::toLower(line.substr(0, colon))))] =
            CData(Poco::trim(line.substr(colon + 1)));
    }
    return 0;
}

void CWebSocketRTSPProxyHandler::onText(const char* data, int len) {
    CData startLine;
    std::map<CData, CData> fields;
    if (parseWSP(data, len, startLine, fields) != 0 || m_session == nullptr) {
        ORLEX_LOG_DEBUG("invalid wsp message");
        return;
    }
    if (m_wsp == nullptr) {
        m_wsp = new CWSPSession();
        m_wsp->setControlSession(m_session);
        CWebSocketRTSPProxy::instance()->addSession(m_session->id(), m_wsp);
    }
    auto seq = fields.find(CData("seq"));
    if (seq != fields.end()) {
        m_wsp->setSequence(seq->second);
    }
}

}  // namespace Net
}  // namespace ORLEX
