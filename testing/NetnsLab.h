#pragma once

// A private network for tests that search or reach devices: the test process
// moves into a new network namespace (the station), device namespaces hang off
// a bridge through veth pairs, addresses 10.99.0.0/16 inside them only. The
// station's default route goes via gatewayAddr() (no host answers there), so
// the station's adapter counts as one with a gateway. Needs root; nothing is
// sent outside these namespaces. Threads started before the lab stay where
// they were; the destructor moves the calling thread back, so one process may
// build one lab after another.

#include <sys/types.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace orlextest {

class NetnsLab {
public:
    // True when namespaces can be made (root and the ip tool).
    static bool available();

    // Moves the calling thread (and the threads it starts later) into a new
    // namespace with the bridge at stationAddr(); devices namespaces follow.
    explicit NetnsLab(int devices);
    // Removes the device namespaces and returns the calling thread (the one
    // that built the lab) to the namespace it came from.
    ~NetnsLab();
    NetnsLab(const NetnsLab&) = delete;
    NetnsLab& operator=(const NetnsLab&) = delete;

    bool ok() const { return m_ok; }
    static const char* stationAddr() { return "10.99.0.1"; }
    // The station's default gateway (an address of the bridge's network that nobody holds).
    static const char* gatewayAddr() { return "10.99.0.254"; }
    // Address of device i (10.99.0.10 + i).
    static std::string deviceAddr(int i);
    // Name of device i's namespace (for "ip netns exec").
    std::string deviceNs(int i) const;
    // Adds further addresses to device i's interface (10.99.1.1, 10.99.1.2, ...;
    // the k-th is extraDeviceAddr(k)).
    bool addDeviceAddrs(int i, int count);
    static std::string extraDeviceAddr(int k);

    // Runs fn on a thread inside device i's namespace.
    std::thread runInDevice(int i, std::function<void()> fn) const;

    // Starts program (with args) inside device i's namespace; its pid, or -1.
    pid_t spawnInDevice(int i, const std::string& program,
                        const std::vector<std::string>& args) const;
    // Ends a process spawnInDevice started (SIGTERM, then waits at most 3 s).
    static void stopProcess(pid_t pid);
    // Program of this build beside the test program (bin folder), e.g. "devsim".
    static std::string buildProgram(const std::string& name);

    // Runs a shell command; true on exit status 0.
    static bool sh(const std::string& cmd);

private:
    bool m_ok = false;
    std::string m_prefix;
    int m_devices = 0;
    int m_homeNs = -1;  // the namespace the lab was built from
};

}  // namespace orlextest
