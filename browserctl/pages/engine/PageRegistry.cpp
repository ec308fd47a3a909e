#include "browserctl/pages/engine/PageRegistry.h"

#include "bedrock/Logging.h"
#include "bedrock/Singleton.h"

namespace pages {

PageRegistry& PageRegistry::Instance() {
    return *ORLEX::Singleton<PageRegistry>::instance();
}

bool PageRegistry::Register(const PageEntry& entry) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_entries.find(entry.pageId);
    if (it != m_entries.end()) {
        if (entry.placeholder) {
            return false;  // the real page came first
        }
        if (!it->second.placeholder) {
            ORLEX_LOG_ERROR("page " << entry.pageId << " registered twice (" << it->second.className
                                    << ", " << entry.className << "); the second is refused");
            return false;
        }
    }
    m_entries[entry.pageId] = entry;
    return true;
}

const PageEntry* PageRegistry::Find(int pageId) const {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_entries.find(pageId);
    return it == m_entries.end() ? nullptr : &it->second;
}

std::vector<int> PageRegistry::Ids() const {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<int> ids;
    for (const auto& [id, entry] : m_entries) {
        ids.push_back(id);
    }
    return ids;
}

}  // namespace pages
