#pragma once

// A simulated video-analysis module: the command port (UDP, "TORELSGN"
// fragments carrying "QRZ418" frames, each request fragment answered by one
// "torelsgn" datagram, long replies pulled by "CONTINUE") and the search and
// set-address port (8-byte search, 84-byte answer; 64-byte set-address,
// 28-byte confirmation for the module's MAC and credentials). Write codes
// store their bodies; read codes answer the stored body in the write layout.
//
// One thread serves both sockets; the accessors may be called from any
// thread. Faults (setFault) shape the command replies:
//   silence, wrong-magic, foreign-id, junk, zero-before, bad-check, status-1,
//   short-length, counts-past, endless-continue, foreign-sender.

#include <netinet/in.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devsim {

struct AnalysisModuleOptions {
    std::string bindIp = "127.0.0.1";
    uint16_t commandPort = 13004;  // 0: ephemeral (see commandPort())
    uint16_t searchPort = 13000;   // 0: no search socket
    size_t fragmentData = 1008;    // reply bytes per fragment, at least 64
    // What the module reports and changes.
    std::string ip = "127.0.0.1";
    std::string mask = "255.255.255.0";
    std::string gateway = "127.0.0.254";
    std::array<uint8_t, 6> mac{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    std::string user = "admin";
    std::string password = "$1$ZqR7vWp3";
};

class AnalysisModule {
public:
    explicit AnalysisModule(AnalysisModuleOptions options);
    ~AnalysisModule();
    AnalysisModule(const AnalysisModule&) = delete;
    AnalysisModule& operator=(const AnalysisModule&) = delete;

    bool start(std::string* error);
    void stop();

    uint16_t commandPort() const { return m_commandPort; }
    uint16_t searchPort() const { return m_searchPort; }
    void setFault(const std::string& fault);
    void setFragmentData(size_t bytes);
    // The body last written with a write code (empty when none).
    std::vector<uint8_t> storedBody(uint16_t writeCode) const;
    void storeBody(uint16_t writeCode, std::vector<uint8_t> body);
    // Frames received (complete, checked) and CONTINUE requests answered.
    int framesReceived() const { return m_frames.load(); }
    int continuesAnswered() const { return m_continues.load(); }
    // The address the module reports now (changed by set-address).
    std::string currentIp() const;

private:
    struct Pending {
        uint32_t id = 0;
        std::vector<std::vector<uint8_t>> fragments;
        size_t next = 0;
    };

    void run();
    void onCommand(const uint8_t* data, size_t size, const sockaddr_in& from);
    void onSearch(const uint8_t* data, size_t size, const sockaddr_in& from);
    std::vector<uint8_t> replyFor(uint16_t code, uint32_t sequence,
                                  const std::vector<uint8_t>& body);
    void send(int fd, const std::vector<uint8_t>& datagram, const sockaddr_in& to);
    void sendFrom(const std::vector<uint8_t>& datagram, const sockaddr_in& to, uint32_t source);

    AnalysisModuleOptions m_options;
    int m_commandFd = -1;
    int m_searchFd = -1;
    int m_foreignFd = -1;
    uint16_t m_commandPort = 0;
    uint16_t m_searchPort = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_frames{0};
    std::atomic<int> m_continues{0};

    mutable std::mutex m_mutex;
    // @GuardedBy m_mutex
    std::string m_fault;
    size_t m_fragmentData;
    std::map<uint16_t, std::vector<uint8_t>> m_bodies;
    std::map<uint32_t, std::vector<uint8_t>> m_assembly;  // message id -> request bytes
    Pending m_pending;
    uint32_t m_ip = 0;  // network order
    uint32_t m_mask = 0;
    uint32_t m_gateway = 0;
};

}  // namespace devsim
