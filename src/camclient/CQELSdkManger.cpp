#include "camclient/CQELSdkManger.h"

#include "bedrock/Singleton.h"
#include "camclient/CQELSdkDevice.h"

CQELSdkManger* CQELSdkManger::Instance() {
    return ORLEX::Singleton<CQELSdkManger>::instance();
}

CQELSdkManger::CQELSdkManger() = default;

CQELSdkManger::~CQELSdkManger() {
    stopTimer();
}

int CQELSdkManger::startTimer() {
    m_workers.reset();
    return m_timer.startTimer(5, 3, this);
}

void CQELSdkManger::stopTimer() {
    m_timer.stopTimer();
    m_workers.stopAndJoin(m_settings.destroyJoinMs);
}

void CQELSdkManger::SetLocalNicAddr(const char* addr) {
    std::lock_guard<std::mutex> lock(m_addrMutex);
    m_localAddr = addr ? addr : "0.0.0.0";
}

std::string CQELSdkManger::localNicAddr() const {
    std::lock_guard<std::mutex> lock(m_addrMutex);
    return m_localAddr;
}

bool CQELSdkManger::AddDevice(int loginId, CQELSdkDevice* device) {
    ACE_Guard<ACE_Recursive_Thread_Mutex> guard(m_deviceLock);
    return device != nullptr && m_devices.emplace(loginId, device).second;
}

void CQELSdkManger::DeviceLogout(int loginId) {
    ACE_Guard<ACE_Recursive_Thread_Mutex> guard(m_deviceLock);
    auto it = m_devices.find(loginId);
    if (it == m_devices.end()) {
        return;
    }
    if (it->second) {
        it->second->Close();
    }
    RemoveDevice(loginId);
}

void CQELSdkManger::RemoveDevice(int loginId) {
    ACE_Guard<ACE_Recursive_Thread_Mutex> guard(m_deviceLock);
    auto it = m_devices.find(loginId);
    if (it == m_devices.end()) {
        return;
    }
    CQELSdkDevice* device = it->second;
    m_devices.erase(it);
    if (device) {
        device->release(10);
    }
}

int CQELSdkManger::handle_timeout(const ACE_Time_Value&, const void*) {
    sweep(5);
    return 0;
}

void CQELSdkManger::sweep(unsigned elapsedSec) {
    m_seconds += elapsedSec;
    if (m_seconds < 30) {
        return;
    }
    m_seconds -= 30;
    ACE_Guard<ACE_Recursive_Thread_Mutex> guard(m_deviceLock);
    for (auto& entry : m_devices) {
        if (entry.second) {
            entry.second->CheckDevice();
        }
    }
}

void CQELSdkManger::OnSessionNotify(void*, void*) {}

std::mutex& CQELSdkManger::portLock(int mode) {
    return m_portLocks[mode >= 1 && mode <= 4 ? mode : 0];
}
