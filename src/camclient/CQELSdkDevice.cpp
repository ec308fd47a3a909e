#include "camclient/CQELSdkDevice.h"

#include "bedrock/Logging.h"
#include "camclient/CQELSdkAudioSession.h"
#include "camclient/CQELSdkMediaSession.h"
#include "camclient/CQELSdkSnapSession.h"
#include "camclient/QELSdkDvrip.h"

using ORLEX::Net::_SockInfo;
using ORLEX::Net::GetTCPManager;
using ORLEX::Net::INVALID_TCP_HANDLE;
using namespace QELSDK;

namespace {

constexpr int64_t kConnectWaitSec = 3;
constexpr int64_t kLoginWaitSec = 2;
constexpr int kReleaseDelaySec = 10;

// Closes a session's connection (detached) and hands it to delayed deletion.
void giveUp(CQELSdkTCPSession* session) {
    if (session != nullptr) {
        session->closeConnection(true);
        session->release(kReleaseDelaySec);
    }
}

template <class T>
bool sendHeader(uint64_t handle, const T& header) {
    return GetTCPManager()->Send(handle, reinterpret_cast<const char*>(header.data()),
                                 static_cast<int>(header.size()), 1) == 0;
}

}  // namespace

CQELSdkDevice::CQELSdkDevice(int deviceId, const ORLEX::Net::CNetAddr& server, std::string user,
                             std::string password)
    : m_deviceId(deviceId),
      m_server(server),
      m_user(std::move(user)),
      m_password(std::move(password)),
      m_recv(kMaxDvripMessage * 2) {}

CQELSdkDevice::~CQELSdkDevice() {
    closeConnection(true);
    std::map<uint64_t, CQELSdkTCPSession*> sessions;
    {
        std::lock_guard<std::recursive_mutex> lock(m_sessionLock);
        sessions.swap(m_sessions);
    }
    for (auto& entry : sessions) {
        giveUp(entry.second);
    }
    std::lock_guard<std::recursive_mutex> lock(m_deviceLock);
    giveUp(m_snap);
    m_snap = nullptr;
}

int CQELSdkDevice::OnConnect(const _SockInfo& info) {
    m_recv.clear();
    setState(kESTABLISH);
    return CQELSdkTCPSession::OnConnect(info);
}

int CQELSdkDevice::OnClose(const _SockInfo& info) {
    CQELSdkTCPSession::OnClose(info);
    if (state() != kCLOSED) {
        setState(kLOGIN_NEEDRECONNECT);
    }
    return 0;
}

int CQELSdkDevice::OnCmdCome(const char* data, int len, const _SockInfo& info) {
    if (len <= 0 || !m_recv.append(data, static_cast<size_t>(len))) {
        ORLEX_LOG_ERROR("CQELSdkDevice receive buffer full, closing, Handle:" << info.tcpHandle);
        m_recv.clear();
        closeConnection(false);
        return 0;
    }
    const int rc =
        drainMessages(m_recv, kAnyMark, [this](const uint8_t* h, const uint8_t*, uint32_t) {
            LoginReply reply;
            if (!parseLoginReply(h, reply)) {
                return;  // keepalive answers, alarm data: nothing to do
            }
            if (reply.result == kLoginOk) {
                m_token.store(reply.token);
                setState(kLOGGED_IN);
            } else {
                ORLEX_LOG_ERROR("CQELSdkDevice login refused by " << m_server.ToString()
                                                                  << ", result:" << reply.result);
            }
            signalConnected();
        });
    if (rc == kDrainTooLong) {
        ORLEX_LOG_ERROR("CQELSdkDevice message too long, closing, Handle:" << info.tcpHandle);
        closeConnection(false);
    }
    return 0;
}

int CQELSdkDevice::ReLogin() {
    setState(kCONNECTING);
    const uint64_t handle = GetTCPManager()->Connect(m_server, this, nullptr);
    m_handle.store(handle);
    if (handle != INVALID_TCP_HANDLE) {
        if (waitConnected(kConnectWaitSec) == 0 && state() == kESTABLISH) {
            ORLEX_LOG_WARNING("CQELSdkDevice ReLogin, connect to:" << m_server.ToString());
            if (_sendReqLogin(m_user, m_password) && waitConnected(kLoginWaitSec) == 0 &&
                state() == kLOGGED_IN) {
                ORLEX_LOG_WARNING("CQELSdkDevice ReLogin success !");
                return 0;
            }
        }
        closeConnection(true);
    }
    setState(kLOGIN_NEEDRECONNECT);
    return -1;
}

void CQELSdkDevice::CheckDevice() {
    const int s = state();
    if (s == kLOGGED_IN) {
        _sendKeepAlive();
    } else if (s == kLOGIN_NEEDRECONNECT || s == kESTABLISH) {
        ReLogin();
    }
    CheckSnapSession();
}

