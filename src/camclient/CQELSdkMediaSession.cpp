#include "camclient/CQELSdkMediaSession.h"

#include "bedrock/Logging.h"
#include "camclient/QELSdkDvrip.h"
#include "camclient/QELSdkPrivateStream.h"
#include "playcore/PlaycoreApi.h"

using ORLEX::Net::_SockInfo;
using namespace QELSDK;

namespace {
constexpr size_t kFragmentTypeOffset = 10;
}  // namespace

// Hands the frames of one parse to the decoding library.
class CQELSdkMediaSession::FrameSink : public CPrivateFrameSink {
public:
    explicit FrameSink(CQELSdkMediaSession& session) : m_session(session) {}
    void onVideoFrame(const uint8_t* data, uint32_t length, int kind) override {
        pushFrameData(m_session.m_streamHandle.load(), data, static_cast<int>(length),
                      m_session.m_timeStamp.load(), kind);
    }
    void onAudioFrame(const uint8_t* data, uint32_t length) override {
        if (m_session.m_audioFormat == 0) {
            m_session.m_audioFormat = kAudioFormat;
            initAudioDecode(m_session.m_streamHandle.load(), kAudioFormat);
        }
        pushAudioData(m_session.m_streamHandle.load(), data, static_cast<int>(length));
    }
    void onKeyFrameInfo(int width, int height, int rate, uint32_t frameLength,
                        size_t available) override {
        ORLEX_LOG_DEBUG("frame_width:" << width << ", frame_height:" << height
                                       << ", frame_rate:" << rate << ", framelen:" << frameLength
                                       << ", datalen:" << available);
    }

private:
    CQELSdkMediaSession& m_session;
};

CQELSdkMediaSession::CQELSdkMediaSession() : m_recv(kMaxDvripMessage * 2), m_frames(kMaxPicture) {
    m_kind = kSessionMedia;
}

CQELSdkMediaSession::~CQELSdkMediaSession() {
    const int handle = m_streamHandle.exchange(0);
    if (handle != 0) {
        closeStream(handle);
    }
    m_audioFormat = 0;
    m_timeStamp.store(0);
}

int CQELSdkMediaSession::OnConnect(const _SockInfo& info) {
    ORLEX_LOG_DEBUG("CQELSdkMediaSession OnConnect, Handle:" << info.tcpHandle << ", remoteAddr:"
                                                             << info.remoteAddr.ToString());
    setState(kESTABLISH);
    return CQELSdkTCPSession::OnConnect(info);
}

void CQELSdkMediaSession::fail(const char* why) {
    ORLEX_LOG_ERROR("CQELSdkMediaSession " << why << ", closing");
    m_failed = true;  // the buffers are emptied once the current drain is over
    closeConnection(false);
}

int CQELSdkMediaSession::OnCmdCome(const char* data, int len, const _SockInfo&) {
    if (data == nullptr || len <= 0 || m_failed) {
        return 0;
    }
    if (!m_recv.append(data, static_cast<size_t>(len))) {
        fail("receive buffer full");
        m_recv.clear();
        m_frames.clear();
        return 0;
    }
    const int rc = drainMessages(
        m_recv, kMediaMark,
        [this](const uint8_t* h, const uint8_t* payload, uint32_t n) { onMessage(h, payload, n); });
    if (rc == kDrainTooLong) {
        fail("message too long");
    }
    if (m_failed) {
        m_recv.clear();
        m_frames.clear();
    }
    return 0;
}

void CQELSdkMediaSession::onMessage(const uint8_t* header, const uint8_t* payload,
                                    uint32_t length) {
    if (length == 0 || m_failed) {
        return;
    }
    bool ok = true;
    switch (fragmentAction(header[kFragmentTypeOffset])) {
        case kFragmentFirst:
            ok = m_frames.replace(payload, length);
            break;
        case kFragmentMiddle:
            ok = m_frames.append(payload, length);
            break;
        case kFragmentLast:
            ok = m_frames.append(payload, length);
            if (ok) {
                parseFrames();
            }
            break;
        case kFragmentIgnore:
            break;
    }
    if (!ok) {
        fail("joined frames too long");
    }
}

void CQELSdkMediaSession::parseFrames() {
    FrameSink sink(*this);
    m_frames.consume(parsePrivateFrames(m_frames.data(), m_frames.used(), sink));
}
