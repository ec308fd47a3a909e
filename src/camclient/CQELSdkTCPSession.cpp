#include "camclient/CQELSdkTCPSession.h"

#include "bedrock/Logging.h"

using ORLEX::Net::_SockInfo;
using ORLEX::Net::GetTCPManager;
using ORLEX::Net::INVALID_TCP_HANDLE;

CQELSdkTCPSession::CQELSdkTCPSession() : ORLEX::Net::CDelayDelete("CQELSdkTCPSession") {}

CQELSdkTCPSession::~CQELSdkTCPSession() {
    closeConnection(true);
}

int CQELSdkTCPSession::OnCmdCome(const char*, int, const _SockInfo& info) {
    ORLEX_LOG_WARNING("CQELSdkTCPSession OnCmdCome, Handle:" << info.tcpHandle << ", remoteAddr:"
                                                             << info.remoteAddr.ToString());
    return 0;
}

int CQELSdkTCPSession::OnClose(const _SockInfo& info) {
    ORLEX_LOG_WARNING("CQELSdkTCPSession OnClose, Handle:" << info.tcpHandle << ", remoteAddr:"
                                                           << info.remoteAddr.ToString());
    GetTCPManager()->SetHandler(info.tcpHandle, nullptr);
    // Only the current connection's close forgets the handle.
    uint64_t current = info.tcpHandle;
    m_handle.compare_exchange_strong(current, INVALID_TCP_HANDLE);
    return 0;
}

int CQELSdkTCPSession::OnConnect(const _SockInfo& info) {
    m_handle.store(info.tcpHandle);
    signalConnected();
    ORLEX_LOG_DEBUG("CQELSdkTCPSession _Semaphore.release  OnConnect");
    ORLEX_LOG_WARNING("CQELSdkTCPSession OnConnect, Handle:" << info.tcpHandle << ", remoteAddr:"
                                                             << info.remoteAddr.ToString());
    return 0;
}

void CQELSdkTCPSession::signalConnected() {
    // Notified under the lock: a waiter that returns may give the session up.
    std::lock_guard<std::mutex> lock(m_signalMutex);
    ++m_signals;
    m_signalCond.notify_one();
}

int CQELSdkTCPSession::waitConnected(int64_t seconds) {
    ORLEX_LOG_DEBUG("_Semaphore.acquire");
    std::unique_lock<std::mutex> lock(m_signalMutex);
    if (!m_signalCond.wait_for(lock, std::chrono::seconds(seconds),
                               [this] { return m_signals > 0; })) {
        return -1;
    }
    --m_signals;
    return 0;
}

void CQELSdkTCPSession::closeConnection(bool detach) {
    const uint64_t handle = m_handle.load();
    if (handle == INVALID_TCP_HANDLE) {
        return;
    }
    if (detach) {
        GetTCPManager()->SetHandler(handle, nullptr);
    }
    if (GetTCPManager()->IsConnected(handle)) {
        GetTCPManager()->Close(handle);
    }
}

bool CQELSdkTCPSession::sendOn(uint64_t handle, const void* data, int len) {
    if (handle == INVALID_TCP_HANDLE) {
        return false;
    }
    return GetTCPManager()->Send(handle, static_cast<const char*>(data), len, 1) == 0;
}
