// The configuration page's automatic check of the selected device (on the
// page's worker), its caption status, the resume of the scanner field, the
// settings button behind the lock, the check window's button and the
// colours of the verdicts.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/mfc/UiWait.h"
#include "platform/win32/WinBase.h"
#include "prodtest/AutoCheckResult.h"
#include "prodtest/AutoCheckSettings.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/CDlgAutoCheck.h"
#include "prodtest/CDlgAutoCheckCfg.h"
#include "prodtest/CDlgConfiguration.h"
#include "prodtest/CheckIdentifiers.h"
#include "prodtest/LangText.h"
#include "prodtest/Resource.h"
#include "prodtest/SettingsLock.h"
#include "prodtest/SignalRate.h"

namespace {

constexpr const char* kSection = "autoCheck";
constexpr DWORD kVideoFailPauseMs = 1000;
constexpr DWORD kAudioPauseMs = 100;
constexpr DWORD kCountdownStepMs = 1000;

// The fields the verdicts colour, with their items.
struct VerdictField {
    int id;
    AutoCheckItem item;
};
const VerdictField kVerdictFields[] = {
    {IDC_SOFTWARE_VERSION, kCheckSoftware},
    {IDC_HARDWARE_VERSION, kCheckHardware},
    {IDC_STORAGE, kCheckSdCard},
    {IDC_WIFI_SIGNAL, kCheckWifi},
    {IDC_UUID, kCheckUid},
    {IDC_CMEI, kCheckCmei},
    {IDC_DEVICE_KEY, kCheckKey},
};

// The PTZ moves, in their order.
struct PtzMove {
    const char* status;
    int button;
    int PtzCheckSettings::*seconds;
};
const PtzMove kPtzMoves[] = {
    {"云台->左", IDC_PTZ_LEFT, &PtzCheckSettings::leftTime},
    {"云台->右", IDC_PTZ_RIGHT, &PtzCheckSettings::rightTime},
    {"云台->左(回转)", IDC_PTZ_LEFT, &PtzCheckSettings::leftTurnTime},
    {"云台->上", IDC_PTZ_UP, &PtzCheckSettings::upTime},
    {"云台->下", IDC_PTZ_DOWN, &PtzCheckSettings::downTime},
    {"云台->上(回转)", IDC_PTZ_UP, &PtzCheckSettings::upTurnTime},
};

// The broadcast and listen steps: mode, texts and the item.
struct AudioStep {
    int mode;
    const char* status;
    const char* question;
    const char* passed;
    const char* failed;
    const char* noHandle;
    AutoCheckItem item;
};
const AudioStep kBroadcastStep = {CDlgConfiguration::kAudioModeBroadcast,
                                  "广播测试...",
                                  "设备是否正在广播?",
                                  "广播正常",
                                  "广播异常",
                                  "广播失败...",
                                  kCheckBroadcast};
const AudioStep kListenStep = {CDlgConfiguration::kAudioModeListen,
                               "监听测试...",
                               "是否监听到设备的音频?",
                               "监听结束",
                               "监听异常",
                               "监听失败...",
                               kCheckListen};

// A time of the ini as a wait: a negative value waits nothing.
DWORD WaitMs(int value) {
    return value > 0 ? static_cast<DWORD>(value) : 0;
}

int ReadCheckInt(const char* key, int def) {
    return QCHELPER::CConfigIni::Instance()->ReadInt(kSection, key, def);
}

int VerdictOf(int answer) {
    return answer == IDYES ? PASS : answer == IDNO ? FAIL : UNCONFIRMED;
}

std::string FieldText(const CWnd& page, int id) {
    CString text;
    page.GetDlgItemText(id, text);
    return text.str();
}

}  // namespace

// ---- Helpers of both checks --------------------------------------------------------------

void CDlgConfiguration::CheckPause(DWORD ms) const {
    if (m_checkPause) {
        m_checkPause(ms);
    } else {
        ::Sleep(ms);
    }
}

int CDlgConfiguration::AskDuringCheck(const char* text, const char* caption, UINT style,
                                      DWORD timeoutMs) {
    if (timeoutMs > 0) {
        return ::MessageBoxTimeoutW(m_hWnd, text, caption, style, 0, timeoutMs);
    }
    return MessageBox(text, caption, style);
}

