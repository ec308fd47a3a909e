#pragma once

// The music receiver of one device: a TCP listener (on each of its addresses,
// one port) that takes uploads of music files in the device's format. Header 1
// (544 bytes: magic 0xE0AF, code 0xFF07, 16 at 12, the size at 16, the name at
// 20 within 128 bytes with its terminator) is answered with 544 bytes, header 2
// (code 0x2101) too, then exactly size bytes are read and the name joins the
// music file list (command 113; a full list refuses the upload at header 1).
// One upload at a time: a first header that arrives while an upload runs is
// refused ("music-busy"); a connection that closes without sending anything is
// "music-idle". At most 8 connections are served at once. Each header and the file's digest (FNV-1a
// 32) are journalled as "music-..." lines. Faults: music-refuse, music-close-header1, music-stall,
// music-close-data=N (FaultSet.h).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tools/devsim/SimContext.h"

namespace devsim {

class MusicReceiver {
public:
    static constexpr size_t kHeaderBytes = 544;
    static constexpr uint16_t kMagic = 0xE0AF;
    static constexpr uint16_t kFileCode = 0xFF07;
    static constexpr uint16_t kDataCode = 0x2101;

    MusicReceiver(SimContext& ctx, SimDevice& device, std::vector<std::string> addresses,
                  uint16_t port);
    ~MusicReceiver();
    MusicReceiver(const MusicReceiver&) = delete;
    MusicReceiver& operator=(const MusicReceiver&) = delete;

    // Opens the listeners and starts the thread; false with *error.
    bool start(std::string* error);
    void stop();

private:
    bool listen(std::string* error);
    void closeListeners();
    void run();
    void session(int fd);
    // After header 1, holding the busy flag: the answers, header 2 and the data.
    void upload(int fd, uint32_t size, const std::string& name);
    // Reads and checks one header; its size and name. False ends the session.
    bool header(int fd, uint16_t code, uint32_t* size, std::string* name);
    void journal(const std::string& line) { m_ctx.journal(m_device, line); }

    SimContext& m_ctx;
    SimDevice& m_device;
    std::vector<std::string> m_addresses;
    uint16_t m_port;
    std::vector<int> m_listeners;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_busy{false};
    std::thread m_thread;
    struct Session {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    // Joins the sessions that ended (all of them with wait).
    void reap(bool wait);
    std::vector<Session> m_sessions;  // the accepting thread's (and stop's once it ended)
};

}  // namespace devsim
