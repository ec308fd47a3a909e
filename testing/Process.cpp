#include "testing/Process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace orlextest {

namespace {

void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Reads both pipes until they close or the deadline passes; false on time-out.
bool drain(int& out, int& err, std::string& output, std::string& errors, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buf[65536];
    while (out >= 0 || err >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            return false;
        }
        pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
        const int n = ::poll(fds, 2, static_cast<int>(left));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        int* fdOf[2] = {&out, &err};
        std::string* textOf[2] = {&output, &errors};
        for (int i = 0; i < 2; ++i) {
            if (*fdOf[i] < 0 || fds[i].revents == 0) {
                continue;
            }
            const ssize_t got = ::read(*fdOf[i], buf, sizeof buf);
            if (got > 0) {
                textOf[i]->append(buf, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                closeFd(*fdOf[i]);
            }
        }
    }
    return true;
}

}  // namespace

RunResult run(const std::vector<std::string>& argv, const RunOptions& options) {
    RunResult r;
    if (argv.empty()) {
        r.errors = "no program given";
        return r;
    }
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    if (::pipe2(outPipe, O_CLOEXEC) != 0 ||
        (!options.mergeStderr && ::pipe2(errPipe, O_CLOEXEC) != 0)) {
        r.errors = std::string("pipe: ") + strerror(errno);
        closeFd(outPipe[0]);
        closeFd(outPipe[1]);
        return r;
    }
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        // Child: only async-signal-safe calls until exec.
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull >= 0) {
            ::dup2(devNull, 0);
        }
        ::dup2(outPipe[1], 1);
        ::dup2(options.mergeStderr ? outPipe[1] : errPipe[1], 2);
        if (!options.workDir.empty() && ::chdir(options.workDir.c_str()) != 0) {
            _exit(126);
        }
        ::execvp(args[0], args.data());
        _exit(127);
    }
    closeFd(outPipe[1]);
    closeFd(errPipe[1]);
    if (pid < 0) {
        r.errors = std::string("fork: ") + strerror(errno);
        closeFd(outPipe[0]);
        closeFd(errPipe[0]);
        return r;
    }
    if (!drain(outPipe[0], errPipe[0], r.output, r.errors, options.timeoutMs)) {
        r.timedOut = true;
        ::kill(pid, SIGKILL);
        closeFd(outPipe[0]);
        closeFd(errPipe[0]);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        r.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        r.status = 128 + WTERMSIG(status);
    }
    return r;
}

ChildExit waitForExit(pid_t pid, int timeoutMs) {
    ChildExit e;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 || (done < 0 && errno == EINTR)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            e.timedOut = true;
            return e;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (done == pid && WIFEXITED(status)) {
        e.exited = true;
        e.code = WEXITSTATUS(status);
    }
    return e;
}

RunResult runShell(const std::string& command, const RunOptions& options) {
    return run({"/bin/sh", "-c", command}, options);
}

}  // namespace orlextest
