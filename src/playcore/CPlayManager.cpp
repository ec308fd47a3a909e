#include "playcore/CPlayManager.h"

CPlayManager& CPlayManager::instance() {
    static CPlayManager manager;
    return manager;
}

int CPlayManager::openChannel() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int i = 0; i < kChannels; ++i) {
        if (!m_channels[i]) {
            m_channels[i] = std::make_unique<CPlayChannel>(i + 1);
            return i + 1;
        }
    }
    return -1;
}

bool CPlayManager::close(int handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& c : m_channels) {
        if (c && c->handle() == handle) {
            c.reset();
            return true;
        }
    }
    return false;
}

CPlayChannel* CPlayManager::find(int handle) {
    for (auto& c : m_channels) {
        if (c && c->handle() == handle) {
            return c.get();
        }
    }
    return nullptr;
}
