#pragma once

// Internal to the com stand-in (not part of its API): the one place that
// reaches platform/mfc's UI thread, for objects that live there.

#include <functional>

namespace com {

// True on the window system's UI thread.
bool IsOnUiThread();
// Runs fn on the UI thread and waits for it (on the UI thread itself it runs
// at once); the UI thread's waits keep serving such calls. False, with fn
// not run, when no UI thread runs.
bool RunOnUiThread(const std::function<void()>& fn);

}  // namespace com
