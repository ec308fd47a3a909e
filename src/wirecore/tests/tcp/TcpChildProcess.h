#pragma once

// Runs one (disabled) case of this test program in a child process, for
// scenarios that change process-wide state: a lowered descriptor limit, a
// whole module shutdown.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace tcptest {

class ChildProcess {
public:
    // Starts this program with only `testName` selected (a DISABLED_ case)
    // and the extra "NAME=value" entries in its environment (replacing
    // inherited ones of the same name).
    ChildProcess(const std::string& testName, const std::vector<std::string>& extraEnv) {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string filter = "--gtest_filter=" + testName;
        std::string disabled = "--gtest_also_run_disabled_tests";
        std::vector<char*> argv = {const_cast<char*>("/proc/self/exe"), &filter[0], &disabled[0],
                                   nullptr};
        std::vector<std::string> env(extraEnv);
        for (char** e = environ; *e != nullptr; ++e) {
            std::string entry(*e);
            bool replaced = false;
            for (const std::string& extra : extraEnv) {
                replaced |=
                    entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
            }
            if (!replaced) {
                env.push_back(entry);
            }
        }
        std::vector<char*> envp;
        for (std::string& s : env) {
            envp.push_back(&s[0]);
        }
        envp.push_back(nullptr);
        if (posix_spawn(&m_pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data()) !=
            0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        m_out = fds[0];
    }
    ~ChildProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) {
            ::close(m_out);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    // Reads output until it contains `token` or ms pass; true when found.
    bool waitForOutput(const std::string& token, int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (m_output.find(token) == std::string::npos) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end - std::chrono::steady_clock::now())
                            .count();
            if (left <= 0 || !readSome(static_cast<int>(left))) {
                return m_output.find(token) != std::string::npos;
            }
        }
        return true;
    }
    // Reads to the end (at most ms, then kills it); the exit code, or -1
    // when it did not exit normally.
    int finish(int ms) {
        waitForOutput("\x01never\x01", ms);
        if (m_pid <= 0) {
            return -1;
        }
        int status = 0;
        // The output ends a moment before the process does.
        pid_t done = 0;
        for (int i = 0; i < 200 && (done = ::waitpid(m_pid, &status, WNOHANG)) == 0; ++i) {
            ::usleep(10000);
        }
        if (done == 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            status = -1;
        }
        m_pid = -1;
        return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& output() const { return m_output; }

private:
    // One read (waiting at most ms); false at the end of the output or on time-out.
    bool readSome(int ms) {
        if (m_out < 0) {
            return false;
        }
        pollfd p{m_out, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) {
            return false;
        }
        char buf[4096];
        ssize_t n = ::read(m_out, buf, sizeof(buf));
        if (n <= 0) {
            return false;
        }
        m_output.append(buf, static_cast<size_t>(n));
        return true;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_output;
};

}  // namespace tcptest
