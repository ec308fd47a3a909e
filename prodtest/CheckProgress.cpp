#include "prodtest/CheckProgress.h"

#include <utility>

namespace QCHELPER {

void CCheckProgressInbox::Push(int row, int column, int state, const char* text) {
    CheckProgressReport report{row, column, state, text != nullptr, text ? text : ""};
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_reports.push_back(std::move(report));
    }
    // A window that is gone takes nothing; the reports go with the inbox.
    ::PostMessage(m_window, WM_CHECK_PROGRESS, 0, 0);
}

std::deque<CheckProgressReport> CCheckProgressInbox::Take() {
    std::lock_guard<std::mutex> lock(m_lock);
    return std::exchange(m_reports, {});
}

CheckProgressCallback CCheckProgressInbox::CallbackOf(std::shared_ptr<CCheckProgressInbox> inbox) {
    return [inbox = std::move(inbox)](int row, int column, int state, const char* text) {
        inbox->Push(row, column, state, text);
    };
}

}  // namespace QCHELPER
