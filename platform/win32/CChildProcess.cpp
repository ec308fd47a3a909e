#include "platform/win32/CChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace win32 {

CChildProcess::~CChildProcess() {
    if (m_pid > 0 && !m_reaped) {
        Kill();
        Wait(-1);
    }
    ClosePipe();
}

void CChildProcess::ClosePipe() {
    for (int* fd : {&m_pipe, &m_errorPipe}) {
        if (*fd >= 0) {
            ::close(*fd);
        }
        *fd = -1;
    }
}

int CChildProcess::Start(const std::vector<std::string>& argv, const std::string& workDir,
                         Errors errors) {
    if (argv.empty() || (m_pid > 0 && !m_reaped)) {
        return -1;
    }
    ClosePipe();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return -1;
    }
    int errorFds[2] = {-1, -1};
    if (errors == Errors::OwnPipe && ::pipe2(errorFds, O_CLOEXEC) != 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return -1;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errorFds[1] >= 0 ? errorFds[1] : fds[1], 2);
    if (!workDir.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    }
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);

    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = argv[0].find('/') == std::string::npos
                 ? posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ)
                 : posix_spawn(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(fds[1]);
    if (errorFds[1] >= 0) {
        ::close(errorFds[1]);
    }
    if (rc != 0) {
        ::close(fds[0]);
        if (errorFds[0] >= 0) {
            ::close(errorFds[0]);
        }
        return -1;
    }
    m_pid = pid;
    m_pipe = fds[0];
    m_errorPipe = errorFds[0];
    m_reaped = false;
    m_status = 0;
    return 0;
}

int CChildProcess::Available() const {
    if (m_pipe < 0) {
        return -1;
    }
    int n = 0;
    if (::ioctl(m_pipe, FIONREAD, &n) != 0) {
        return -1;
    }
    return n;
}

int CChildProcess::Read(char* buffer, int size, int timeoutMs) {
    return ReadPipe(m_pipe, buffer, size, timeoutMs);
}

int CChildProcess::ReadErrors(char* buffer, int size, int timeoutMs) {
    return ReadPipe(m_errorPipe, buffer, size, timeoutMs);
}

int CChildProcess::ReadPipe(int fd, char* buffer, int size, int timeoutMs) {
    if (fd < 0 || buffer == nullptr || size <= 0) {
        return -1;
    }
    pollfd p{fd, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    if (r == 0) {
        return 0;
    }
    if (r < 0) {
        return -1;
    }
    ssize_t n;
    do {
        n = ::read(fd, buffer, static_cast<size_t>(size));
    } while (n < 0 && errno == EINTR);
    return n > 0 ? static_cast<int>(n) : -1;
}

bool CChildProcess::Kill() {
    if (m_pid <= 0 || m_reaped) {
        return false;
    }
    return KillProcessGroup(m_pid);
}

bool CChildProcess::Terminate(int graceMs) {
    if (m_pid <= 0 || m_reaped) {
        return false;
    }
    if (::kill(-m_pid, SIGTERM) != 0) {
        ::kill(m_pid, SIGTERM);
    }
    if (Wait(graceMs) == 0) {
        Kill();
        Wait(-1);
    }
    return true;
}

int CChildProcess::Wait(int timeoutMs, int* exitCode) {
    if (m_pid <= 0) {
        return 0;
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!m_reaped) {
        int status = 0;
        pid_t r = ::waitpid(m_pid, &status, timeoutMs < 0 ? 0 : WNOHANG);
        if (r == m_pid) {
            m_reaped = true;
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (r < 0 && errno != EINTR) {
            m_reaped = true;
            m_status = -1;
            break;
        }
        if (timeoutMs >= 0) {
            if (std::chrono::steady_clock::now() >= end) {
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    if (exitCode) {
        *exitCode = m_status;
    }
    return 1;
}

bool KillProcessGroup(pid_t pid) {
    if (pid <= 0) {
        return false;
    }
    return ::kill(-pid, SIGKILL) == 0 || ::kill(pid, SIGKILL) == 0;
}

}  // namespace win32
