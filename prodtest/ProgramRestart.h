#pragma once

// Starting the program again (after a language change): the running process
// is replaced by /proc/self/exe with the same arguments, every descriptor
// above 2 closed on the way, so the new process can bind the search ports.
// UI thread.

#include <functional>
#include <string>
#include <vector>

// Re-executes the program; returns only when that failed (false).
bool RestartProgram();
// The arguments the process was started with (/proc/self/cmdline).
std::vector<std::string> ProgramArguments();
// Tests replace the exec: hook gets the arguments and returns whether the
// "exec" succeeded (RestartProgram then returns true). Empty: the real exec.
void SetRestartHookForTest(std::function<bool(const std::vector<std::string>&)> hook);
