#pragma once

// Kernel-side Win32 functions: tick counts, sleep, module path, events with
// timed waits. Thread model: every function may be called from any thread.
// WaitForSingleObject on the thread that installed a wait pump (the UI thread
// of the MFC layer) keeps running that pump whenever WakeWaitPump says there
// is work, so messages sent to the UI thread by a worker are handled while
// the UI thread waits for that worker. Sleep never runs the pump: a plain
// sleep on the UI thread serves nothing, as on Windows.

#include <string>

#include "platform/win32/WinTypes.h"
#include "platform/win32/Win32Export.h"

// Milliseconds of the monotonic clock; wraps after 49.7 days like Windows.
WIN32_API DWORD GetTickCount();
// Milliseconds of the monotonic clock, not wrapping.
WIN32_API std::uint64_t GetTickCount64();
// Blocks the caller for ms milliseconds (never pumps, see above).
WIN32_API void Sleep(DWORD ms);

// Full path of the running executable into buffer (UTF-8, cut to size - 1);
// returns the bytes copied, 0 on failure. The module argument is ignored.
WIN32_API DWORD GetModuleFileName(HINSTANCE module, LPSTR buffer, DWORD size);

// Creates an event (auto-reset unless manualReset); the name is ignored.
// Returns the handle, to be freed with CloseHandle.
WIN32_API HANDLE CreateEvent(void* security, BOOL manualReset, BOOL initialState, LPCSTR name);
// Signals the event; non-zero on success.
WIN32_API BOOL SetEvent(HANDLE event);
// Clears the event; non-zero on success.
WIN32_API BOOL ResetEvent(HANDLE event);
// Waits up to ms (INFINITE = forever) for the event; an auto-reset event is
// cleared by the wait it releases. WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED.
// On the pump's thread the wait runs the pump each time it is woken for it.
WIN32_API DWORD WaitForSingleObject(HANDLE handle, DWORD ms);
// Frees a handle of CreateEvent; non-zero on success. No thread may still wait on it.
WIN32_API BOOL CloseHandle(HANDLE handle);

#define CreateEventW CreateEvent
#define CreateEventA CreateEvent
#define GetModuleFileNameW GetModuleFileName
#define GetModuleFileNameA GetModuleFileName

namespace win32 {

// Path of the running executable.
WIN32_API std::string ModulePath();
// Directory of the running executable with a trailing '/'.
WIN32_API std::string ModuleDirectory();

// Installs pump as the wait pump of the calling thread (one thread only):
// WaitForSingleObject on that thread runs it when it starts waiting and
// whenever WakeWaitPump is called meanwhile. Pass nullptr to remove it.
// Called by the MFC layer for its UI thread.
WIN32_API void SetWaitPump(void (*pump)());
// Runs the wait pump when the caller is the pump's thread; the waits call it.
WIN32_API void RunWaitPump();
// Tells a wait of the pump's thread that the pump has work (any thread): the
// wait wakes at once and runs it. No polling: a wait without work sleeps.
WIN32_API void WakeWaitPump();

}  // namespace win32
