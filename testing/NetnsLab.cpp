#include "testing/NetnsLab.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>

#include <cstdio>
#include <cstdlib>

namespace orlextest {

bool NetnsLab::available() {
    return geteuid() == 0 && access("/sbin/ip", X_OK) == 0;
}

bool NetnsLab::sh(const std::string& cmd) {
    int rc = std::system((cmd + " >/dev/null 2>&1").c_str());
    return rc == 0;
}

std::string NetnsLab::deviceAddr(int i) {
    return "10.99.0." + std::to_string(10 + i);
}

std::string NetnsLab::deviceNs(int i) const {
    return m_prefix + "d" + std::to_string(i);
}

namespace {

// Device namespaces left by test processes that died before their clean-up.
void removeStale() {
    DIR* d = opendir("/var/run/netns");
    if (d == nullptr) {
        return;
    }
    while (dirent* e = readdir(d)) {
        int pid = 0;
        int device = 0;
        if (std::sscanf(e->d_name, "olab%dd%d", &pid, &device) != 2 || pid <= 0) {
            continue;
        }
        if (kill(pid, 0) != 0 && errno == ESRCH) {
            NetnsLab::sh(std::string("ip netns del ") + e->d_name);
        }
    }
    closedir(d);
}

}  // namespace

NetnsLab::NetnsLab(int devices) {
    if (!available()) {
        return;
    }
    removeStale();
    m_homeNs = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (m_homeNs < 0 || unshare(CLONE_NEWNET) != 0) {
        return;
    }
    m_prefix = "olab" + std::to_string(getpid());
    // Snooping off: without a querier the bridge would drop group traffic.
    if (!sh("ip link set lo up") ||
        !sh("ip link add cbr0 type bridge mcast_snooping 0 && ip link set cbr0 up") ||
        !sh(std::string("ip addr add ") + stationAddr() + "/16 brd 10.99.255.255 dev cbr0") ||
        !sh(std::string("ip route add default via ") + gatewayAddr() + " dev cbr0")) {
        return;
    }
    for (int i = 0; i < devices; ++i) {
        std::string ns = deviceNs(i);
        std::string s = "cs" + std::to_string(i);
        if (!sh("ip netns add " + ns)) {
            return;
        }
        m_devices = i + 1;
        if (!sh("ip link add " + s + " type veth peer name eth0 netns " + ns) ||
            !sh("ip link set " + s + " master cbr0 up") ||
            !sh("ip netns exec " + ns + " ip link set lo up") ||
            !sh("ip netns exec " + ns + " ip addr add " + deviceAddr(i) +
                "/16 brd 10.99.255.255 dev eth0") ||
            !sh("ip netns exec " + ns + " ip link set eth0 up") ||
            !sh("ip netns exec " + ns + " ip route add default dev eth0")) {
            return;
        }
    }
    m_ok = true;
}

NetnsLab::~NetnsLab() {
    for (int i = 0; i < m_devices; ++i) {
        sh("ip netns del " + deviceNs(i));
    }
    if (m_homeNs >= 0) {
        if (setns(m_homeNs, CLONE_NEWNET) != 0) {
            std::perror("setns back to the home namespace");
        }
        close(m_homeNs);
    }
}

bool NetnsLab::addDeviceAddrs(int i, int count) {
    std::string ns = deviceNs(i);
    for (int k = 0; k < count; ++k) {
        if (!sh("ip netns exec " + ns + " ip addr add " + extraDeviceAddr(k) + "/16 dev eth0")) {
            return false;
        }
    }
    return true;
}

std::string NetnsLab::extraDeviceAddr(int k) {
    return "10.99." + std::to_string(1 + k / 250) + "." + std::to_string(1 + k % 250);
}

std::thread NetnsLab::runInDevice(int i, std::function<void()> fn) const {
    std::string path = "/var/run/netns/" + deviceNs(i);
    return std::thread([path, fn = std::move(fn)]() {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || setns(fd, CLONE_NEWNET) != 0) {
            std::fprintf(stderr, "cannot enter %s\n", path.c_str());
            if (fd >= 0) {
                close(fd);
            }
            return;
        }
        close(fd);
        fn();
    });
}

pid_t NetnsLab::spawnInDevice(int i, const std::string& program,
                              const std::vector<std::string>& args) const {
    std::vector<std::string> all = {"ip", "netns", "exec", deviceNs(i), program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        execv("/sbin/ip", argv.data());
        _exit(127);
    }
    return pid;
}

void NetnsLab::stopProcess(pid_t pid) {
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string NetnsLab::buildProgram(const std::string& name) {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return name;
    }
    self[n] = 0;
    std::string dir(self);
    dir = dir.substr(0, dir.rfind('/'));
    return dir + "/" + name;
}

}  // namespace orlextest
