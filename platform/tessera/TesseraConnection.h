#pragma once

// One TCP connection to a device's SDK port: synchronous requests matched to replies by
// sequence number, and a reader thread that hands every event frame to a sink.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/tessera/TesseraWire.h"

namespace tessera {

class TesseraConnection : public std::enable_shared_from_this<TesseraConnection> {
public:
    // Event frame handler, called on the reader thread without any lock of this class.
    using EventSink = std::function<void(const wire::Header&, const uint8_t*, size_t)>;
    // Called once on the reader thread when the connection ends, unless close() ended it.
    using CloseSink = std::function<void()>;

    ~TesseraConnection();

    // Connects to ip:port within timeoutMs. Null with *err set to an SDK_ERR_* code.
    static std::shared_ptr<TesseraConnection> connect(const std::string& ip, uint16_t port,
                                                      int timeoutMs, int* err);

    // Wraps a socket that is already connected (test and fuzz harnesses).
    static std::shared_ptr<TesseraConnection> adopt(int fd);

    // Starts the reader thread, which keeps the object alive until it ends. Call once.
    void start(EventSink events, CloseSink closed);

    // Sends a request and waits up to waitMs for its reply. Returns SDK_ERR_NONE with the
    // reply's status and payload, or SDK_ERR_TIMEOUT / SDK_ERR_DISCONNECTED. Any thread.
    int request(uint16_t command, int32_t channel, const std::string& payload, int waitMs,
                int32_t* status, std::string* reply);

    // Sends a frame that has no reply. False when the connection is gone.
    bool post(uint16_t command, int32_t channel, const std::string& payload);

    // False once the peer ended the connection or close() began.
    bool alive() const;

    // Shuts the socket down and joins the reader (detaches when called on the reader
    // thread itself). The close sink is not called. Idempotent.
    void close();

private:
    struct Pending {
        bool done = false;
        int32_t status = 0;
        std::string payload;
    };

    explicit TesseraConnection(int fd);
    bool sendFrame(const wire::Header& h, const std::string& payload);
    void readLoop();

    int m_fd;
    std::thread m_reader;                        // joined or detached once, under m_joinMutex
    std::mutex m_joinMutex;                      // several threads may close at once
    std::atomic<std::thread::id> m_readerId{};  // set by the reader itself first
    EventSink m_events;
    CloseSink m_closed;

    mutable std::mutex m_mutex;  // guards m_pending, m_seq, m_dead, m_closing
    std::condition_variable m_cv;
    std::map<uint32_t, std::shared_ptr<Pending>> m_pending;
    uint32_t m_seq = 0;
    bool m_dead = false;
    bool m_closing = false;
    std::mutex m_sendMutex;  // one frame at a time on the socket
};

}  // namespace tessera
