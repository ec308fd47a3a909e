#include "wirecore/CZMQSocketBase.h"
#include "wirecore/SecretRedaction.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstring>

#include "bedrock/Config.h"
#include "bedrock/Logging.h"
#include "wirecore/CIMsgRouter.h"
#include "wirecore/CSimpleTimer.h"
#include "wirecore/CZMQMessage.h"

namespace ORLEX {
namespace Net {

namespace {

std::string header(bool reply, int id) {
    return std::string(reply ? "t=rep\r\ni=" : "t=req\r\ni=") + std::to_string(id) + "\r\n";
}

}  // namespace

CZMQSocketBase::CZMQSocketBase(int type)
    : m_context(),
      m_type(type),
      m_maxBody(ORLEX::Config::getUint("mqsvr.msg.maxsize", 0x100000)),
      m_handle(std::make_shared<Handle>()) {
    m_context.set(zmq::ctxopt::io_threads, 1);
    m_context.set(zmq::ctxopt::max_sockets, 1023);
    m_socket.reset(new zmq::socket_t(m_context, type));
    m_buffer.assign(static_cast<size_t>(m_maxBody) + 1, 0);
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_handle->socket = this;
}

CZMQSocketBase::~CZMQSocketBase() {
    {
        std::lock_guard<std::mutex> lock(m_handle->mutex);
        m_handle->socket = nullptr;
    }
    if (m_started) {
        m_stop = true;
        wake();
        wait();
    }
    m_socket.reset();
    if (m_wakeFd >= 0) {
        ::close(m_wakeFd);
    }
}

int CZMQSocketBase::start() {
    if (m_started) {
        return 0;
    }
    // The logger singleton is made here, before the poll thread can log.
    ORLEX::CLog::Instance();
    if (activate(THR_NEW_LWP | THR_JOINABLE, 1) != 0) {
        return -1;
    }
    m_started = true;
    return 0;
}

void CZMQSocketBase::stop() {
    m_stop = true;
    wake();
    if (m_started) {
        wait();
        m_started = false;
    }
}

void CZMQSocketBase::wake() {
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        ssize_t r = ::write(m_wakeFd, &one, sizeof one);
        (void)r;
    }
}

unsigned CZMQSocketBase::queuedCount() const {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return static_cast<unsigned>(m_queue.size());
}

std::string CZMQSocketBase::lastMessage() const {
    std::lock_guard<std::mutex> lock(m_bufferMutex);
    return std::string(m_buffer.data());
}

int CZMQSocketBase::enqueue(Entry&& e) {
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_queue.size() >= kQueueLimit) {
            return -2;
        }
        m_queue.push_back(std::move(e));
    }
    wake();
    return 0;
}

int CZMQSocketBase::send(int id, const char* body, int length, const CData& identity) {
    if (body == nullptr || length < 0 || static_cast<unsigned>(length) > m_maxBody) {
        return -1;
    }
    if (isMQMsgDebugEnable()) {
        ORLEX_LOG_DEBUG("send mq msg:"
                        << redactSecrets(std::string(body, static_cast<size_t>(length))));
    }
    return enqueue(Entry{false, id, std::string(body, static_cast<size_t>(length)), identity});
}

int CZMQSocketBase::send(int id, const char* body, int length) {
    return send(id, body, length, CData(""));
}

int CZMQSocketBase::sendReply(int id, const char* body, int length, const CData& identity) {
    if (body == nullptr || length < 0) {
        return -1;
    }
    if (isMQMsgDebugEnable()) {
        ORLEX_LOG_DEBUG("send response:"
                        << redactSecrets(std::string(body, static_cast<size_t>(length))));
    }
    Entry e{true, id, std::string(body, static_cast<size_t>(length)), identity};
    if (!onPollThread()) {
        // The socket belongs to the poll thread; it sends this on its next pass.
        const int r = enqueue(std::move(e));
        return r < 0 ? r : length;
    }
    const int r = sendEntry(e);
    return r == 1 ? length : r;
}

int CZMQSocketBase::sendEntry(Entry& e) {
    try {
        bool first = true;
        if (m_type == ZMQ_ROUTER) {
            zmq::message_t id(e.identity.c_str(), static_cast<size_t>(e.identity.length()));
            if (!m_socket->send(id, zmq::send_flags::dontwait | zmq::send_flags::sndmore)) {
                return 0;
            }
            first = false;
        }
        const std::string h = header(e.reply, e.id);
        zmq::message_t hm(h.data(), h.size());
        if (!m_socket->send(hm, zmq::send_flags::dontwait | zmq::send_flags::sndmore)) {
            if (first) {
                return 0;
            }
            if (ORLEX::rterrEnable()) {
                ORLEX_LOG_ERROR("MQ send failed after the identity frame");
            }
            return -1;
        }
        // The body moves to ZeroMQ without a copy; it frees it when sent.
        auto* owned = new std::string(std::move(e.body));
        zmq::message_t bm(
            &(*owned)[0], owned->size(),
            [](void*, void* hint) { delete static_cast<std::string*>(hint); }, owned);
        if (!m_socket->send(bm, zmq::send_flags::dontwait)) {
            if (ORLEX::rterrEnable()) {
                ORLEX_LOG_ERROR("MQ send failed after the header frame");
            }
            return -1;
        }
        ++m_sent;
        return 1;
    } catch (const zmq::error_t& err) {
        if (ORLEX::rterrEnable()) {
            ORLEX_LOG_ERROR("MQ send error,errnum:" << err.num() << ", errmsg:" << err.what());
        }
        return -1;
    }
}

