#pragma once

// The dialogs that are open now, by an id that is never used twice. A worker
// thread that reports to a dialog holds only its id: it posts to the window
// the registry names (or drops the report when the dialog is gone), and the
// UI thread applies a report only while the registry still holds the id.
// Thread-safe.

#include <cstdint>
#include <map>
#include <mutex>

#include "platform/mfc/WinUser.h"

namespace QCHELPER {

class CLiveDialogRegistry {
public:
    static CLiveDialogRegistry* Instance();

    // Registers an open dialog's window; its id (never 0, never reused).
    uint32_t Add(HWND window);
    // Forgets the id (the dialog is closing).
    void Remove(uint32_t id);
    // The window of a live id, nullptr when it is gone.
    HWND Find(uint32_t id) const;

private:
    mutable std::mutex m_lock;
    uint32_t m_lastId = 0;               // @GuardedBy m_lock
    std::map<uint32_t, HWND> m_dialogs;  // @GuardedBy m_lock
};

}  // namespace QCHELPER
