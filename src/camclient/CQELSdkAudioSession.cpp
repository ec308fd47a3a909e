#include "camclient/CQELSdkAudioSession.h"

#include <cstring>

#include "bedrock/Logging.h"
#include "camclient/CAudioCodecAACDec.h"
#include "camclient/CAudioCodecG711Dec.h"
#include "camclient/QELSdkDvrip.h"
#include "camclient/QELSdkTalkFrame.h"

using ORLEX::Net::_SockInfo;
using namespace QELSDK;

CQELSdkAudioSession::CQELSdkAudioSession() : m_recv(kMaxDvripMessage * 2) {
    m_kind = kSessionTalk;
}

CQELSdkAudioSession::~CQELSdkAudioSession() {
    stopTalk();
}

int CQELSdkAudioSession::OnConnect(const _SockInfo& info) {
    ORLEX_LOG_DEBUG("CQELSdkAudioSession OnConnect, Handle:" << info.tcpHandle << ", remoteAddr:"
                                                             << info.remoteAddr.ToString());
    setState(kESTABLISH);
    return CQELSdkTCPSession::OnConnect(info);
}

void CQELSdkAudioSession::startTalk(int channels, int bitsPerSample) {
    std::lock_guard<std::mutex> capture(m_captureLock);
    std::lock_guard<std::mutex> lock(m_talkLock);
    m_channels = channels;
    m_bits = bitsPerSample;
    m_talkActive.store(true);
}

void CQELSdkAudioSession::stopTalk() {
    std::lock_guard<std::mutex> capture(m_captureLock);
    m_talkActive.store(false);
    m_audioIn.Close();
    std::lock_guard<std::mutex> lock(m_talkLock);
    m_audio.CloseAudio();
    m_decoder.reset();
    m_pcm.clear();
    m_pcm.shrink_to_fit();
}

int CQELSdkAudioSession::startCapture(int channels, int samplesPerSec) {
    std::lock_guard<std::mutex> capture(m_captureLock);
    if (!m_talkActive.load() || m_audioIn.isOpened()) {
        return -1;
    }
    if (m_audioIn.Open(channels, samplesPerSec, &CQELSdkAudioSession::onCaptured, this) != 0) {
        return -1;
    }
    if (m_audioIn.Start() != 0) {
        m_audioIn.Close();
        return -1;
    }
    return 0;
}

void CQELSdkAudioSession::setCaptureReceiver(CSDLWaveIOModule::CaptureReceiver receiver) {
    std::lock_guard<std::mutex> lock(m_talkLock);
    m_audio.setCaptureReceiver(receiver);
}

void CQELSdkAudioSession::onCaptured(void* session, const void* data, int length) {
    auto* self = static_cast<CQELSdkAudioSession*>(session);
    std::lock_guard<std::mutex> lock(self->m_talkLock);
    if (self->m_talkActive.load()) {
        self->m_audio.onWaveInData(data, length);
    }
}

int CQELSdkAudioSession::OnCmdCome(const char* data, int len, const _SockInfo&) {
    if (!m_talkActive.load() || data == nullptr || len <= 0) {
        return 0;
    }
    if (!m_recv.append(data, static_cast<size_t>(len))) {
        ORLEX_LOG_ERROR("CQELSdkAudioSession receive buffer full, closing");
        m_recv.clear();
        closeConnection(false);
        return 0;
    }
    const int rc = drainMessages(m_recv, kTalkMark,
                                 [this](const uint8_t*, const uint8_t* payload, uint32_t n) {
                                     if (n > 0) {
                                         onAudioFrame(payload, n);
                                     }
                                 });
    if (rc == kDrainTooLong) {
        ORLEX_LOG_ERROR("CQELSdkAudioSession message too long, closing");
        closeConnection(false);
    }
    return 0;
}

void CQELSdkAudioSession::changeFormat(int codec, int rateIndex) {
    m_codec = codec;
    m_rateIndex = rateIndex;
    m_audio.CloseAudio();
    m_decoder.reset();
    m_pcm.clear();
    if (codec == kTalkCodecAlaw || codec == kTalkCodecAlaw2) {
        m_decoder.reset(new CAudioCodecG711Dec(CAudioCodecG711Dec::kAlaw));
    } else if (codec == kTalkCodecAac) {
        m_decoder.reset(new CAudioCodecAACDec());
    }
    if (m_decoder && m_decoder->init() != 0) {
        ORLEX_LOG_ERROR("CQELSdkAudioSession decoder of codec " << codec << " did not start");
    }
    m_audio.OpenAudio(makePlaybackFormat(codec, rateIndex, m_channels, m_bits));
}

void CQELSdkAudioSession::onAudioFrame(const uint8_t* frame, size_t length) {
    std::lock_guard<std::mutex> lock(m_talkLock);
    if (!m_talkActive.load()) {
        return;
    }
    TalkFrame f;
    if (!parseTalkFrame(frame, length, f)) {
        return;
    }
    if (f.rateIndex > kMaxRateIndex) {
        ORLEX_LOG_WARNING("CQELSdkAudioSession rate index " << f.rateIndex << " refused");
        return;
    }
    if (f.codec != m_codec || f.rateIndex != m_rateIndex) {
        changeFormat(f.codec, f.rateIndex);
    }
    if (!f.lengthMatches || f.dataLength == 0) {
        return;
    }
    int bytes = 0;
    if (m_decoder) {
        if (m_decoder->decode(f.data, static_cast<int>(f.dataLength), m_pcm, &bytes) != 0) {
            return;
        }
    } else {
        m_pcm.assign(f.data, f.data + f.dataLength);
        bytes = static_cast<int>(f.dataLength);
    }
    if (bytes > 0) {
        m_audio.PlayAudio(m_pcm.data(), bytes);
    }
}
