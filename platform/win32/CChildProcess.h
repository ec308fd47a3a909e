#pragma once

// A child program with its standard output on a pipe and its standard error
// on the same pipe or a second one, the way the Wi-Fi test runs its iperf
// server. Started with posix_spawn from an argument vector (no shell) in a
// process group of its own, so Kill and Terminate end the program and
// everything it started. One owner thread; Pid may be read from any thread.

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

    // Where the child's standard error goes.
    enum class Errors { WithOutput, OwnPipe };

    // Starts argv[0] (searched in PATH when it has no '/') with argv, in
    // workDir when not empty; standard error on the output pipe or (OwnPipe)
    // a pipe of its own for ReadErrors. 0 on success, -1 when it could not be
    // started.
    int Start(const std::vector<std::string>& argv, const std::string& workDir = {},
              Errors errors = Errors::WithOutput);
    // Bytes waiting on the pipe (PeekNamedPipe); 0 when none, -1 when no pipe.
    int Available() const;
    // Reads up to size bytes, waiting at most timeoutMs for the first byte.
    // Returns the bytes read, 0 at time-out, -1 at the end of the output.
    int Read(char* buffer, int size, int timeoutMs);
    // Read on the error pipe (Errors::OwnPipe); -1 without one.
    int ReadErrors(char* buffer, int size, int timeoutMs);
    // Sends SIGKILL to the child's process group. True when a child was running.
    bool Kill();
    // SIGTERM to the child's process group; SIGKILL when the child has not
    // ended after graceMs; then reaps it. True when a child was running.
    bool Terminate(int graceMs);
    // Waits up to timeoutMs (-1 forever) for the end of the child. Returns 1
    // when it has ended (exitCode: its exit status, or 128 + signal), else 0.
    int Wait(int timeoutMs, int* exitCode = nullptr);
    // Process id of the child (its group id too), 0 when none was started.
    pid_t Pid() const { return m_pid; }

private:
    void ClosePipe();
    static int ReadPipe(int fd, char* buffer, int size, int timeoutMs);

    pid_t m_pid = 0;
    int m_pipe = -1;
    int m_errorPipe = -1;
    bool m_reaped = true;
    int m_status = 0;
};

// SIGKILL to the process group of pid (a child started by CChildProcess).
WIN32_API bool KillProcessGroup(pid_t pid);

}  // namespace win32
