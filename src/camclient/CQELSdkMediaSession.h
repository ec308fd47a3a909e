#pragma once

// The live media session: the device sends 0xBC messages whose byte 10 is a
// fragment type; fragments are joined in the frame buffer and, after a last
// fragment, the private frame stream (QELSdkPrivateStream.h) is cut into
// video and audio frames for the decoding library's stream handle
// (pushFrameData, pushAudioData). Callbacks on the connection's event-loop
// thread; the owner sets the stream handle and time stamp before the stream starts.

#include <atomic>
#include <cstdint>

#include "camclient/CQELSdkGrowBuffer.h"
#include "camclient/CQELSdkTCPSession.h"
#include "camclient/CamclientExport.h"

class CAMCLIENT_API CQELSdkMediaSession : public CQELSdkTCPSession {
public:
    // Audio format word handed to initAudioDecode before the first audio
    // frame: codec 4, 8000 Hz, one channel.
    static constexpr uint32_t kAudioFormat = 0x0401F401;

    CQELSdkMediaSession();
    // Closes the decoding stream when one was given.
    ~CQELSdkMediaSession() override;

    // Appends the bytes and handles every complete message; a message longer
    // than 4 MiB, or joined frames beyond 16 MiB, close the session. 0.
    int OnCmdCome(const char* data, int len, const ORLEX::Net::_SockInfo& info) override;
    // State 2, then the base's.
    int OnConnect(const ORLEX::Net::_SockInfo& info) override;

    // The decoding library's stream handle (0 = none) and the time stamp
    // handed with every video frame.
    void setStreamHandle(int handle) { m_streamHandle.store(handle); }
    void setTimeStamp(uint32_t timeStamp) { m_timeStamp.store(timeStamp); }
    int streamHandle() const { return m_streamHandle.load(); }
    uint32_t audioFormat() const { return m_audioFormat; }

private:
    class FrameSink;
    void onMessage(const uint8_t* header, const uint8_t* payload, uint32_t length);
    void parseFrames();
    void fail(const char* why);

    QELSDK::CQELSdkGrowBuffer m_recv;
    QELSDK::CQELSdkGrowBuffer m_frames;
    std::atomic<int> m_streamHandle{0};
    uint32_t m_audioFormat = 0;
    std::atomic<uint32_t> m_timeStamp{0};
    bool m_failed = false;  // closed for a bad length: later bytes are ignored
};
