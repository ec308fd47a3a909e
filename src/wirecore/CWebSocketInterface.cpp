#include "wirecore/CWebSocketInterface.h"

#include "wirecore/CIConnection.h"
#include "wirecore/CWSPSession.h"
#include "wirecore/CWebSocketServerImp.h"
#include "wirecore/CWebSocketSessionImp.h"

#include <cstring>
#include <string>

namespace ORLEX {
namespace Net {

namespace {

CIConnection* controlConnection(CWSPSession* s) {
    CWebSocketSession* ws = s != nullptr ? s->controlSession() : nullptr;
    return ws != nullptr ? ws->connection() : nullptr;
}

}  // namespace

CWebSocketInterface::CWebSocketInterface(CWSPSession* session)
    : CSockInterface(controlConnection(session)), m_session(session) {}

int CWebSocketInterface::send(const char* data, int len) {
    if (data == nullptr || len < 0 || m_session == nullptr) {
        return -1;
    }
    std::string text;
    if (len >= 3 && std::memcmp(data, "WSP", 3) == 0) {
        text.assign(data, static_cast<size_t>(len));
    } else {
        text = "WSP/1.1 200 OK\r\nseq: " + m_session->sequence().convertString() + "\r\n\r\n";
        text.append(data, static_cast<size_t>(len));
    }
    CWebSocketSession* ws = nullptr;
    if (tcpConnection() != nullptr) {
        ws = CWebSocketServerImp::instance()->findSession(tcpHandle());
    } else {
        ws = m_session->controlSession();
    }
    if (ws == nullptr) {
        return -1;
    }
    return ws->sendText(text.c_str(), static_cast<int>(text.size()), 1);
}

}  // namespace Net
}  // namespace ORLEX
