// CCtl: live view in the panes, previews, swapping panes, the command of the
// pane's device-snapshot button and the callbacks that live view registers.
// UI thread, except the two callbacks (device-library threads), which only
// post.

#include <algorithm>
#include <atomic>
#include <cstring>

#include "bedrock/Logging.h"
#include "browserctl/core/CCtl.h"
#include "browserctl/core/CDlgSUVAInfo.h"
#include "browserctl/core/CtlMessages.h"
#include "browserctl/core/ICtlOwner.h"
#include "platform/mfc/CString.h"

namespace {

constexpr int kConfigWaitMs = 5000;
constexpr int kAbilityEncoding = 55;
constexpr int kAbilityEncodingSize = 156;
constexpr int kCommandEncoding = 87;
constexpr int kCommandEncodingSize = 18364;
constexpr int kEncodingEntries = 1032;
constexpr int kEncodingEntrySize = 52;
constexpr int kCommandSecondView = 112;
constexpr int kCommandSecondViewSize = 224;
constexpr int kAbilityOverlay = 702;
constexpr unsigned kCommandOverlaySwitch = 0x8000015Eu;
constexpr unsigned kCommandOverlayRegion = 0x800002BDu;
constexpr int kCommandOverlayRegionSize = 132;
constexpr int kAbilityChannels = 41;
constexpr int kChannelCommand = 422;
constexpr int kSecondViewStream = 100;

// The process-wide analysis statistics dialog.
struct AnalysisDialog {
    std::unique_ptr<CDlgSUVAInfo> dialog;  // UI thread
    std::atomic<HWND> window{nullptr};     // read by the overlay callback
    std::function<std::unique_ptr<CDlgSUVAInfo>()> factory;
};

AnalysisDialog& Analysis() {
    static AnalysisDialog* analysis = new AnalysisDialog;  // SDK threads may read it at exit
    return *analysis;
}

// The overlay description handed with option 12: the values 2 and 3, then
// bytes 4..83 of the device's overlay region record. It lives as long as the
// stream may read it: one per channel, for the process.
struct OverlayDescription {
    int32_t first = 2;
    int32_t second = 3;
    uint8_t region[80] = {0};
};

OverlayDescription& OverlayFor(int channel) {
    static OverlayDescription descriptions[256];
    return descriptions[static_cast<unsigned>(channel) % 256];
}

}  // namespace

void CCtl::SetAnalysisDialogFactory(std::function<std::unique_ptr<CDlgSUVAInfo>()> factory) {
    Analysis().factory = std::move(factory);
}

CDlgSUVAInfo* CCtl::AnalysisDialogInstance() {
    return Analysis().dialog.get();
}

void CCtl::DestroyAnalysisDialog() {
    AnalysisDialog& a = Analysis();
    a.window = nullptr;
    if (a.dialog) {
        if (a.dialog->GetSafeHwnd() != nullptr) {
            a.dialog->DestroyWindow();
        }
        a.dialog.reset();
    }
}

int CCtl::FluencyFromBufferCount(int count) {
    if (count < 7) {
        return 6;
    }
    if (count >= 42) {
        return 0;
    }
    return 5 - (count - 7) / 7;
}

void CCtl::SetPlayBufferCount(int count) {
    m_playBufferCount = std::clamp(count, 1, 50);
}

void CCtl::PostToPanel(WPARAM wParam, LPARAM lParam) const {
    if (m_panelWnd != nullptr) {
        PostMessage(m_panelWnd, WM_PANE_STATE, wParam, lParam);
    }
}

void CCtl::FireOnWndPlay(int wnd, int channel, int playOrStop, int playType) {
    if (m_owner != nullptr) {
        m_owner->FireOnWndPlay(wnd, channel, playOrStop, playType, 0, 0, CString(""), CString(""));
    }
}

