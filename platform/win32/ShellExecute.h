#pragma once

// Opening a file, a URL or a program with the desktop's handler. Nothing goes
// through a shell: a program is started from an argument vector, anything else
// is handed to the opener ("xdg-open" unless set) as one argument.

#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"
#include "platform/win32/Win32Export.h"

constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_NOASSOC = 31;

// verb null or "open": an executable file is run with params split at blanks
// (no shell quoting or expansion) in dir; any other file or URL is opened by
// the opener. Returns a value above 32 on success, SE_ERR_FNF or
// SE_ERR_NOASSOC on failure. The child runs detached and is reaped in the background.
WIN32_API HINSTANCE ShellExecute(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR params, LPCSTR dir,
                                 int show);
#define ShellExecuteW ShellExecute
#define ShellExecuteA ShellExecute

namespace win32 {

// Replaces the opener program and its leading arguments (tests use a recorder).
WIN32_API void SetDesktopOpener(const std::vector<std::string>& command);
// Starts argv detached (own process group, no shell), reaped in the
// background. True when it started.
WIN32_API bool SpawnDetached(const std::vector<std::string>& argv, const std::string& dir = {});

}  // namespace win32