int CDlgConfiguration::StartCheckAudio(int mode) {
    m_comboAudioMode.SetCurSel(mode);
    SendMessage(WM_COMMAND, MAKEWPARAM(IDC_AUDIO, BN_CLICKED), 0);
    return m_audioHandle;
}

bool CDlgConfiguration::MovePtz(int id, DWORD holdMs, DWORD waitMs) {
    // The presses are sent, not posted: the button's last result is read
    // right after each one (camclient's -1: nothing reached the device).
    auto* button = dynamic_cast<CQelPTZButton*>(GetDlgItem(id));
    if (!button) {
        return false;
    }
    CRect rect;
    button->GetClientRect(&rect);
    LPARAM at = MAKELPARAM(rect.Width() / 2, rect.Height() / 2);
    int sent = button->SentCount();
    button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    bool reached = button->SentCount() > sent && button->LastResult() >= 0;
    CheckPause(holdMs);
    sent = button->SentCount();
    button->SendMessage(WM_LBUTTONUP, 0, at);
    reached = reached || (button->SentCount() > sent && button->LastResult() >= 0);
    CheckPause(waitMs);
    return reached;
}

// ---- The automatic check -----------------------------------------------------------------

void CDlgConfiguration::StartAutoCheck() {
    // A finished run's thread is joined before the flags are set again: its
    // last step clears them.
    mfc::JoinPumping(m_autoCheckWorker);
    // Set before the worker runs, so that a second activation meanwhile is refused.
    g_AutoCheckRunning = 1;
    m_pageCheckRunning = 1;
    m_autoCheckWorker = std::thread(&CDlgConfiguration::RunAutoCheck, this);
}

bool CDlgConfiguration::TakeDoubleClickForCheck() {
    if (AutoRunEnabled() == 0 || QCHELPER::GetResultWorkbookPath().empty()) {
        return false;
    }
    if (g_AutoCheckRunning == 1) {
        MessageBox("自动化测试还没结束,请稍后!", GetLangText("string", "szTip", IDS_TIP).c_str(),
                   MB_OK | MB_ICONINFORMATION);
        return true;
    }
    // A batch check activates each device through this path: it only logs
    // in (the worker slot is the batch check's).
    if (m_pageCheckRunning != 0) {
        return false;
    }
    StartAutoCheck();
    return true;
}

void CDlgConfiguration::ShowCheckStatus(bool prefixed, const char* text) {
    std::string caption = g_SavedPageTitle + "     ";
    if (text) {
        caption += (prefixed ? "正在测试:" : "") + std::string(text);
    }
    SetWindowText(caption.c_str());
}

