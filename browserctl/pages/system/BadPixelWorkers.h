#pragma once

// The factory page's bad-pixel test workers. A worker owns its state through a
// shared reference, never the page: the device call may outlive the page and
// its window, and all it touches afterwards is a WM_CLOSE posted to the note
// box, which is dropped once that window is gone. The process joins the
// workers at exit, each for a bounded time (a worker still in its device call
// then is left to the process's end).

#include "browserctl/core/Kq410Export.h"
#include <functional>

#include "platform/mfc/Mfc.h"

namespace badpixel {

// Starts work (the device call) on a new thread; when it returns, WM_CLOSE is
// posted to note (null: nothing). UI thread.
KQ410_API void Start(std::function<void()> work, HWND note);
// True while a worker started here has not finished. Any thread.
KQ410_API bool Running();
// Joins the finished workers; waits for the others up to waitMs (tests, exit).
KQ410_API void JoinAll(int waitMs);

}  // namespace badpixel
