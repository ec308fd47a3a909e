#pragma once

// How the batch check reports to the automatic check window: a callback
// with (row, column, state, text); row is the device's place in the walk,
// column a list column (2 to 7), state a CheckState, text the cell text
// (null: empty). Row -1 marks an operator stop.
//
// The callback runs on the check's worker. The window's callback only
// queues the report in an inbox it shares with the window and posts the
// window a wake-up; the window takes the reports on the UI thread. The
// inbox outlives whichever of the two goes first. Thread-safe.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/mfc/WinUser.h"

class CDlgConfiguration;

using CheckProgressCallback = std::function<void(int row, int column, int state, const char* text)>;

// What the batch check's worker gets: the page and its own copy of the callback.
struct BatchCheckTask {
    CDlgConfiguration* page = nullptr;
    CheckProgressCallback callback;
};

// Posted to the window when its inbox got reports.
constexpr UINT WM_CHECK_PROGRESS = WM_USER + 1002;

namespace QCHELPER {

struct CheckProgressReport {
    int row = 0;
    int column = 0;
    int state = 0;
    bool hasText = false;
    std::string text;
};

class CCheckProgressInbox {
public:
    explicit CCheckProgressInbox(HWND window) : m_window(window) {}
    // Queues the report and wakes the window (any thread).
    void Push(int row, int column, int state, const char* text);
    // The reports queued so far, oldest first (the window's UI thread).
    std::deque<CheckProgressReport> Take();
    // A callback that pushes into inbox.
    static CheckProgressCallback CallbackOf(std::shared_ptr<CCheckProgressInbox> inbox);

private:
    const HWND m_window;
    std::mutex m_lock;
    std::deque<CheckProgressReport> m_reports;  // @GuardedBy m_lock
};

}  // namespace QCHELPER
