#pragma once

// A child program with its standard output and error on one pipe, the way the
// Wi-Fi test runs its iperf server. Started with posix_spawn from an argument
// vector (no shell) in a process group of its own, so Kill ends the program
// and everything it started. One owner thread; Pid may be read from any thread.

#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/win32/Win32Export.h"

namespace win32 {

class WIN32_API CChildProcess {
public:
    CChildProcess() = default;
    // Kills a still running child and reaps it.
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Starts argv[0] (searched in PATH when it has no '/') with argv, in
    // workDir when not empty. 0 on success, -1 when it could not be started.
    int Start(const std::vector<std::string>& argv, const std::string& workDir = {});
    // Bytes waiting on the pipe (PeekNamedPipe); 0 when none, -1 when no pipe.
    int Available() const;
    // Reads up to size bytes, waiting at most timeoutMs for the first byte.
    // Returns the bytes read, 0 at time-out, -1 at the end of the output.
    int Read(char* buffer, int size, int timeoutMs);
    // Sends SIGKILL to the child's process group. True when a child was running.
    bool Kill();
    // Waits up to timeoutMs (-1 forever) for the end of the child. Returns 1
    // when it has ended (exitCode: its exit status, or 128 + signal), else 0.
    int Wait(int timeoutMs, int* exitCode = nullptr);
    // Process id of the child (its group id too), 0 when none was started.
    pid_t Pid() const { return m_pid; }

private:
    void ClosePipe();

    pid_t m_pid = 0;
    int m_pipe = -1;
    bool m_reaped = true;
    int m_status = 0;
};

// SIGKILL to the process group of pid (a child started by CChildProcess).
WIN32_API bool KillProcessGroup(pid_t pid);

}  // namespace win32