void CZMQSocketBase::flushSendQueue() {
    std::deque<Entry> work;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_queue.empty()) {
            return;
        }
        work.swap(m_queue);
    }
    while (!work.empty()) {
        const int r = sendEntry(work.front());
        if (r == 0) {
            break;  // would block: keep the rest, in order, for the next pass
        }
        work.pop_front();
    }
    if (!work.empty()) {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        while (!m_queue.empty()) {
            work.push_back(std::move(m_queue.front()));
            m_queue.pop_front();
        }
        m_queue.swap(work);
    }
}

void CZMQSocketBase::resetSocket() {
    m_socket.reset(new zmq::socket_t(m_context, m_type));
}

void CZMQSocketBase::receive() {
    zmq::message_t identity;
    zmq::message_t head;
    zmq::message_t body;
    // Drops the rest of a message with an unexpected number of frames, so
    // the next message starts on its first frame.
    auto drain = [this](zmq::message_t& last) {
        while (last.more()) {
            if (!m_socket->recv(last, zmq::recv_flags::none)) {
                return;
            }
        }
    };
    if (m_type == ZMQ_ROUTER) {
        m_state = 2;
        if (!m_socket->recv(identity, zmq::recv_flags::none) || !identity.more()) {
            return;
        }
    }
    m_state = 3;
    if (!m_socket->recv(head, zmq::recv_flags::none)) {
        return;
    }
    if (!head.more()) {
        return;
    }
    m_state = 4;
    if (!m_socket->recv(body, zmq::recv_flags::none)) {
        return;
    }
    if (body.more()) {
        drain(body);
        return;
    }
    if (body.size() >= m_maxBody) {
        return;
    }
    CZMQMessage msg;
    msg.parse(static_cast<const char*>(head.data()), static_cast<int>(head.size()));
    {
        std::lock_guard<std::mutex> lock(m_bufferMutex);
        std::memcpy(m_buffer.data(), body.data(), body.size());
        m_buffer[body.size()] = 0;
    }
    m_lastSize = static_cast<int>(body.size());
    msg.body = m_buffer.data();
    msg.bodyLength = static_cast<int>(body.size());
    if (m_type == ZMQ_ROUTER) {
        msg.identity =
            CData(static_cast<const char*>(identity.data()), static_cast<int>(identity.size()));
    }
    const char* peer = body.gets("Peer-Address");
    if (peer != nullptr) {
        msg.peerAddress = peer;
    }
    msg.socket = this;
    m_state = 5;
    if (CZMQMsgHandler* handler = m_handler) {
        ++m_received;
        m_lastTime = CSimpleTimer::nowt();
        handler->onMessage(msg);
    }
    m_state = 6;
}

int CZMQSocketBase::svc() {
    m_pollThread = std::this_thread::get_id();
    onStart();
    while (true) {
        m_state = 1;
        zmq::pollitem_t items[2] = {
            {static_cast<void*>(*m_socket), 0, ZMQ_POLLIN, 0},
            {nullptr, m_wakeFd, ZMQ_POLLIN, 0},
        };
        bool input = false;
        try {
            zmq::poll(items, 2, std::chrono::milliseconds(100));
            input = (items[0].revents & ZMQ_POLLIN) != 0;
            if (items[1].revents & ZMQ_POLLIN) {
                uint64_t v;
                ssize_t r = ::read(m_wakeFd, &v, sizeof v);
                (void)r;
            }
        } catch (const zmq::error_t& err) {
            if (ORLEX::rterrEnable()) {
                ORLEX_LOG_ERROR("MQ poll error,errnum:" << err.num());
            }
        }
        if (m_stop) {
            break;
        }
        if (input) {
            m_silence = 0;
            try {
                receive();
            } catch (const zmq::error_t& err) {
                if (ORLEX::rterrEnable()) {
                    ORLEX_LOG_ERROR("MQ service svc exception,errnum:" << err.num() << ", errmsg:"
                                                                       << err.what());
                }
            }
        } else if (!(items[1].revents & ZMQ_POLLIN)) {
            m_silence += 100;
        }
        m_state = 7;
        flushSendQueue();
        m_state = 8;
        checkReconnect();
    }
    try {
        m_socket->close();
    } catch (const zmq::error_t&) {
    }
    m_state = 9;
    m_pollThread = std::thread::id();
    return 0;
}

void CZMQSocketBase::toStream(std::ostream& out) {
    const int64_t last = m_lastTime;
    out << "message queue information"
        << "\nsend cached msg count = " << queuedCount()
        << "\n max send cached count = " << kQueueLimit << "\n total sent msg count = " << m_sent
        << "\n total recved msg count = " << m_received << "\n no msg recv timespan = " << m_silence
        << " ms"
        << "\n isStop = " << (m_stop ? "true" : "false") << "\n thread state:" << m_state
        << "\n last msg time :" << (last == 0 ? std::string() : CSimpleTimer::toString(last))
        << "\n last msg size :" << m_lastSize
        << "\n state 1:poll 2:recvID 3:recvHD 4:recvBody 5:handleBg 6:handleEnd 7:sendBg "
           "8:sendEnd 9:finish\n";
}

}  // namespace Net
}  // namespace ORLEX