int CCtl::RealPlay(int pane, int login, int channel, int streamType, int userValue) {
    if (m_sdk == nullptr || pane < 0 || pane >= kPaneCount || login == 0) {
        return -1;
    }
    tagPaneState& p = m_panes[pane];
    if (p.playHandle != 0 && p.login == login && p.channel == channel) {
        return 1;
    }
    StopPane(pane);
    const int n = std::clamp(m_playBufferCount, 1, 50);
    int play = 0;
    const int r = m_sdk->RealPlay(login, channel, streamType, p.windows[0], &play, n, userValue);
    if (r != 1) {
        return r;
    }
    p.ptz = tagPanePtz{};
    p.ptz.userValue = userValue;
    m_notifySent[pane] = false;

    // One pane has sound: a live pane keeps it; a playback gives it up.
    int soundPane = -1;
    for (int kind = 1; kind <= 3 && soundPane < 0; ++kind) {
        for (int q = 0; q < kPaneCount; ++q) {
            const tagPaneState& o = m_panes[q];
            const bool shows = (kind == 1 && o.playHandle != 0 && o.channel >= 0) ||
                               (kind == 2 && o.remotePlayHandle != 0) ||
                               (kind == 3 && o.localPlayback);
            if (q != pane && o.sound && shows) {
                soundPane = q;
                break;
            }
        }
    }
    const bool liveHasSound = soundPane >= 0 && m_panes[soundPane].playHandle != 0 &&
                              m_panes[soundPane].remotePlayHandle == 0 &&
                              !m_panes[soundPane].localPlayback;
    if (!liveHasSound) {
        if (soundPane >= 0) {
            tagPaneState& o = m_panes[soundPane];
            uint8_t off = 0;
            if (o.remotePlayHandle != 0) {
                m_sdk->SetPlayOption(o.remotePlayHandle, 2, SDK_PLAYOPT_SOUND, &off);
            } else if (o.localPlayback) {
                m_sdk->LocalSetOption(o.localPort, SDK_PLAYOPT_SOUND, &off);
            }
            o.sound = false;
        }
        uint8_t on = 1;
        m_sdk->SetPlayOption(play, 1, SDK_PLAYOPT_SOUND, &on);
        p.sound = true;
    }

    p.fluency = FluencyFromBufferCount(n);
    m_sdk->SetRealDataCallBack(play, &CCtl::OnRealData, this, 50);
    p.playHandle = play;
    p.streamType = streamType;
    p.channel = channel;
    p.login = login;
    m_paneUsage.push_back(pane);
    FireOnWndPlay(pane + 1, channel + 1, 1, 1);

    if (streamType == 2 || streamType == 3) {
        OpenStreamFeatures(pane, login, channel, streamType, play);
    }
    OpenAnalysisOverlay(login, channel, play);

    p.info = tagPaneInfo{};
    p.info.state = 0;
    p.info.channel = channel;
    p.info.login = login;
    p.info.streamType = streamType;
    p.info.userValue = userValue;
    if (m_owner != nullptr) {
        m_owner->SetPlayButtonState(pane, true);
    }
    return r;
}

void CCtl::OpenStreamFeatures(int pane, int login, int channel, int streamType, int play) {
    bool needsDecryption = false;
    std::vector<uint8_t> ability(kAbilityEncodingSize, 0);
    int returned = 0;
    if (QueryDevAbility(login, kAbilityEncoding, ability.data(), kAbilityEncodingSize, &returned) ==
            1 &&
        (ability[141] & 0x02) != 0) {
        std::vector<uint8_t> encoding(kCommandEncodingSize, 0);
        const size_t at = kEncodingEntries + static_cast<size_t>(channel) * kEncodingEntrySize;
        if (channel >= 0 && at + 8 <= encoding.size() &&
            GetDevConfig(login, kCommandEncoding, -1, encoding.data(), kCommandEncodingSize,
                         &returned, nullptr, 0, kConfigWaitMs) == 1) {
            int32_t kind = 0;
            int32_t variant = 0;
            std::memcpy(&kind, &encoding[at], 4);
            std::memcpy(&variant, &encoding[at + 4], 4);
            needsDecryption = kind == 8 && variant != 10;
        }
    }
    std::vector<uint8_t> secondView(kCommandSecondViewSize, 0);
    bool secondViewAllowed = false;
    if (GetDevConfig(login, kCommandSecondView, channel, secondView.data(), kCommandSecondViewSize,
                     &returned, nullptr, 0, kConfigWaitMs) == 1) {
        secondViewAllowed = secondView[136] != 0;
    }
    tagVideoPassword password{};
    if (m_owner == nullptr || m_owner->FindVideoPassword(login, channel, &password) != 1) {
        password = tagVideoPassword{};
    }
    int32_t decrypt[4] = {0, 0, 0, 0};
    std::memcpy(decrypt, password.password, sizeof decrypt);
    m_sdk->SetPlayOption(play, 1, SDK_PLAYOPT_DECRYPT, decrypt);

    if (!needsDecryption || !secondViewAllowed || streamType != 2) {
        return;
    }
    if (password.viewType == 1) {
        SDK_SECONDVIEW view{1, nullptr};
        m_sdk->SetPlayOption(play, 1, SDK_PLAYOPT_SECOND_VIEW, &view);
        return;
    }
    if (password.viewType != 0) {
        return;
    }
    if (m_splitCount == 1) {
        SetSplitMode(4);
    }
    int next = pane + 1;
    if (next >= GetSplitPaneCount()) {
        next = 0;
    }
    if (next == pane) {
        return;
    }
    StopRealPlay(next);
    tagPaneState& q = m_panes[next];
    q.login = login;
    q.channel = channel;
    q.playHandle = play;
    q.streamType = kSecondViewStream;
    SDK_SECONDVIEW view{1, q.windows[0]};
    m_sdk->SetPlayOption(play, 1, SDK_PLAYOPT_SECOND_VIEW, &view);
    m_paneUsage.push_back(next);
    FireOnWndPlay(next + 1, channel + 1, 1, 1);
}

