// The batch check of the automatic check window: on the page's worker, each
// device of the tree in turn is activated, its video, audio, PTZ, storage
// and Wi-Fi looked at, and every step reported through the window's
// callback. It writes neither the result record nor a workbook row.

#include <cstdio>
#include <string>

#include "platform/mfc/UiWait.h"
#include "platform/win32/WinBase.h"
#include "prodtest/CDlgConfiguration.h"
#include "prodtest/ProgramPaths.h"
#include "prodtest/Resource.h"

namespace {

constexpr int kLoginColumn = 2;
constexpr int kVideoColumn = 3;
constexpr int kAudioColumn = 4;
constexpr int kPtzColumn = 5;
constexpr int kStorageColumn = 6;
constexpr int kNetworkColumn = 7;
constexpr DWORD kAudioPauseMs = 500;
constexpr DWORD kTalkOfferMs = 3000;
constexpr int kNetworkCountdown = 15;
constexpr DWORD kCountdownStepMs = 1000;

// The settings the batch check reads at its start.
struct BatchSettings {
    DWORD loginConfirmedTime;
    DWORD ptzUpTime;
    DWORD ptzDownTime;
    DWORD ptzLeftTime;
    DWORD ptzRightTime;
    DWORD ptzWaitTime;
    DWORD ptzConfirmedTime;
    bool bandwidthPreproccess;
    DWORD bandwidthWaitTime;
};

BatchSettings ReadBatchSettings() {
    std::string ini = QCHELPER::GetConfigIniPath();
    auto read = [&](const char* key, const char* def) {
        return static_cast<DWORD>(CDlgConfiguration::ReadIniInt("autoCheck", key, def, ini));
    };
    return {read("loginConfirmedTime", "3000"), read("ptzUpTime", "2500"),
            read("ptzDownTime", "2500"),        read("ptzLeftTime", "2500"),
            read("ptzRightTime", "2500"),       read("ptzWaitTime", "2000"),
            read("ptzConfirmedTime", "5000"),   read("bandwidthPreproccess", "0") != 0,
            read("bandwidthWaitTime", "2000")};
}

// One audio test of the walk: mode, texts.
struct AudioTest {
    int mode;
    const char* status;
    const char* question;
    const char* failed;
    const char* noHandle;
};
const AudioTest kBroadcastTest = {CDlgConfiguration::kAudioModeBroadcast, "广播测试...",
                                  "设备是否正在广播?", "广播异常", "广播失败..."};
const AudioTest kListenTest = {CDlgConfiguration::kAudioModeListen, "监听测试...",
                               "是否监听到设备的音频?", "监听异常", "监听失败..."};
const AudioTest kTalkTest = {CDlgConfiguration::kAudioModeTalk, "对讲测试...",
                             "是否听到来自设备的语音,并且设备播放发送的语音?", "对讲异常",
                             "对讲失败..."};

int VerdictOf(int answer) {
    return answer == IDYES ? PASS : answer == IDNO ? FAIL : UNCONFIRMED;
}

}  // namespace

void CDlgConfiguration::StartBatchCheck(const CheckProgressCallback& callback) {
    if (!callback) {
        return;
    }
    CloseDevice();
    auto task = std::make_unique<BatchCheckTask>();
    task->page = this;
    task->callback = callback;
    mfc::JoinPumping(m_autoCheckWorker);
    // Set before the worker runs: the window's start and close see it at once.
    m_pageCheckRunning = 1;
    m_autoCheckWorker = std::thread(&CDlgConfiguration::RunBatchCheck, this, std::move(task));
}

