#include "prodtest/CLiveDialogRegistry.h"

#include "bedrock/Singleton.h"

namespace QCHELPER {

CLiveDialogRegistry* CLiveDialogRegistry::Instance() {
    return ORLEX::Singleton<CLiveDialogRegistry>::instance();
}

uint32_t CLiveDialogRegistry::Add(HWND window) {
    std::lock_guard<std::mutex> lock(m_lock);
    uint32_t id = ++m_lastId;
    m_dialogs[id] = window;
    return id;
}

void CLiveDialogRegistry::Remove(uint32_t id) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_dialogs.erase(id);
}

HWND CLiveDialogRegistry::Find(uint32_t id) const {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_dialogs.find(id);
    return it == m_dialogs.end() ? nullptr : it->second;
}

}  // namespace QCHELPER
