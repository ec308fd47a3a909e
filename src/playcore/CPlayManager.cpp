#include "playcore/CPlayManager.h"

#include <limits>

CPlayManager& CPlayManager::instance() {
    static CPlayManager manager;
    return manager;
}

int CPlayManager::openChannel(std::shared_ptr<playcore::DisplayTarget> target) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_channels.size() >= static_cast<size_t>(kChannels) ||
        m_lastHandle == std::numeric_limits<int32_t>::max()) {
        return -1;
    }
    const int handle = ++m_lastHandle;
    m_channels[handle] = std::make_shared<CPlayChannel>(handle, std::move(target));
    return handle;
}

std::shared_ptr<CPlayChannel> CPlayManager::channel(int handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_channels.find(handle);
    return it == m_channels.end() ? nullptr : it->second;
}

bool CPlayManager::close(int handle) {
    std::shared_ptr<CPlayChannel> c;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_channels.find(handle);
        if (it == m_channels.end()) {
            return false;
        }
        c = std::move(it->second);
        m_channels.erase(it);
    }
    // Joined here, without the manager lock, so other channels go on meanwhile.
    c->close();
    return true;
}

int CPlayManager::openCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_channels.size());
}
