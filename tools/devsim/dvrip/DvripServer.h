#pragma once

// devsim's device session port: one TCP port that serves, by the first
// request of each connection, the command connection (login, keepalive,
// alarm subscription), the picture channel (heartbeats and pictures), the
// media channel (an H.264 clip as a private frame stream in fragments) and
// the talk channel (audio frames). Stream channels need the token of a
// successful login. Threads: one acceptor and one per connection; the
// public operations may come from any thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devsim {

struct DvripTalkFrame {
    uint8_t codec = 14;
    uint8_t rateIndex = 2;
    std::vector<uint8_t> data;
    int lengthField = -1;  // -1: the real data length
};

struct DvripConfig {
    std::string bindIp = "127.0.0.1";
    uint16_t port = 0;  // 0 = ephemeral
    std::string user = "admin";
    std::string password = "admin";
    uint32_t token = 0x5EED0001;
    // Heartbeats on the picture channel every heartbeatMs (0 = only on request).
    int heartbeatMs = 0;
    // Every send is cut into pieces of this many bytes (0 = whole messages).
    size_t pieceSize = 0;
    // Media: an Annex-B H.264 stream cut into access units, frame geometry and
    // rate for the key-frame headers, fragment size, A-law audio beside it.
    std::vector<uint8_t> mediaStream;
    int mediaWidth = 320;
    int mediaHeight = 240;
    int mediaFps = 25;
    size_t fragmentSize = 8192;
    bool mediaAudio = false;
    // Talk frames sent after a talk connect.
    std::vector<DvripTalkFrame> talkFrames;
    // Faults on the stream channels: the first message announces a length of
    // 0xFFFFFF00; or the channel closes halfway through its first message.
    bool oversizedLength = false;
    bool closeMidMessage = false;
};

class DvripServer {
public:
    explicit DvripServer(DvripConfig config);
    ~DvripServer();
    DvripServer(const DvripServer&) = delete;
    DvripServer& operator=(const DvripServer&) = delete;

    // Listens and starts accepting; false when the port cannot be opened.
    bool start();
    // Closes every connection and joins the threads.
    void stop();
    uint16_t port() const { return m_port; }

    int logins() const { return m_logins.load(); }
    int refusedLogins() const { return m_refused.load(); }
    int keepalives() const { return m_keepalives.load(); }
    int alarmSubscriptions() const { return m_alarms.load(); }
    int snapConnects() const { return m_snapConnects.load(); }
    int mediaConnects() const { return m_mediaConnects.load(); }
    int talkConnects() const { return m_talkConnects.load(); }
    // Access units of the media stream (what one media connection sends).
    size_t mediaFrames() const;

    // On the newest picture channel: n heartbeats, or a big and a small
    // picture (types 0 and 1; values at header bytes 10..11 and 12..13).
    // False without a picture channel.
    bool sendHeartbeats(int n);
    bool sendPictures(const std::vector<uint8_t>& big, const std::vector<uint8_t>& small,
                      uint16_t value2, uint16_t value4);
    // Switches the periodic heartbeats off or on ("heartbeats stopped").
    void setHeartbeats(bool on) { m_heartbeatsOn.store(on); }
    // Closes every open connection (the device drops its sessions).
    void dropAll();

private:
    struct Conn;
    void acceptLoop();
    void serve(std::shared_ptr<Conn> conn);
    void serveCommands(Conn& conn, const uint8_t* first);
    void servePictures(const std::shared_ptr<Conn>& conn);
    void serveMedia(Conn& conn);
    void serveTalk(Conn& conn);
    bool tokenValid(const uint8_t* header) const;
    // The newest picture channel, or null.
    std::shared_ptr<Conn> pictureConn();
    // Sends bytes in pieces of the configured size.
    bool send(Conn& conn, const std::vector<uint8_t>& bytes);
    // Fault handling of a stream channel's first message; true when it ended the channel.
    bool faultFirst(Conn& conn, uint8_t mark, const std::vector<uint8_t>& first);

    DvripConfig m_config;
    std::vector<std::vector<uint8_t>> m_units;  // access units of the media stream
    int m_listenFd = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_heartbeatsOn{true};
    std::atomic<bool> m_loggedIn{false};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Conn>> m_conns;  // @GuardedBy m_mutex
    std::vector<std::thread> m_threads;          // @GuardedBy m_mutex
    std::weak_ptr<Conn> m_picture;               // @GuardedBy m_mutex
    std::atomic<int> m_logins{0};
    std::atomic<int> m_refused{0};
    std::atomic<int> m_keepalives{0};
    std::atomic<int> m_alarms{0};
    std::atomic<int> m_snapConnects{0};
    std::atomic<int> m_mediaConnects{0};
    std::atomic<int> m_talkConnects{0};
};

// Access units of an Annex-B H.264 stream: each starts at an access unit
// delimiter, SPS, or a slice whose first macroblock is 0 after a slice.
std::vector<std::vector<uint8_t>> splitAccessUnits(const std::vector<uint8_t>& stream);
// True when the access unit holds an IDR slice.
bool isKeyUnit(const std::vector<uint8_t>& unit);

}  // namespace devsim