void CQELSdkDevice::CheckSnapSession() {
    std::unique_lock<std::recursive_mutex> lock(m_deviceLock, std::try_to_lock);
    if (!lock.owns_lock() || m_snap == nullptr) {
        return;
    }
    if (m_snap->state() == kESTABLISH) {
        ORLEX_LOG_DEBUG("CQELSdkDevice CheckSnapSession, CheckHeatbeat");
        m_snap->CheckHeatbeat();
    } else {
        ORLEX_LOG_DEBUG("CQELSdkDevice CheckSnapSession, SetupAlarmChan");
        SetupAlarmChan(0);
    }
}

int CQELSdkDevice::SetupAlarmChan(int) {
    if (!IsLoggedIn()) {
        return -1;
    }
    CQELSdkTCPSession* s = _AddSession(kSessionSnap);
    if (s == nullptr) {
        return -1;
    }
    if (s->waitConnected(kConnectWaitSec) == 0 && s->isEstablished()) {
        ORLEX_LOG_DEBUG("CQELSdkDevice SetupAlarmChan,_sendReqSnapConn");
        _sendReqSnapConn(s->getHandle());
        _sendReqAlarm(true);
        return 0;
    }
    s->setState(kLOGIN_NEEDRECONNECT);
    return -1;
}

CQELSdkTCPSession* CQELSdkDevice::_AddSession(int kind) {
    if (kind == kSessionMedia || kind == kSessionTalk) {
        CQELSdkTCPSession* s = nullptr;
        if (kind == kSessionMedia) {
            s = new CQELSdkMediaSession();
        } else {
            s = new CQELSdkAudioSession();
        }
        s->setState(kCONNECTING);
        const uint64_t handle = GetTCPManager()->Connect(m_server, s, nullptr);
        if (handle == INVALID_TCP_HANDLE) {
            delete s;
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> lock(m_sessionLock);
        m_sessions[handle] = s;
        return s;
    }
    if (kind != kSessionSnap) {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(m_deviceLock);
    if (m_snap == nullptr) {
        m_snap = new CQELSdkSnapSession(m_deviceId);
    }
    if (m_snap->state() == kESTABLISH) {
        return nullptr;
    }
    ORLEX_LOG_DEBUG("CQELSdkDevice _AddSession,state=kCONNECTING");
    // A connection left open after missed heartbeats is given up first, so
    // two connections never feed the one session.
    m_snap->closeConnection(true);
    m_snap->setState(kCONNECTING);
    GetTCPManager()->Connect(m_server, m_snap, nullptr);
    return m_snap;
}

int CQELSdkDevice::Close() {
    setState(kCLOSED);
    closeConnection(true);
    return 0;
}

CQELSdkMediaSession* CQELSdkDevice::StartMedia(int channel, int streamHandle, uint32_t timeStamp) {
    if (!IsLoggedIn()) {
        return nullptr;
    }
    auto* s = static_cast<CQELSdkMediaSession*>(_AddSession(kSessionMedia));
    if (s == nullptr) {
        return nullptr;
    }
    s->setStreamHandle(streamHandle);
    s->setTimeStamp(timeStamp);
    if (s->waitConnected(kConnectWaitSec) != 0 || !s->isEstablished() ||
        !sendHeader(s->getHandle(), makeMediaConnect(m_token.load(), channel))) {
        StopSession(s);
        return nullptr;
    }
    return s;
}

CQELSdkAudioSession* CQELSdkDevice::StartTalk(int channels, int bitsPerSample) {
    if (!IsLoggedIn()) {
        return nullptr;
    }
    auto* s = static_cast<CQELSdkAudioSession*>(_AddSession(kSessionTalk));
    if (s == nullptr) {
        return nullptr;
    }
    s->startTalk(channels, bitsPerSample);
    if (s->waitConnected(kConnectWaitSec) != 0 || !s->isEstablished() ||
        !sendHeader(s->getHandle(), makeTalkConnect(m_token.load()))) {
        StopSession(s);
        return nullptr;
    }
    return s;
}

bool CQELSdkDevice::takeSession(CQELSdkTCPSession* session) {
    std::lock_guard<std::recursive_mutex> lock(m_sessionLock);
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
        if (it->second == session) {
            m_sessions.erase(it);
            return true;
        }
    }
    return false;
}

void CQELSdkDevice::StopSession(CQELSdkTCPSession* session) {
    if (session != nullptr && takeSession(session)) {
        giveUp(session);
    }
}

CQELSdkSnapSession* CQELSdkDevice::snapSession() {
    std::lock_guard<std::recursive_mutex> lock(m_deviceLock);
    return m_snap;
}

size_t CQELSdkDevice::sessionCount() {
    std::lock_guard<std::recursive_mutex> lock(m_sessionLock);
    return m_sessions.size();
}

bool CQELSdkDevice::_sendReqLogin(const std::string& user, const std::string& password) {
    return sendHeader(getHandle(), makeLoginRequest(user, password));
}

bool CQELSdkDevice::_sendKeepAlive() {
    return sendHeader(getHandle(), makeKeepAlive());
}

bool CQELSdkDevice::_sendReqSnapConn(uint64_t snapHandle) {
    return sendHeader(snapHandle, makeSnapConnect(m_token.load()));
}

bool CQELSdkDevice::_sendReqAlarm(bool subscribe) {
    return sendHeader(getHandle(), makeAlarmSubscription(subscribe));
}
