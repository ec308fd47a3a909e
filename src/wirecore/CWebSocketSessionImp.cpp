#include "wirecore/CWebSocketSessionImp.h"

#include "bedrock/ByteOrder.h"
#include "bedrock/CClassInstanceStat.h"
#include "bedrock/Logging.h"
#include "wirecore/CIConnection.h"
#include "wirecore/CITCPManager.h"
#include "wirecore/CSimpleTimer.h"
#include "wirecore/CTCPOption.h"

#include <string>

namespace ORLEX {
namespace Net {

namespace {

const int kCloseNormal = 1000;
const int kCloseProtocolError = 1002;
const int kCloseTooBig = 1009;
const int kMaxControlPayload = 125;

}  // namespace

CWebSocketSessionImp::CWebSocketSessionImp()
    : CDelayDelete("CWebSocketSessionImp"),
      m_tcpHandle(INVALID_TCP_HANDLE),
      m_createTime(CSimpleTimer::nowt()) {
    ORLEX::CClassInstanceStat::instance()->classConstruct("CWebSocketSessionImp");
}

CWebSocketSessionImp::~CWebSocketSessionImp() {
    ORLEX::CClassInstanceStat::instance()->classDestruct("CWebSocketSessionImp");
}

void CWebSocketSessionImp::attach(uint64_t handle, CIConnection* connection, const CNetAddr& remote,
                                  const CNetAddr& local) {
    std::lock_guard<std::mutex> lock(m_connMutex);
    m_tcpHandle = handle;
    m_connection = connection;
    m_remote = remote;
    m_local = local;
}

uint64_t CWebSocketSessionImp::tcpHandle() {
    std::lock_guard<std::mutex> lock(m_connMutex);
    return m_tcpHandle;
}

CData CWebSocketSessionImp::id() {
    return CData(static_cast<unsigned long long>(tcpHandle()));
}

CIConnection* CWebSocketSessionImp::connection() {
    std::lock_guard<std::mutex> lock(m_connMutex);
    return m_connection;
}

_SockAddr CWebSocketSessionImp::sockAddr() {
    std::lock_guard<std::mutex> lock(m_connMutex);
    _SockAddr a;
    a.clientAddr = m_remote;
    a.serverAddr = m_local;
    return a;
}

void CWebSocketSessionImp::close() {
    sendClose(kCloseNormal);
    // Connections stay in the table after closing, so the pointer stays valid.
    if (CIConnection* c = connection()) {
        c->close();
    }
}

int CWebSocketSessionImp::setMaxIdleTimeout(int seconds) {
    m_maxIdleTimeout = seconds;
    const uint64_t handle = tcpHandle();
    if (handle != INVALID_TCP_HANDLE) {
        if (CTCPOption* option = GetTCPManager()->GetOption(handle)) {
            option->heartbeatTimeout(seconds);
        }
    }
    return 0;
}

int CWebSocketSessionImp::setMaxBufferSize(int n) {
    m_maxBufferSize = n;
    m_frame.setBufferSize(n);
    return 0;
}

int CWebSocketSessionImp::setHeartbeatInterval(int seconds) {
    m_heartbeatInterval = seconds;
    return 0;
}

int CWebSocketSessionImp::sendFrame(int opcode, const char* data, int len, int flag) {
    CIConnection* c = connection();
    if (c == nullptr || len < 0 || (data == nullptr && len > 0)) {
        return -1;
    }
    char header[20];
    const int n = CWebSocketFrame::encodeHeader(header, sizeof(header), opcode,
                                                static_cast<uint64_t>(len), true, false);
    T_IOBuf bufs[2] = {{header, n}, {data, len}};
    return c->sendv(bufs, len > 0 ? 2 : 1, flag);
}

int CWebSocketSessionImp::sendClose(int status) {
    CIConnection* c = connection();
    if (c == nullptr) {
        return -1;
    }
    char frame[4] = {static_cast<char>(0x88), 0x02, 0, 0};
    ORLEX::Bytes::storeBE16(frame + 2, static_cast<uint16_t>(status));
    return c->send(frame, 4, 1);
}

int CWebSocketSessionImp::sendPing() {
    return sendFrame(CWebSocketFrame::PING, "0123456789", 10, 1);
}

int CWebSocketSessionImp::sendText(const char* data, int len, int flag) {
    if (data != nullptr && len > 0) {
        ORLEX_LOG_DEBUG("send response : \n" << std::string(data, static_cast<size_t>(len)));
    }
    return sendFrame(CWebSocketFrame::TEXT, data, len, flag);
}

int CWebSocketSessionImp::sendText(CData text) {
    return sendText(text.c_str(), text.length(), 1);
}

int CWebSocketSessionImp::sendBinary(const void* data, int len, int flag) {
    return sendFrame(CWebSocketFrame::BINARY, static_cast<const char*>(data), len, flag);
}

int CWebSocketSessionImp::fail(int status) {
    sendClose(status);
    // The stream can no longer be trusted: end the connection too.
    if (CIConnection* c = connection()) {
        c->close();
    }
    m_fragmentOpcode = -1;
    m_fragments.clear();
    return -1;
}

int CWebSocketSessionImp::deliver(int opcode, const char* data, int len) {
    if (m_handler == nullptr) {
        return 0;
    }
    if (opcode == CWebSocketFrame::TEXT) {
        m_handler->onText(data, len);
    } else {
        m_handler->onBinary(data, len);
    }
    return 0;
}

int CWebSocketSessionImp::onFrame(const char* data, int len) {
    m_frame.reset();
    if (m_frame.decode(data, len) != 0) {
        return fail(kCloseProtocolError);
    }
    // Clients must mask every frame (RFC 6455 5.1).
    if (!m_frame.masked()) {
        return fail(kCloseProtocolError);
    }
    const int op = m_frame.opcode();
    const char* payload = m_frame.payload();
    const int n = static_cast<int>(m_frame.payloadLength());
    const bool control = op >= CWebSocketFrame::CLOSE;
    if (control && (!m_frame.fin() || n > kMaxControlPayload)) {
        return fail(kCloseProtocolError);
    }
    switch (op) {
        case CWebSocketFrame::TEXT:
        case CWebSocketFrame::BINARY:
            if (m_fragmentOpcode != -1) {
                return fail(kCloseProtocolError);  // a new message inside a fragmented one
            }
            if (m_frame.fin()) {
                return deliver(op, payload, n);
            }
            m_fragmentOpcode = op;
            m_fragments.assign(payload, static_cast<size_t>(n));
            return 0;
        case CWebSocketFrame::CONTINUATION: {
            if (m_fragmentOpcode == -1) {
                return fail(kCloseProtocolError);
            }
            if (m_fragments.size() + static_cast<size_t>(n) >
                static_cast<size_t>(m_maxBufferSize < 0 ? 0 : m_maxBufferSize)) {
                return fail(kCloseTooBig);
            }
            m_fragments.append(payload, static_cast<size_t>(n));
            if (!m_frame.fin()) {
                return 0;
            }
            const int whole = m_fragmentOpcode;
            std::string message;
            message.swap(m_fragments);
            m_fragmentOpcode = -1;
            return deliver(whole, message.c_str(), static_cast<int>(message.size()));
        }
        case CWebSocketFrame::CLOSE: {
            // Echo the close (with the peer's status when it gave one), then
            // end the connection: the closing handshake is complete.
            if (n >= 2) {
                const int status = ORLEX::Bytes::loadBE16(payload);
                sendClose(status);
            } else {
                sendFrame(CWebSocketFrame::CLOSE, nullptr, 0, 1);
            }
            if (CIConnection* c = connection()) {
                c->close();
            }
            return 0;
        }
        case CWebSocketFrame::PING:
            return sendFrame(CWebSocketFrame::PONG, payload, n, 1);
        case CWebSocketFrame::PONG:
            m_lastPong = CSimpleTimer::nowt();
            return 0;
        default:
            return fail(kCloseProtocolError);
    }
}

void CWebSocketSessionImp::checkHeartbeat(int64_t now) {
    const int interval = m_heartbeatInterval;
    int64_t last = m_lastPing.load();
    // Claimed before sending: of two concurrent sweeps only one pings, and a
    // later sweep time is never overwritten by an earlier one.
    if (interval > 0 && now - last >= interval && m_lastPing.compare_exchange_strong(last, now)) {
        sendPing();
    }
}

void CWebSocketSessionImp::detach() {
    {
        std::lock_guard<std::mutex> lock(m_connMutex);
        m_connection = nullptr;
        m_tcpHandle = INVALID_TCP_HANDLE;
    }
    if (m_handler != nullptr) {
        CIWebSocketHandler* h = m_handler;
        m_handler = nullptr;
        h->onClose();
        h->release();
    }
}

void CWebSocketSessionImp::toStream(std::ostream& os) {
    const uint64_t handle = tcpHandle();
    os << "\nweb socket session " << handle << " information :"
       << "\nend point : " << m_endpoint << "\ntcp handle : " << handle
       << "\nrequest uri : " << m_uri << "\nweb socket version : " << m_version
       << "\nweb socket subprotocol : " << m_subprotocol
       << "\nmax idle timeout : " << m_maxIdleTimeout << "\nmax buffer size : " << m_maxBufferSize
       << "\nheartbeat send interval : " << m_heartbeatInterval << " seconds"
       << "\ncreate time : " << CSimpleTimer::toString(m_createTime)
       << "\nheartbeat last send time : " << CSimpleTimer::toString(m_lastPing.load())
       << "\nheartbeat last recv time : " << CSimpleTimer::toString(m_lastPong.load());
}

}  // namespace Net
}  // namespace ORLEX
