#pragma once

// The picture and alarm session: the device sends heartbeats (a bare header
// with first byte 'B') and pictures ('B' header, extlen = payload length,
// byte 8 the type: 0 big, else small; bytes 10..11 and 12..13 two values
// passed on). A complete small picture of type 1 is reported with the big
// one held before it. Callbacks on the connection's event-loop thread;
// CheckHeatbeat on the timer thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "camclient/CQELSdkTCPSession.h"
#include "camclient/CamclientExport.h"

// One picture being received or held (the Part's _lpTransPhotoEx).
struct QELSnapPicture {
    uint8_t descriptor[24] = {};  // the command fields of its header
    size_t capacity = 0;          // payload room: extlen + 40 when made
    uint32_t extlen = 0;          // total payload length
    uint32_t datalen = 0;         // payload bytes received so far
    std::unique_ptr<uint8_t[]> payload;
};

// The report handed to the manager's session notification: the pair...
struct QELSnapPicturePair {
    const uint8_t* bigData = nullptr;  // null, and the next three 0, when no big picture is held
    uint32_t bigLength = 0;
    uint32_t bigValue4 = 0;  // descriptor bytes 4..5 (header bytes 12..13)
    uint32_t bigValue2 = 0;  // descriptor bytes 2..3 (header bytes 10..11)
    const uint8_t* smallData = nullptr;
    uint32_t smallLength = 0;
    uint32_t smallValue4 = 0;
    uint32_t smallValue2 = 0;
    uint32_t reserved = 0;
};
// ... and the event: 8 and the device id.
struct QELSnapEvent {
    int event = 8;
    int deviceId = 0;
};

class CAMCLIENT_API CQELSdkSnapSession : public CQELSdkTCPSession {
public:
    // Receive buffer unit (the capacity is a multiple of it).
    static constexpr size_t MAX_BUFFERLENGTH = 0x40000;
    // Owner's receiver of each reported pair (valid during the call).
    using PictureReceiver = std::function<void(const QELSnapPicturePair&, const QELSnapEvent&)>;

    explicit CQELSdkSnapSession(int deviceId);
    ~CQELSdkSnapSession() override;

    // Joins the chunk to what is buffered and handles every complete
    // heartbeat and picture step in it, whatever the chunk boundaries. A
    // picture longer than kMaxPicture closes the session. Event-loop thread.
    int OnCmdCome(const char* data, int len, const ORLEX::Net::_SockInfo& info) override;
    // State 2, the base's OnConnect, then InitParam.
    int OnConnect(const ORLEX::Net::_SockInfo& info) override;
    // The base's OnClose, state 5, buffer emptied.
    int OnClose(const ORLEX::Net::_SockInfo& info) override;
    int OnError(int code, const ORLEX::Net::_SockInfo& info) override;
    int OnTimeOut(const ORLEX::Net::_SockInfo& info) override;
    // State 5 when no heartbeat came since the previous call (the first call
    // only records the count). Timer thread.
    void CheckHeatbeat() override;

    // Back to waiting for a header: no pictures, counts reset, buffer empty.
    void InitParam();
    // Set before the connection starts; called on the event-loop thread.
    void setPictureReceiver(PictureReceiver receiver) { m_receiver = std::move(receiver); }

    int heartbeatCount() const { return m_heartbeats.load(); }
    int curBufferMax() const { return m_curbuffermax; }
    size_t bufferSize() const { return m_buffersize; }
    bool isComplete() const { return m_bComplete; }

private:
    // Handles what the buffer holds; the rest moves to the front.
    void parseBuffer();
    // A picture header: starts its record. False when it is too long.
    bool startPicture(const uint8_t* header, uint32_t extlen);
    // The held picture's next bytes; returns the bytes taken.
    size_t continuePicture(const uint8_t* data, size_t len);
    void pictureComplete();
    void report();
    void dropBuffer();

    int m_deviceId;
    // Callbacks of an old and a new connection may overlap around a
    // reconnect: the receive state below is theirs under this lock.
    std::mutex m_rxMutex;
    bool m_bComplete = true;
    std::unique_ptr<QELSnapPicture> m_big;
    std::unique_ptr<QELSnapPicture> m_small;
    std::unique_ptr<uint8_t[]> m_descriptor;  // 24 bytes, made on first use
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_buffersize = 0;
    std::atomic<int> m_heartbeats{0};
    std::atomic<int> m_lastCount{-1};
    int m_lastType = -1;
    int m_curbuffermax = 1;
    PictureReceiver m_receiver;
};
