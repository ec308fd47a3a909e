// The configuration page's audio tests (button 1045, modes of box 1053):
// two-way talk in the device type's format, broadcast of the test file to
// the device's speaker (timer 100 pumps the file), and listening to the
// live video's sound. One stop serves all three. UI thread.

#include <cstdint>

#include "camclient/QELSdkApi.h"
#include "prodtest/AudioTestConfig.h"
#include "prodtest/CDlgConfiguration.h"
#include "prodtest/CallResult.h"
#include "prodtest/LangText.h"
#include "prodtest/Resource.h"

namespace {

using QCHELPER::CallOutcome;
using QCHELPER::QelCall;

constexpr int kFormatPcm = 0;      // format box entry "PCM"
constexpr int kDefaultFormat = 2;  // "G711U"

constexpr UINT_PTR TIMER_BROADCAST_PUMP = 100;
constexpr UINT kBroadcastPumpMs = 60;
constexpr std::size_t kBroadcastBlock = 480;
constexpr int kBlocksPerTick = 2;

std::string StopText() {
    return GetLangTextOr("configuration", "btnStop", "停止");
}

}  // namespace

void CDlgConfiguration::FillAudioBoxes() {
    m_comboAudioFormat.SetCurSel(kDefaultFormat);
    m_comboAudioMode.ResetContent();
    m_comboAudioMode.AddString(GetLangTextOr("configuration", "boxTalk", "双向").c_str());
    m_comboAudioMode.AddString(GetLangTextOr("configuration", "boxBroadcast", "广播").c_str());
    m_comboAudioMode.AddString(GetLangTextOr("configuration", "boxMonitor", "监听").c_str());
    m_comboAudioMode.SetCurSel(kAudioModeTalk);
}

void CDlgConfiguration::OnAudio() {
    if (m_audioHandle != 0) {
        StopAudio();
        return;
    }
    switch (m_comboAudioMode.GetCurSel()) {
        case kAudioModeTalk:
            StartTalk();
            break;
        case kAudioModeBroadcast:
            StartBroadcast();
            break;
        case kAudioModeListen:
            StartListen();
            break;
        default:
            break;
    }
}

void CDlgConfiguration::StartTalk() {
    if (m_loginHandle == 0) {
        return;
    }
    int selection = m_comboAudioFormat.GetCurSel();
    if (selection == kFormatPcm) {
        if (m_pageCheckRunning == 0) {
            std::string caption =
                GetLangTextOrString("configuration", "msgAudioTalk", IDS_AUDIO_TALK);
            ShowBox(GetLangTextOrString("configuration", "msgUnsupportedFormat",
                                        IDS_UNSUPPORTED_FORMAT),
                    caption.c_str(), MB_ICONINFORMATION);
        }
        return;
    }
    TalkRecord talk = MakeTalkRecord(*AudioTestConfig::Instance(), m_deviceType, selection);
    int handle = QELSDK_AudioStartTalk(m_loginHandle, talk.fields);
    if (QCHELPER::IsDone(QelCall::AudioStartTalk, handle)) {
        m_audioHandle = handle;
        SetDlgItemText(IDC_AUDIO, StopText().c_str());
    } else if (m_pageCheckRunning == 0) {
        ShowBox(GetLangTextOrString("configuration", "msgTalkFailed", IDS_TALK_FAILED), "StartTalk",
                MB_ICONERROR);
    }
}

void CDlgConfiguration::StartBroadcast() {
    AudioTestConfig* config = AudioTestConfig::Instance();
    m_broadcastOutcome = CallOutcome::Failed;
    if (m_loginHandle == 0 || m_audioHandle != 0 || !config->OpenBroadcastFile()) {
        return;
    }
    m_broadcastStopped = 0;
    SetTimer(TIMER_BROADCAST_PUMP, kBroadcastPumpMs);
    int rc = QELSDK_AudioStartBroadcast(m_loginHandle, 0);
    CallOutcome outcome = QCHELPER::ReadCallResult(QelCall::AudioStartBroadcast, rc);
    m_broadcastOutcome = outcome;
    if (outcome == CallOutcome::Done) {
        m_audioHandle = rc;
        SetDlgItemText(IDC_AUDIO, StopText().c_str());
        return;
    }
    // No handle: nothing may keep pumping, also during a check.
    m_broadcastStopped = 1;
    KillTimer(TIMER_BROADCAST_PUMP);
    config->CloseBroadcastFile();
    if (m_pageCheckRunning == 0) {
        std::string text =
            GetLangTextOrString("configuration", "msgBroadcastFailed", IDS_BROADCAST_FAILED);
        if (outcome == CallOutcome::NotSupported) {
            text += "\n" + QCHELPER::UnsupportedText();
        }
        ShowBox(text, "StartBroadcast", MB_ICONERROR);
    }
}

void CDlgConfiguration::StartListen() {
    if (m_playHandle == 0) {
        return;
    }
    int rc = QELSDK_AudioStartPlay(m_playHandle);
    if (QCHELPER::IsDone(QelCall::AudioStartPlay, rc)) {
        m_audioHandle = rc;
        SetDlgItemText(IDC_AUDIO, StopText().c_str());
    } else if (m_pageCheckRunning == 0) {
        ShowBox(GetLangTextOrString("configuration", "msgAudioPlayFailed", IDS_AUDIO_PLAY_FAILED),
                "StartPlay", MB_ICONERROR);
    }
}

void CDlgConfiguration::StopAudio() {
    if (m_audioHandle == 0) {
        return;
    }
    QELSDK_AudioStopTalk(m_audioHandle);
    QELSDK_AudioStopPlay(m_audioHandle);
    m_audioHandle = 0;
    SetDlgItemText(
        IDC_AUDIO,
        GetLangTextOrString("configuration", "btnAudioTalk", IDS_AUDIO_TALK_BUTTON).c_str());
    m_broadcastStopped = 1;
    AudioTestConfig* config = AudioTestConfig::Instance();
    if (config->IsBroadcastOpen()) {
        KillTimer(TIMER_BROADCAST_PUMP);
        config->CloseBroadcastFile();
    }
}

void CDlgConfiguration::OnTimer(UINT_PTR id) {
    if (id == TIMER_BROADCAST_PUMP) {
        PumpBroadcast();
    }
    CDialogEx::OnTimer(id);
}

void CDlgConfiguration::PumpBroadcast() {
    AudioTestConfig* config = AudioTestConfig::Instance();
    if (!config->IsBroadcastOpen()) {
        return;
    }
    char block[kBroadcastBlock];
    for (int round = 0; round < kBlocksPerTick; ++round) {
        if (m_broadcastStopped == 0 && config->ReadBroadcastChunk(block, sizeof block) == 1) {
            QELSDK_AudioSendDataToBroadcast(m_audioHandle, block, static_cast<int>(sizeof block));
        }
    }
}
