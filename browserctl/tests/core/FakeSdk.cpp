#include "FakeSdk.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace kq410test {

void CFakeSdk::SetResult(const std::string& op, int result) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_results[op] = result;
}

void CFakeSdk::SetErrorCode(int code) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_errorCode = code;
}

void CFakeSdk::SetChannels(int channels) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_channels = channels;
}

void CFakeSdk::SetAbility(int type, const std::vector<unsigned char>& bytes) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_abilities[type] = bytes;
}

void CFakeSdk::WatchLock(std::recursive_mutex* lock) {
    m_watched = lock;
}

std::vector<CFakeSdk::Call> CFakeSdk::Calls() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_calls;
}

std::vector<CFakeSdk::Call> CFakeSdk::CallsOf(const std::string& op) const {
    std::vector<Call> calls;
    for (const Call& c : Calls()) {
        if (c.op == op) {
            calls.push_back(c);
        }
    }
    return calls;
}

void CFakeSdk::ClearCalls() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_calls.clear();
}

fDisConnect CFakeSdk::DisconnectCallBack() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_disconnect;
}

fHaveReConnect CFakeSdk::ReconnectCallBack() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_reconnect;
}

fMessageCallBack CFakeSdk::MessageCallBack() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_message;
}

void* CFakeSdk::InitUser() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_initUser;
}

bool CFakeSdk::LockHeldByCaller() const {
    if (m_watched == nullptr) {
        return false;
    }
    // A recursive lock always yields to its owner: ask from another thread.
    bool available = false;
    std::thread probe([&] {
        available = m_watched->try_lock();
        if (available) {
            m_watched->unlock();
        }
    });
    probe.join();
    return !available;
}

int CFakeSdk::RecordValues(const char* op, std::vector<long long> args) {
    Call call;
    call.op = op;
    call.args = std::move(args);
    call.sdkLockHeld = LockHeldByCaller();
    std::lock_guard<std::mutex> lock(m_lock);
    m_calls.push_back(std::move(call));
    auto it = m_results.find(op);
    return it != m_results.end() ? it->second : -1;
}

int CFakeSdk::Init(void* user) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_initUser = user;
        m_results.emplace("Init", 1);
    }
    return Record("Init", user);
}

int CFakeSdk::Cleanup() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_results.emplace("Cleanup", 1);
    }
    return Record("Cleanup");
}

int CFakeSdk::GetLastError(int* code) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_results.emplace("GetLastError", 1);
        if (code != nullptr) {
            *code = m_errorCode;
        }
    }
    return Record("GetLastError", code);
}

int CFakeSdk::SetMessageCallBack(fMessageCallBack callback, void* user) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_message = callback;
        m_results.emplace("SetMessageCallBack", 1);
    }
    return Record("SetMessageCallBack", callback, user);
}

int CFakeSdk::SetInitParams(fDisConnect first, fHaveReConnect second) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_disconnect = first;
        m_reconnect = second;
        m_results.emplace("SetInitParams", 1);
    }
    return Record("SetInitParams", first, second);
}

int CFakeSdk::Login(const char* address, int port, const char* user, const char* password,
                    SDK_DEVICEINFO* info, int* login) {
    const int r = Record("Login", address, port, user, password, info, login);
    if (r == 1) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (info != nullptr) {
            std::memset(info, 0, sizeof *info);
            info->channels = static_cast<uint8_t>(m_channels);
        }
        if (login != nullptr) {
            *login = m_nextLogin++;
        }
    }
    return r;
}

int CFakeSdk::QueryDevAbility(int login, int type, void* buffer, int size, int* returned,
                              int wait) {
    int r = Record("QueryDevAbility", login, type, buffer, size, returned, wait);
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_abilities.find(type);
    if (it != m_abilities.end() && buffer != nullptr) {
        const size_t n = std::min(it->second.size(), static_cast<size_t>(size));
        std::memcpy(buffer, it->second.data(), n);
        if (returned != nullptr) {
            *returned = static_cast<int>(n);
        }
        r = 1;
    }
    return r;
}

}  // namespace kq410test