void CDlgConfiguration::RunBatchCheck(std::unique_ptr<BatchCheckTask> task) {
    const BatchSettings settings = ReadBatchSettings();
    const CheckProgressCallback& progress = task->callback;
    m_pageCheckRunning = 1;
    HTREEITEM item = m_singleCheck ? m_treeDevices.GetSelectedItem() : m_treeDevices.GetRootItem();

    // One audio test; true when the next ones may run.
    auto audioTest = [&](int row, const AudioTest& test) {
        progress(row, kAudioColumn, CHECKING, test.status);
        CheckPause(kAudioPauseMs);
        if (StartCheckAudio(test.mode) == 0) {
            std::string text = test.noHandle;
            if (test.mode == kAudioModeBroadcast &&
                m_broadcastOutcome == QCHELPER::CallOutcome::NotSupported) {
                text += " " + QCHELPER::UnsupportedText();
            }
            progress(row, kAudioColumn, FAIL, text.c_str());
            return true;
        }
        bool yes = AskDuringCheck(test.question, "通知", MB_YESNO | MB_ICONQUESTION) == IDYES;
        progress(row, kAudioColumn, yes ? PASS : FAIL, yes ? nullptr : test.failed);
        // Sent, not posted: a posted stop would come after the next test's
        // sent start and stop that instead.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDC_AUDIO, BN_CLICKED), 0);
        return yes;
    };

    for (int row = 0; item; ++row) {
        m_treeDevices.SelectItem(item);
        m_treeDevices.SetFocus();
        m_treeDevices.Invalidate();
        m_treeDevices.UpdateWindow();
        ::ResetEvent(m_checkEvent);
        progress(row, kLoginColumn, CHECKING, "登录中...");
        // Sent and waited for: the video handle is read only after the whole
        // activation (login, video, storage, key) ran on the UI thread.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPEN_DEVICE, BN_CLICKED), 0);
        if (m_checkEvent) {
            ::WaitForSingleObject(m_checkEvent, settings.loginConfirmedTime);
        } else {
            ::Sleep(settings.loginConfirmedTime);
        }

        if (m_loginHandle == 0) {
            progress(row, kLoginColumn, FAIL, nullptr);
        } else {
            progress(row, kLoginColumn, PASS, nullptr);
            progress(row, kVideoColumn, CHECKING, "打开视频...");
            if (m_playHandle != 0) {
                progress(row, kVideoColumn, PASS, nullptr);
            } else {
                progress(row, kVideoColumn, FAIL, "视频不正常");
            }

            if (audioTest(row, kBroadcastTest) && audioTest(row, kListenTest)) {
                int offer =
                    AskDuringCheck("需要测试语音对讲功能吗!", "提示",
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, kTalkOfferMs);
                if (offer == IDYES) {
                    audioTest(row, kTalkTest);
                }
            }
            m_comboAudioMode.SetCurSel(kAudioModeTalk);
            if (settings.bandwidthPreproccess) {
                progress(row, kNetworkColumn, CHECKING, "测试中...");
                PostMessage(WM_COMMAND, MAKEWPARAM(IDC_WIFI_TEST, BN_CLICKED), 0);
            }

            progress(row, kPtzColumn, CHECKING, "测试中...");
            m_comboPtzSpeed.SetCurSel(kPtzSpeedEntry);
            const struct {
                int button;
                DWORD holdMs;
                const char* text;
            } moves[] = {{IDC_PTZ_UP, settings.ptzUpTime, "云台->上"},
                         {IDC_PTZ_DOWN, settings.ptzDownTime, "云台->下"},
                         {IDC_PTZ_LEFT, settings.ptzLeftTime, "云台->左"},
                         {IDC_PTZ_RIGHT, settings.ptzRightTime, "云台->右"}};
            bool reached = false;
            for (const auto& move : moves) {
                progress(row, kPtzColumn, CHECKING, move.text);
                reached = MovePtz(move.button, move.holdMs, settings.ptzWaitTime) || reached;
            }
            if (reached) {
                int answer = AskDuringCheck("云台是否正常转动?(上->下->左->右)", "请确认",
                                            MB_YESNO | MB_ICONQUESTION, settings.ptzConfirmedTime);
                progress(row, kPtzColumn, VerdictOf(answer), nullptr);
            } else {
                // The device library sent none of the moves: nothing to ask.
                progress(row, kPtzColumn, FAIL, "不支持");
            }

            progress(row, kStorageColumn, CHECKING, nullptr);
            CString storage;
            GetDlgItemText(IDC_STORAGE, storage);
            bool read = GetStorageState() == StorageState::Read;
            bool stored = read && !storage.IsEmpty() && storage.str() != "0";
            progress(row, kStorageColumn, stored ? PASS : FAIL, storage.GetString());

            if (!settings.bandwidthPreproccess) {
                progress(row, kNetworkColumn, CHECKING, "测试中...");
                PostMessage(WM_COMMAND, MAKEWPARAM(IDC_WIFI_TEST, BN_CLICKED), 0);
                for (int left = kNetworkCountdown - 1; left >= 0; --left) {
                    CheckPause(kCountdownStepMs);
                    char text[32];
                    std::snprintf(text, sizeof text, "测试中(%d)...", left);
                    progress(row, kNetworkColumn, CHECKING, text);
                }
            }
            progress(row, kNetworkColumn, CHECKING, "获取结果...");
            ::WaitForSingleObject(m_checkEvent, settings.bandwidthWaitTime);
            CString signal;
            GetDlgItemText(IDC_WIFI_SIGNAL, signal);
            bool measured = !signal.IsEmpty() && signal.str() != "0";
            progress(row, kNetworkColumn, measured ? PASS : FAIL, signal.GetString());
        }

        if (m_singleCheck) {
            break;
        }
        item = m_treeDevices.GetNextSiblingItem(item);
        if (item &&
            AskDuringCheck("开始下一台设备的测试?", "请确认", MB_YESNO | MB_ICONQUESTION) == IDNO) {
            progress(-1, 0, 0, nullptr);
            break;
        }
    }

    m_pageCheckRunning = 0;
    MessageBox("自动检测完毕!", "通知", MB_OK | MB_ICONINFORMATION);
}