void CCtl::OpenAnalysisOverlay(int login, int channel, int play) {
    uint8_t ability[32] = {0};
    int returned = 0;
    if (QueryDevAbility(login, kAbilityOverlay, ability, sizeof ability, &returned) != 1 ||
        (ability[0] & 1) == 0) {
        return;
    }
    int32_t overlaySwitch[3] = {0, 0, 0};
    if (GetDevConfig(login, static_cast<int>(kCommandOverlaySwitch), channel, overlaySwitch,
                     sizeof overlaySwitch, &returned, nullptr, 0, kConfigWaitMs) != 1 ||
        overlaySwitch[1] == 0) {
        return;
    }
    uint8_t region[kCommandOverlayRegionSize] = {0};
    if (GetDevConfig(login, static_cast<int>(kCommandOverlayRegion), channel, region, sizeof region,
                     &returned, nullptr, 0, kConfigWaitMs) != 1) {
        return;
    }
    AnalysisDialog& a = Analysis();
    if (!a.dialog) {
        a.dialog = a.factory ? a.factory() : std::make_unique<CDlgSUVAInfo>();
        int channels = 0;
        GetChannelCount(login, &channels);
        uint8_t ability41[32] = {0};
        if (QueryDevAbility(login, kAbilityChannels, ability41, sizeof ability41, &returned) == 1) {
            channels += ability41[12] | (ability41[13] << 8);
        }
        a.dialog->m_channelCount = channels;
        if (a.dialog->Create(CDlgSUVAInfo::IDD,
                             IsWindow(m_controlWnd) ? CWnd::FromHandle(m_controlWnd) : nullptr) &&
            a.dialog->GetSafeHwnd() != nullptr) {
            a.dialog->ShowWindow(SW_HIDE);
            a.window = a.dialog->GetSafeHwnd();
        } else {
            ORLEX_LOG_WARNING("the analysis statistics dialog could not be created");
        }
    }
    OverlayDescription& d = OverlayFor(channel);
    std::memcpy(d.region, region + 4, sizeof d.region);
    SDK_PLAYNOTIFY notify{0, &d, &CCtl::OnAnalysisOverlayCallback,
                          reinterpret_cast<void*>(static_cast<intptr_t>(channel))};
    m_sdk->SetPlayOption(play, 1, SDK_PLAYOPT_OVERLAY, &notify);
}

int32_t CCtl::OnAnalysisOverlayCallback(int32_t /*handle*/, int32_t kind, int32_t a, int32_t b,
                                        int32_t c, void* user) {
    if (kind != 0) {
        return 0;
    }
    const HWND window = Analysis().window.load();
    if (window == nullptr) {
        return 0;
    }
    // Posted, never sent: the UI thread may be waiting in the device library.
    const auto channel = static_cast<int32_t>(reinterpret_cast<intptr_t>(user));
    auto* words = new int32_t[5]{0, a, b, c, channel};
    if (!PostMessage(window, WM_SDK_NOTIFY, static_cast<WPARAM>(channel),
                     reinterpret_cast<LPARAM>(words))) {
        delete[] words;
    }
    return 0;
}

void* CCtl::PaneNotifyUser(int pane) {
    if (pane < 0 || pane >= kPaneCount) {
        return nullptr;
    }
    return &m_paneNotify[pane];
}

int CCtl::RestartPane(int pane) {
    if (pane < 0 || pane >= kPaneCount) {
        return 0;
    }
    const tagPaneInfo info = m_panes[pane].info;
    if (info.state != 0 || info.login == 0 || info.channel < 0 || info.channel > 31) {
        return 0;
    }
    return RealPlay(pane, info.login, info.channel, info.streamType, info.userValue);
}

