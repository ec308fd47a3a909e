#pragma once

// Child processes for tests: run a program with an argument vector (no shell,
// so paths and arguments need no quoting) and capture what it prints.

#include <sys/types.h>

#include <string>
#include <vector>

namespace orlextest {

struct RunOptions {
    std::string workDir;      // the child's working folder; empty: ours
    bool mergeStderr = true;  // stderr into output (as "2>&1"); else into errors
    int timeoutMs = 60000;    // the child is killed after this long
};

struct RunResult {
    int status = -1;        // exit code (127: not found); 128 + signal when killed; -1: no fork
    bool timedOut = false;  // killed because timeoutMs passed
    std::string output;     // stdout (and stderr when merged)
    std::string errors;     // stderr when not merged; why it did not start
    bool ok() const { return status == 0; }
};

// Runs argv[0] (looked up on PATH) with the other elements as its arguments,
// stdin from /dev/null, and waits for it. Blocks the calling thread.
RunResult run(const std::vector<std::string>& argv, const RunOptions& options = {});

// Runs a command line through /bin/sh -c, for the few tests that need a
// pipeline; prefer run() with an argument vector.
RunResult runShell(const std::string& command, const RunOptions& options = {});

// How a child ended, as waitForExit() saw it.
struct ChildExit {
    bool exited = false;    // ended by exit(); code holds its status
    int code = -1;          // exit status when exited
    bool timedOut = false;  // still running after the time-out: killed (SIGKILL) and reaped
};

// Waits at most timeoutMs for the child pid (forked by the caller), polling
// every 10 ms; a child still running then is killed and reaped, so no test
// leaves one behind or waits for ever. Blocks the calling thread.
ChildExit waitForExit(pid_t pid, int timeoutMs);

}  // namespace orlextest
