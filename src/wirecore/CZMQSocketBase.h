#pragma once

// One ZeroMQ socket with its own context and poll thread. The socket is used
// only on that thread: it receives, hands messages to the handler, and
// drains the send queue, which any thread may fill (requests, and replies
// made outside the poll thread). A send wakes the poll thread at once.
// Queued messages that would block stay queued for the next pass.
// Settings: "mqsvr.msg.maxsize" (largest body, 0x100000).

#include <ace/Task.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <zmq.hpp>

#include "bedrock/CData.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

class CZMQMessage;

// Receiver of the socket's messages; called on its poll thread.
class WIRECORE_API CZMQMsgHandler {
public:
    virtual void onMessage(CZMQMessage& msg) = 0;

protected:
    ~CZMQMsgHandler() = default;
};

class WIRECORE_API CZMQSocketBase : public ACE_Task_Base {
public:
    static const unsigned kQueueLimit = 1000;

    // A weak reference for deferred replies: sendReply through it fails with
    // -1 once the socket is gone.
    struct Handle {
        std::mutex mutex;
        CZMQSocketBase* socket;
    };

    // type: ZMQ_DEALER (client) or ZMQ_ROUTER (server).
    explicit CZMQSocketBase(int type);
    ~CZMQSocketBase() override;

    // Starts the poll thread; 0, or -1 when it cannot start.
    virtual int start();
    // Sets the stop flag, wakes the thread and waits for it to end.
    virtual void stop();

    // Queues a request (header "t=req", id) for the poll thread: 0, -1 when
    // the length exceeds the largest body, -2 when 1000 are queued.
    int send(int id, const char* body, int length, const CData& identity);
    int send(int id, const char* body, int length);
    // A reply: sent at once on the poll thread, queued from other threads
    // (see sendMQResponse).
    int sendReply(int id, const char* body, int length, const CData& identity);

    void setHandler(CZMQMsgHandler* handler) { m_handler = handler; }
    virtual void toStream(std::ostream& out);
    // The last received body ("" before any).
    std::string lastMessage() const;

    int socketType() const { return m_type; }
    unsigned maxBodySize() const { return m_maxBody; }
    unsigned queuedCount() const;
    unsigned sentCount() const { return m_sent; }
    std::shared_ptr<Handle> handle() const { return m_handle; }
    // True on this socket's poll thread.
    bool onPollThread() const { return std::this_thread::get_id() == m_pollThread.load(); }

    int svc() override;

protected:
    // Binds or connects (poll thread).
    virtual void onStart() = 0;
    // After every pass (poll thread); nothing here.
    virtual void checkReconnect() {}
    // Sends queued messages until one would block (poll thread).
    virtual void flushSendQueue();
    // Recreates the socket in the same context (poll thread).
    void resetSocket();

    zmq::context_t m_context;
    std::unique_ptr<zmq::socket_t> m_socket;
    std::atomic<unsigned> m_silence{0};  // ms without a received message

private:
    struct Entry {
        bool reply;
        int id;
        std::string body;
        CData identity;
    };
    int enqueue(Entry&& e);
    void receive();
    void wake();
    // Sends one entry: 1 sent, 0 would block (nothing sent), -1 failed.
    int sendEntry(Entry& e);

    int m_type;
    unsigned m_maxBody;
    std::vector<char> m_buffer;
    mutable std::mutex m_bufferMutex;  // the console reads the last body
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_queueMutex;
    std::deque<Entry> m_queue;
    std::atomic<CZMQMsgHandler*> m_handler{nullptr};
    std::atomic<unsigned> m_sent{0};
    std::atomic<unsigned> m_received{0};
    std::atomic<int> m_state{0};
    std::atomic<int64_t> m_lastTime{0};
    std::atomic<int> m_lastSize{0};
    std::atomic<std::thread::id> m_pollThread{};
    int m_wakeFd = -1;  // eventfd polled beside the socket
    std::shared_ptr<Handle> m_handle;
    bool m_started = false;
};

}  // namespace Net
}  // namespace ORLEX
