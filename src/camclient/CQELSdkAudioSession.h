#pragma once

// The talk session: while a talk is active, 0x1D messages carry one audio
// frame each (QELSdkTalkFrame.h); G.711 A-law and AAC are decoded, other
// codecs are taken as raw PCM, and the samples are queued for SDL playback.
// A change of codec or rate index reopens decoder and playback device.
// While the talk is active the owner may also capture through WinMM: the
// captured blocks go to the audio module's data sink (its capture receiver,
// else playback).
// Frames are handled on the connection's event-loop thread, captured blocks
// on the capture object's delivery thread; startTalk, stopTalk and
// startCapture come from the owner's thread. Lock order: the capture lock,
// then the talk lock; the capture object is closed without the talk lock,
// since closing waits for a block that may be waiting for it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "camclient/CHI_PLAY_AudioIn.h"
#include "camclient/CIStdAudioCodec.h"
#include "camclient/CQELSdkGrowBuffer.h"
#include "camclient/CQELSdkTCPSession.h"
#include "camclient/CSDLWaveIOModule.h"
#include "camclient/CamclientExport.h"

class CAMCLIENT_API CQELSdkAudioSession : public CQELSdkTCPSession {
public:
    CQELSdkAudioSession();
    // Stops the talk.
    ~CQELSdkAudioSession() override;

    // Nothing unless the talk is active; else buffers the bytes and handles
    // every complete frame. A message longer than 4 MiB closes the session. 0.
    int OnCmdCome(const char* data, int len, const ORLEX::Net::_SockInfo& info) override;
    // State 2, then the base's.
    int OnConnect(const ORLEX::Net::_SockInfo& info) override;

    // Makes the talk active with the playback channels and bits per sample.
    void startTalk(int channels, int bitsPerSample);
    // Talk inactive, WinMM capture closed, audio module closed, decoder and
    // PCM buffer dropped.
    void stopTalk();
    bool isTalkActive() const { return m_talkActive.load(); }

    // Starts WinMM capture of 16-bit PCM (channels, samplesPerSec) until the
    // talk stops. 0, or -1 when the talk is inactive, capture runs already or
    // the capture device did not open or start.
    int startCapture(int channels, int samplesPerSec);
    // Where captured blocks go: receiver(module, 0, data, length, module);
    // null plays them back.
    void setCaptureReceiver(CSDLWaveIOModule::CaptureReceiver receiver);

    // Handles one audio frame (the payload of a talk message). Event-loop thread.
    void onAudioFrame(const uint8_t* frame, size_t length);

    // The playback side (for the owner's view of what was played).
    const CSDLWaveIOModule& audio() const { return m_audio; }
    const CHI_PLAY_AudioIn& audioIn() const { return m_audioIn; }
    int codec() const { return m_codec; }
    int rateIndex() const { return m_rateIndex; }

private:
    void changeFormat(int codec, int rateIndex);
    // The capture object's sink (its delivery thread).
    static void onCaptured(void* session, const void* data, int length);

    QELSDK::CQELSdkGrowBuffer m_recv;
    int m_codec = 0;
    int m_rateIndex = 0;
    int m_channels = 0;
    int m_bits = 0;
    std::atomic<bool> m_talkActive{false};
    std::mutex m_captureLock;  // guards m_audioIn and the changes of m_talkActive
    CHI_PLAY_AudioIn m_audioIn;
    std::mutex m_talkLock;  // guards the members below against stopTalk
    CSDLWaveIOModule m_audio;
    std::unique_ptr<CIStdAudioCodec> m_decoder;  // null: frames are raw PCM
    std::vector<uint8_t> m_pcm;                  // sized from each frame
};