void CDlgConfiguration::RunAutoCheck() {
    // The run's own copy: a save meanwhile changes the next run.
    const AutoCheckSettings settings = CurrentAutoCheckSettings();
    g_AutoCheckRunning = 1;
    m_pageCheckRunning = 1;
    auto repaint = [&](int id) {
        if (CWnd* field = GetDlgItem(id)) {
            field->Invalidate();
            field->UpdateWindow();
        }
    };
    auto status = [&](const std::string& text) { ShowCheckStatus(true, text.c_str()); };

    auto steps = [&] {
        HTREEITEM item = m_treeDevices.GetSelectedItem();
        if (!item) {
            return;
        }
        g_AutoCheckResult.Clear();
        for (const VerdictField& f : kVerdictFields) {
            repaint(f.id);
        }
        // Forgotten, so that the activation logs in again even to the same device.
        m_activeItem = nullptr;
        m_treeDevices.SelectItem(item);
        m_treeDevices.SetFocus();
        m_treeDevices.Invalidate();
        m_treeDevices.UpdateWindow();
        g_AutoCheckResult.Set(kCheckStarted, 1);

        ::ResetEvent(m_checkEvent);
        status("登录中...");
        OnTreeActivate();
        DWORD loginMs = WaitMs(ReadCheckInt("loginConfirmedTime", 3000));
        if (m_checkEvent) {
            ::WaitForSingleObject(m_checkEvent, loginMs);
        } else {
            ::Sleep(loginMs);
        }
        if (m_loginHandle == 0) {
            ShowCheckStatus(false, " ****** 【登录失败】 ****** ");
            return;
        }
        status("打开视频...");
        if (m_playHandle == 0) {
            ShowCheckStatus(false, " ****** 【视频不正常】 ****** ");
            CheckPause(kVideoFailPauseMs);
        }

        if (settings.ptz.enable) {
            status("测试中...");
            m_comboPtzSpeed.SetCurSel(kPtzSpeedEntry);
            DWORD waitMs = WaitMs(ReadCheckInt("ptzWaitTime", 1000));
            bool moved = false;
            bool reached = false;
            for (const PtzMove& move : kPtzMoves) {
                int seconds = settings.ptz.*move.seconds;
                if (seconds > 0) {
                    status(move.status);
                    moved = true;
                    uint64_t holdMs = static_cast<uint64_t>(seconds) * 1000;
                    reached = MovePtz(move.button,
                                      static_cast<DWORD>(std::min<uint64_t>(holdMs, UINT32_MAX)),
                                      waitMs) ||
                              reached;
                }
            }
            int verdict = FAIL;
            if (moved && !reached) {
                // The device library sent none of the moves: nothing to ask.
                status("云台控制不支持");
            } else {
                verdict = VerdictOf(
                    AskDuringCheck("云台是否正常转动?", "请确认", MB_YESNO | MB_ICONQUESTION));
                ShowCheckStatus(true, nullptr);
            }
            g_AutoCheckResult.Set(kCheckPtz, verdict);
        }

        if (settings.audio.enable) {
            for (const AudioStep* step : {&kBroadcastStep, &kListenStep}) {
                bool enabled = step == &kBroadcastStep ? settings.audio.speakerEnable != 0
                                                       : settings.audio.micEnable != 0;
                if (!enabled) {
                    continue;
                }
                status(step->status);
                CheckPause(kAudioPauseMs);
                int verdict = FAIL;
                if (StartCheckAudio(step->mode) != 0) {
                    bool yes =
                        AskDuringCheck(step->question, "通知", MB_YESNO | MB_ICONQUESTION) == IDYES;
                    verdict = yes ? PASS : FAIL;
                    status(yes ? step->passed : step->failed);
                    SendMessage(WM_COMMAND, MAKEWPARAM(IDC_AUDIO, BN_CLICKED), 0);
                } else {
                    std::string text = step->noHandle;
                    if (step == &kBroadcastStep &&
                        m_broadcastOutcome == QCHELPER::CallOutcome::NotSupported) {
                        text += " " + QCHELPER::UnsupportedText();
                    }
                    status(text);
                }
                g_AutoCheckResult.Set(step->item, verdict);
            }
            m_comboAudioMode.SetCurSel(kAudioModeTalk);
        }

        if (settings.version.enable) {
            g_AutoCheckResult.Set(
                kCheckSoftware,
                FieldText(*this, IDC_SOFTWARE_VERSION) == settings.version.softWare ? PASS : FAIL);
            g_AutoCheckResult.Set(
                kCheckHardware,
                FieldText(*this, IDC_HARDWARE_VERSION) == settings.version.hardWare ? PASS : FAIL);
            repaint(IDC_SOFTWARE_VERSION);
            repaint(IDC_HARDWARE_VERSION);
        }

        if (settings.sdcardEnable) {
            // Only a capacity that was read counts (the unsupported text is none).
            std::string storage = FieldText(*this, IDC_STORAGE);
            bool read = GetStorageState() == StorageState::Read;
            g_AutoCheckResult.Set(kCheckSdCard,
                                  read && !storage.empty() && storage != "0" ? PASS : FAIL);
            repaint(IDC_STORAGE);
        }

        if (settings.wifi.enable) {
            DWORD waitMs = WaitMs(ReadCheckInt("bandwidthWaitTime", 2000));
            status("Wifi测试中...");
            ::ResetEvent(m_checkEvent);
            PostMessage(WM_COMMAND, MAKEWPARAM(IDC_WIFI_TEST, BN_CLICKED), 0);
            for (int n = ReadCheckInt("bandwidthCheckTime", 3); n > 0; --n) {
                char text[64];
                std::snprintf(text, sizeof text, "Wifi测试中(剩余%d秒)...", n);
                status(text);
                CheckPause(kCountdownStepMs);
            }
            status("获取结果...");
            ::WaitForSingleObject(m_checkEvent, waitMs);
            std::string signal = FieldText(*this, IDC_WIFI_SIGNAL);
            auto limit = static_cast<unsigned>(ReadCheckInt("bandwidthLimit", 10));
            g_AutoCheckResult.Set(kCheckWifi,
                                  QCHELPER::SignalRateReaches(signal, limit) ? PASS : FAIL);
            status("测速结果: " + signal);
            repaint(IDC_WIFI_SIGNAL);
        }

        if (settings.uidEnable) {
            int variant = m_comboVerifyKind.GetCurSel();
            g_AutoCheckResult.Set(kCheckUid,
                                  IsFilledIdentifier(FieldText(*this, IDC_UUID)) ? PASS : FAIL);
            g_AutoCheckResult.Set(
                kCheckCmei,
                CheckIdentifierForVariant(variant, FieldText(*this, IDC_CMEI)) ? PASS : FAIL);
            g_AutoCheckResult.Set(
                kCheckKey,
                CheckIdentifierForVariant(variant, FieldText(*this, IDC_DEVICE_KEY)) ? PASS : FAIL);
            for (int id : {IDC_UUID, IDC_CMEI, IDC_DEVICE_KEY}) {
                repaint(id);
            }
        }

        status("开始写入测试结果...");
        QCHELPER::CheckRowVerdicts verdicts;
        verdicts.ptz = g_AutoCheckResult.Get(kCheckPtz);
        verdicts.broadcast = g_AutoCheckResult.Get(kCheckBroadcast);
        verdicts.listen = g_AutoCheckResult.Get(kCheckListen);
        verdicts.sdCard = g_AutoCheckResult.Get(kCheckSdCard);
        verdicts.versionSoftWare = settings.version.softWare;
        verdicts.versionHardWare = settings.version.hardWare;
        verdicts.versionTester = settings.version.tester;
        WriteCheckResult(verdicts);
        status("写入完毕!");
    };
    steps();

    m_pageCheckRunning = 0;
    if (settings.autoShowWindowsAfterRun) {
        if (settings.autoCloseEnable && settings.autoCloseTime > 0) {
            AutoCloseCountdown() = settings.autoCloseTime;
        }
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_AUTO_CONFIG, BN_CLICKED), 0);
    } else {
        PostMessage(WM_RESUME_SCAN, 0, 0);
        if (m_loginHandle != 0) {
            ShowCheckStatus(false, " ****** 【自动检测完毕】 ****** ");
        }
    }
    g_AutoCheckRunning = 0;
}

void CDlgConfiguration::OnResumeScan() {
    if (AutoRunEnabled() == 0 || !g_AutoCheckResult.Started()) {
        return;
    }
    if (auto* uid = static_cast<CEdit*>(GetDlgItem(IDC_UUID))) {
        uid->SetFocus();
        uid->SetSel(0, -1);
    }
}

// ---- The page's buttons and colours ------------------------------------------------------

void CDlgConfiguration::OnAutoConfig() {
    if (PromptForSettingsPass(this)) {
        CDlgAutoCheckCfg settings(this);
        settings.DoModal();
    }
}

void CDlgConfiguration::OnAutoCheckWindow() {
    CDlgAutoCheck window(this);
    window.DoModal();
}

void CDlgConfiguration::AddAutoCheckColours() {
    std::vector<int> ids;
    for (const VerdictField& f : kVerdictFields) {
        ids.push_back(f.id);
    }
    m_colourRules.Add(
        ids, [] { return g_AutoCheckResult.Started(); },
        [](int id) {
            for (const VerdictField& f : kVerdictFields) {
                if (f.id == id) {
                    return g_AutoCheckResult.Get(f.item);
                }
            }
            return 0;
        });
}