int CCtl::StopRealPlay(int pane) {
    if (pane < 0 || pane >= kPaneCount) {
        return -1;
    }
    const tagPaneState& first = m_panes[pane];
    if (first.channel < 0) {
        return 1;
    }
    if (first.playHandle == 0 && (first.remotePlayHandle != 0 || first.localPlayback)) {
        return 1;  // a playback: its own player stops it
    }
    const int channel = first.channel;
    std::vector<int> panes{pane};
    if (first.playHandle != 0) {
        for (int q = 0; q < kPaneCount; ++q) {
            const tagPaneState& o = m_panes[q];
            // The same channel number of another device is another camera;
            // a second view dies with the stream it shares.
            const bool twin = o.channel == channel && o.playHandle != 0 &&
                              o.streamType == first.streamType && o.login == first.login;
            const bool secondView = o.streamType == kSecondViewStream &&
                                    first.streamType != kSecondViewStream &&
                                    o.playHandle == first.playHandle;
            if (q != pane && (twin || secondView)) {
                panes.push_back(q);
            }
        }
        std::sort(panes.begin(), panes.end());
    }
    for (int q : panes) {
        tagPaneState& o = m_panes[q];
        o.channel = -1;
        StopAll(1, q);
        const int play = o.playHandle;
        o.playHandle = 0;
        o.sound = false;
        o.ptz.mode = 0;
        o.ptz.userValue = 0;
        if (play != 0 && o.streamType != kSecondViewStream && m_sdk != nullptr) {
            m_sdk->StopRealPlay(play);
            ReassignSound();
            m_recorder->Remove(play);
            m_recorder->DropBuffer(play);
        }
        FireOnWndPlay(q + 1, channel + 1, 0, 1);
        StopAll(1, q);
        ClearPaneState(q);
        if (m_owner != nullptr) {
            m_owner->SetPlayButtonState(q, false);
        }
    }
    return 1;
}

int CCtl::StartPreview(HWND window, int login, int channel, int* loginOut, int* play) {
    const int index = FindDeviceByLogin(login);
    if (index < 0 || m_sdk == nullptr) {
        if (loginOut != nullptr) {
            *loginOut = 0;
        }
        return -1;
    }
    const int handle = m_devices[index].login;
    if (m_sdk->RealPlay(handle, channel, 2, window, play, 1, 0) != 1) {
        if (loginOut != nullptr) {
            *loginOut = 0;
        }
        return -1;
    }
    if (loginOut != nullptr) {
        *loginOut = handle;
    }
    return 1;
}

int CCtl::StopPreview(int play) {
    if (m_sdk != nullptr) {
        m_sdk->StopRealPlay(play);
    }
    return 1;
}

int CCtl::SwapPanes(int from, int to) {
    if (from == to) {
        return 1;
    }
    if (from < 0 || from >= kPaneCount || to < 0 || to >= kPaneCount) {
        return -1;
    }
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    struct Kept {
        bool live = false;
        int login = 0;
        int channel = -1;
        int streamType = 0;
        bool recording = false;
        int fluency = 0;
        int userValue = 0;
        bool sound = false;
    };
    auto keep = [this](int pane) {
        Kept k;
        const tagPaneState& p = m_panes[pane];
        if (p.playHandle != 0 && p.channel >= 0) {
            k.live = true;
            k.login = p.login;
            k.channel = p.channel;
            k.streamType = p.streamType;
            k.recording = p.recording != 0;
            k.fluency = p.fluency;
            k.userValue = p.ptz.userValue;
            k.sound = m_soundKind == 1 && m_soundHandle == p.playHandle;
        }
        StopAll(1, pane);
        StopPane(pane);
        return k;
    };
    const Kept a = keep(from);
    const Kept b = keep(to);
    auto reopen = [this](const Kept& k, int pane) {
        if (!k.live || k.channel < 0 || k.channel > 31) {
            return;
        }
        // The fluency level names the buffered-frame count it came from.
        SetPlayBufferCount(k.fluency);
        if (RealPlay(pane, k.login, k.channel, k.streamType, k.userValue) != 1) {
            return;
        }
        if (k.recording) {
            StartRecord(pane);
        }
        if (k.sound) {
            OpenPaneSound(pane);
        }
    };
    reopen(a, to);
    reopen(b, from);
    m_selectedPane = to;
    RepaintPanel();
    return 1;
}

int CCtl::PostPaneState(int pane) {
    if (pane < 0 || pane >= kPaneCount) {
        return -1;
    }
    PostToPanel(1, static_cast<LPARAM>(pane) << 16);
    return 1;
}

int CCtl::TriggerChannelCommand(int pane) {
    if (m_sdk == nullptr || pane < 0 || pane >= kPaneCount) {
        return -1;
    }
    const tagPaneState& p = m_panes[pane];
    if (p.playHandle == 0 || p.login == 0 || p.channel < 0) {
        return -1;
    }
    int32_t block[6] = {p.channel, 1, 0, 0, 0, 0};
    unsigned returned = 0;
    return m_sdk->GetDevConfig(p.login, kChannelCommand, p.channel, nullptr, 0, &returned,
                               kConfigWaitMs, reinterpret_cast<intptr_t>(block),
                               static_cast<int>(sizeof block));
}
