// CCtl: stopping panes, the one pane with sound, player settings of a pane,
// pane queries, the selection event, the pane titles with the countdown of
// requested recordings, the local player ports and the removal of a device.
// UI thread; the pane fields are not locked.
//
// StopAll(mode, pane): mode 0 stops everything of every device and pane and
// returns the last result; mode 1 with a pane 0..35 stops that pane's
// recording and sounds (the last result); mode 1 with another pane gives 0,
// any other mode gives mode - 1.

#include <algorithm>
#include <cstring>

#include "browserctl/core/BuiltinLangTable.h"
#include "browserctl/core/CCtl.h"
#include "browserctl/core/CLangIni.h"
#include "browserctl/core/CtlMessages.h"
#include "browserctl/core/ICtlOwner.h"
#include "platform/mfc/CString.h"

namespace {

constexpr int kFirstLocalPort = 85;
constexpr int kDecryptRecordSize = 1032;
constexpr int kRequestedRecordTicks = 30;

bool ShowsNothing(const tagPaneState& p) {
    return p.channel < 0 && p.playHandle == 0 && p.remotePlayHandle == 0 && !p.localPlayback;
}

bool ShowsLive(const tagPaneState& p) {
    return p.playHandle != 0 && p.channel >= 0;
}

const char* SpeedText(int code) {
    switch (code) {
        case 0:
            return "1";
        case 1:
            return "2";
        case 2:
            return "4";
        case 3:
            return "8";
        case 4:
            return "16";
        case -1:
            return "1/2";
        case -2:
            return "1/4";
        case -3:
            return "1/8";
        case -4:
            return "1/16";
        default:
            return "";
    }
}

int StreamNumber(int code) {
    return code >= 3 && code <= 5 ? code - 1 : 1;
}

}  // namespace

void CCtl::ClearPaneState(int pane) {
    tagPaneState& p = m_panes[pane];
    HWND windows[kPaneWindows];
    std::copy(std::begin(p.windows), std::end(p.windows), std::begin(windows));
    // The information record names what the pane showed last: RestartPane
    // reopens it.
    const tagPaneInfo info = p.info;
    p = tagPaneState{};
    p.info = info;
    std::copy(std::begin(windows), std::end(windows), std::begin(p.windows));
    m_notifySent[pane] = false;
}

int CCtl::StopPane(int pane) {
    if (pane < 0 || pane >= kPaneCount || ShowsNothing(m_panes[pane])) {
        return 1;
    }
    std::vector<uint8_t> zero(kDecryptRecordSize, 0);
    SetPaneOption(pane, SDK_PLAYOPT_DECRYPT, zero.data());
    tagPaneState& p = m_panes[pane];
    if (p.channel >= 0 && p.playHandle != 0) {
        StopRealPlay(pane);
    }
    if (m_sdk != nullptr) {
        if (p.remotePlayHandle != 0) {
            m_sdk->StopPlayBack(p.remotePlayHandle);
            m_remotePlayPanes.erase(p.remotePlayHandle);
        }
        if (p.localPlayback && p.localPort >= 0) {
            m_sdk->LocalStop(p.localPort);
            FreeLocalPort(p.localPort);
        }
    }
    ClearPaneState(pane);
    m_paneUsage.push_back(pane);
    return 1;
}

int CCtl::StopAll(int mode, int pane) {
    if (mode == 0) {
        int result = 1;
        if (m_sdk != nullptr) {
            for (int i = 0; i < m_deviceCount; ++i) {
                tagDeviceEntry& e = m_devices[i];
                if (e.upgradeHandle != 0) {
                    result = m_sdk->StopUpgrade(e.upgradeHandle);
                    e.upgradeHandle = 0;
                }
                if (e.talkHandle != 0) {
                    result = m_sdk->StopTalk(e.talkHandle);
                    e.talkHandle = 0;
                }
                if (e.findHandle != 0) {
                    result = m_sdk->FindClose(e.findHandle);
                    e.findHandle = 0;
                }
            }
        }
        ClosePaneSounds(-2);
        for (int q = 0; q < kPaneCount; ++q) {
            PostToPanel(1, static_cast<LPARAM>(q) << 16);
            result = StopPaneRecord(q);
            result = StopRealPlay(q);
            result = StopPane(q);
        }
        return result;
    }
    if (mode == 1) {
        if (pane < 0 || pane >= kPaneCount) {
            return 0;
        }
        PostToPanel(1, static_cast<LPARAM>(pane) << 16);
        const int result = StopPaneRecord(pane);
        ClosePaneSounds(pane);
        return result;
    }
    return mode - 1;
}

int CCtl::StopPaneOfLogin(int login, int pane) {
    if (pane < 0 || pane >= kPaneCount) {
        return -1;
    }
    if (m_panes[pane].login == login) {
        StopPane(pane);
    }
    if (m_panes[pane].localPlayback && m_sdk != nullptr && m_panes[pane].localPort >= 0) {
        m_sdk->LocalStop(m_panes[pane].localPort);
    }
    m_paneUsage.push_back(pane);
    return 1;
}

void CCtl::ClosePaneSounds(int pane) {
    if (m_sdk == nullptr || m_soundKind == 0) {
        return;
    }
    const tagPaneState* p = pane >= 0 && pane < kPaneCount ? &m_panes[pane] : nullptr;
    switch (m_soundKind) {
        case 1:
            ClosePaneSound(pane);
            break;
        case 2:
            if (p == nullptr || p->remotePlayHandle == m_soundHandle) {
                m_sdk->ClosePlayBackSound();
                m_soundKind = 0;
                m_soundHandle = 0;
            }
            break;
        case 3:
            if (p == nullptr || (p->localPlayback && p->localPort == m_soundHandle)) {
                m_sdk->LocalStopSound();
                m_soundKind = 0;
                m_soundHandle = 0;
            }
            break;
        default:
            break;
    }
}

int CCtl::StopPaneSounds(int pane) {
    if (pane != -2 && (pane < 0 || pane >= kPaneCount)) {
        return -1;
    }
    ClosePaneSounds(pane);
    return 1;
}

int CCtl::OpenPaneSound(int pane) {
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    if (pane < 0 || pane >= kPaneCount || !ShowsLive(m_panes[pane])) {
        return -1;
    }
    ClosePaneSounds(-2);
    const int play = m_panes[pane].playHandle;
    const int r = m_sdk->OpenSound(play);
    if (r == 1) {
        m_soundKind = 1;
        m_soundHandle = play;
        PostToPanel(3, (static_cast<LPARAM>(pane) << 16) + 1);
    }
    return r;
}

int CCtl::ClosePaneSound(int pane) {
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    if (pane != -2) {
        if (pane < 0 || pane >= kPaneCount || m_soundKind != 1 ||
            m_panes[pane].playHandle != m_soundHandle) {
            return -1;
        }
    }
    m_soundKind = 0;
    m_soundHandle = 0;
    PostToPanel(3, static_cast<LPARAM>(0xFFFF0000u));
    m_sdk->CloseSound();
    return 1;
}

int CCtl::TogglePaneSound(int pane) {
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    if (pane < 0 || pane >= kPaneCount) {
        return -1;
    }
    const tagPaneState& p = m_panes[pane];
    const bool owns =
        (m_soundKind == 1 && p.playHandle != 0 && p.playHandle == m_soundHandle) ||
        (m_soundKind == 2 && p.remotePlayHandle != 0 && p.remotePlayHandle == m_soundHandle) ||
        (m_soundKind == 3 && p.localPlayback && p.localPort == m_soundHandle);
    if (owns) {
        ClosePaneSounds(pane);
        return 1;
    }
    ClosePaneSounds(-2);
    if (ShowsLive(p)) {
        return OpenPaneSound(pane);
    }
    if (p.remotePlayHandle != 0) {
        const int r = m_sdk->OpenPlayBackSound(p.remotePlayHandle);
        if (r == 1) {
            m_soundKind = 2;
            m_soundHandle = p.remotePlayHandle;
        }
        return r;
    }
    if (p.localPlayback && p.localPort >= 0) {
        const int r = m_sdk->LocalPlaySound(p.localPort);
        if (r == 1) {
            m_soundKind = 3;
            m_soundHandle = p.localPort;
        }
        return r;
    }
    return -1;
}

void CCtl::ReassignSound() {
    if (m_sdk == nullptr) {
        return;
    }
    int candidate = -1;
    for (int q = 0; q < kPaneCount; ++q) {
        if (!ShowsNothing(m_panes[q])) {
            candidate = q;
            break;
        }
    }
    const bool candidateLive = candidate >= 0 && ShowsLive(m_panes[candidate]);
    int marked = -1;
    for (int q = 0; q < kPaneCount; ++q) {
        if (m_panes[q].sound) {
            marked = q;
            break;
        }
    }
    uint8_t off = 0;
    uint8_t on = 1;
    if (marked >= 0) {
        tagPaneState& m = m_panes[marked];
        if (ShowsLive(m) || !candidateLive) {
            return;
        }
        if (m.remotePlayHandle != 0) {
            m_sdk->SetPlayOption(m.remotePlayHandle, 2, SDK_PLAYOPT_SOUND, &off);
        } else if (m.localPlayback) {
            m_sdk->LocalSetOption(m.localPort, SDK_PLAYOPT_SOUND, &off);
        }
        m.sound = false;
        tagPaneState& c = m_panes[candidate];
        m_sdk->SetPlayOption(c.playHandle, 1, SDK_PLAYOPT_SOUND, &on);
        c.sound = true;
        return;
    }
    if (candidate < 0) {
        return;
    }
    tagPaneState& c = m_panes[candidate];
    if (candidateLive) {
        m_sdk->SetPlayOption(c.playHandle, 1, SDK_PLAYOPT_SOUND, &on);
    } else if (c.remotePlayHandle != 0) {
        m_sdk->SetPlayOption(c.remotePlayHandle, 2, SDK_PLAYOPT_SOUND, &on);
    } else if (c.localPlayback) {
        m_sdk->LocalSetOption(c.localPort, SDK_PLAYOPT_SOUND, &on);
    } else {
        return;
    }
    c.sound = true;
}

int CCtl::AdjustPaneFluency(int pane, int level) {
    if (m_sdk == nullptr || pane < 0 || pane >= kPaneCount || !ShowsLive(m_panes[pane])) {
        return -1;
    }
    const int r = m_sdk->AdjustFluency(m_panes[pane].playHandle, level + 1);
    if (r == 1) {
        m_panes[pane].fluency = level;
    }
    return r;
}

int CCtl::GetPaneFluency(int pane, int* level) const {
    if (pane < 0 || pane >= kPaneCount || !ShowsLive(m_panes[pane])) {
        return -1;
    }
    if (level != nullptr) {
        *level = m_panes[pane].fluency;
    }
    return 1;
}

int CCtl::SetPaneOption(int pane, int option, void* value) {
    if (m_sdk == nullptr || pane < 0 || pane >= kPaneCount) {
        return 0;
    }
    const tagPaneState& p = m_panes[pane];
    if (p.playHandle != 0) {
        m_sdk->SetPlayOption(p.playHandle, 1, option, value);
    } else if (p.remotePlayHandle != 0) {
        m_sdk->SetPlayOption(p.remotePlayHandle, 2, option, value);
    } else if (p.localPlayback) {
        m_sdk->LocalSetOption(p.localPort, option, value);
    } else {
        return 0;
    }
    return 1;
}

int CCtl::SetPaneDisplayRegion(int pane, int /*ignored1*/, int /*ignored2*/, const RECT* region,
                               int /*ignored3*/) {
    if (m_sdk == nullptr || pane < 0 || pane >= kPaneCount) {
        return 0;
    }
    const tagPaneState& p = m_panes[pane];
    if (p.playHandle != 0) {
        return m_sdk->SetDisplayRegion(p.playHandle, 0, 0, region, 1);
    }
    if (p.remotePlayHandle != 0) {
        return m_sdk->SetDisplayRegion(p.remotePlayHandle, 0, 0, region, 1);
    }
    if (p.localPlayback && p.localPort >= 0) {
        return m_sdk->LocalSetDisplayRegion(p.localPort, 0, nullptr, region, 1);
    }
    return 0;
}

int CCtl::SetChannelPictureValues(int /*ignored*/, int channel, int v1, int v2, int v3, int v4) {
    if (channel < 0 || channel > 31 || m_deviceCount == 0) {
        return -1;
    }
    int32_t* picture = m_devices[0].channels[channel].picture;
    picture[0] = v1;
    picture[1] = v2;
    picture[2] = v3;
    picture[3] = v4;
    return 1;
}

int CCtl::RefreshLocalPanes() {
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    for (const tagPaneState& p : m_panes) {
        if (p.localPlayback && p.localPort >= 0) {
            m_sdk->LocalRefresh(p.localPort);
        }
    }
    return 1;
}

int CCtl::IsPaneBusy(int pane, int* out) const {
    if (pane < 0 || pane >= kPaneCount) {
        return -1;
    }
    if (out != nullptr) {
        *out = m_panes[pane].playHandle != 0 || m_panes[pane].channel >= 0 ? 1 : 0;
    }
    return 1;
}

int CCtl::IsPaneRemotePlayback(int pane, int* out) const {
    if (pane < 0 || pane >= kPaneCount) {
        return -1;
    }
    if (out != nullptr) {
        *out = m_panes[pane].remotePlayHandle != 0 ? 1 : 0;
    }
    return 1;
}

int CCtl::IsPaneLocalPlayback(int pane, int* out) const {
    if (pane < 0 || pane >= kPaneCount) {
        return -1;
    }
    if (out != nullptr) {
        *out = m_panes[pane].localPlayback ? 1 : 0;
    }
    return 1;
}

namespace {

// The first pane of (login, channel) that has the handle, into found and pane.
int FindPaneWith(const std::array<tagPaneState, kPaneCount>& panes, int login, int channel,
                 int32_t tagPaneState::*handle, int* found, int* pane) {
    int at = -1;
    for (int q = 0; q < kPaneCount && at < 0; ++q) {
        const tagPaneState& p = panes[q];
        if (p.*handle != 0 && p.login == login && p.channel == channel) {
            at = q;
        }
    }
    if (found != nullptr) {
        *found = at >= 0 ? 1 : 0;
    }
    if (pane != nullptr) {
        *pane = std::max(at, 0);
    }
    return 1;
}

}  // namespace

int CCtl::FindLivePane(int login, int channel, int* found, int* pane) const {
    return FindPaneWith(m_panes, login, channel, &tagPaneState::playHandle, found, pane);
}

int CCtl::FindRemotePane(int login, int channel, int* found, int* pane) const {
    return FindPaneWith(m_panes, login, channel, &tagPaneState::remotePlayHandle, found, pane);
}

int CCtl::FindPaneByChannel(int login, int channel) const {
    for (int q = 0; q < kPaneCount; ++q) {
        if (m_panes[q].channel == channel && m_panes[q].login == login) {
            return q;
        }
    }
    return -1;
}

bool CCtl::IsChannelLive(int login, int channel) const {
    return std::any_of(m_panes.begin(), m_panes.end(), [&](const tagPaneState& p) {
        return p.playHandle != 0 && p.channel == channel && p.login == login;
    });
}

int CCtl::FindSoundPane(int* found, int* kind, int* pane) const {
    for (int q = 0; q < kPaneCount; ++q) {
        const tagPaneState& p = m_panes[q];
        if (!p.sound || ShowsNothing(p)) {
            continue;
        }
        if (found != nullptr) {
            *found = 1;
        }
        if (kind != nullptr) {
            *kind = ShowsLive(p) ? 1 : (p.remotePlayHandle != 0 ? 2 : 3);
        }
        if (pane != nullptr) {
            *pane = q;
        }
        return 1;
    }
    if (found != nullptr) {
        *found = 0;
    }
    return 1;
}

int CCtl::GetPaneInfo(int pane, tagPaneInfo* out) const {
    if (pane < 0 || pane >= kPaneCount || out == nullptr) {
        return 0;
    }
    tagPaneInfo info{};
    info.state = -1;
    info.channel = pane;
    const tagPaneState& p = m_panes[pane];
    if (ShowsLive(p)) {
        info.state = 0;
        info.channel = p.channel;
        info.login = p.login;
        info.streamType = p.streamType;
    } else if (p.localPlayback) {
        info.state = 1;
        info.login = p.login;
    } else if (p.remotePlayHandle != 0) {
        info.state = 2;
        info.login = p.login;
        info.channel = p.channel;
    }
    *out = info;
    return 1;
}

void CCtl::NotifyPaneSelected(int pane) {
    if (pane < 0 || pane >= kPaneCount) {
        return;
    }
    PostToPanel(33, 0);
    const tagPaneState& p = m_panes[pane];
    int playOrStop = 0;
    int playType = -1;
    CString file("");
    CString streamText("");
    int channel = 0;
    if (ShowsLive(p)) {
        playOrStop = 1;
        playType = 1;
        channel = p.channel + 1;
        streamText.Format("%d,%d", p.streamType, p.ptz.mode);
    } else if (p.localPlayback) {
        playOrStop = 1;
        playType = 2;
        file = CString(p.localFile.c_str());
    } else if (p.remotePlayHandle != 0) {
        playOrStop = 1;
        playType = 3;
    }
    if (m_owner != nullptr) {
        m_owner->FireOnWndSelect(pane + 1, channel, playOrStop, playType,
                                 m_notifySent[pane] ? 1 : 0, 0, file, streamText);
    }
}

void CCtl::UpdatePaneTitles() {
    CollectStoppedRecordings();
    std::vector<int> requested;
    requested.swap(m_recordRequestedPanes);
    for (int pane : requested) {
        int busy = 0;
        IsPaneBusy(pane, &busy);
        tagPaneState& p = m_panes[pane];
        if (busy == 1 && m_sdk != nullptr && p.recording != 0 && p.recordRequested != 0) {
            ++p.recordRequested;
            m_recordRequestedPanes.push_back(pane);
            if (p.recordRequested > kRequestedRecordTicks) {
                ToggleRecord(pane, false);
            }
        }
    }
    std::vector<int> usage;
    usage.swap(m_paneUsage);
    std::vector<bool> done(kPaneCount, false);
    for (int pane : usage) {
        if (pane < 0 || pane >= kPaneCount || done[pane]) {
            continue;
        }
        done[pane] = true;
        const tagPaneState& p = m_panes[pane];
        const int index = FindDeviceByLogin(p.login);
        CString title;
        bool write = true;
        if (ShowsLive(p) && index >= 0) {
            m_paneUsage.push_back(pane);  // the bit rate is refreshed every tick
            CString prefix("");
            if (!m_hybridDevice) {
                prefix.Format("%s-", m_devices[index].address);
            }
            if (p.streamType < 100) {
                int rate = 0;
                if (m_sdk == nullptr || m_sdk->GetBitRate(p.login, p.playHandle, &rate) != 1) {
                    continue;
                }
                title.Format("%s%d-%dKbps-S%d", prefix.str().c_str(), p.channel + 1,
                             static_cast<int>(static_cast<int64_t>(rate) * 8 / 1024),
                             StreamNumber(p.streamType));
            } else if (p.streamType == 100) {
                title.Format("%s%d-%s", prefix.str().c_str(), p.channel + 1,
                             CLangIni::Instance()->GetString("pageSecondStream").c_str());
            } else {
                title.Format("%s-%d", prefix.str().c_str(), p.channel + 1);
            }
        } else if (p.remotePlayHandle != 0 && index >= 0) {
            title.Format("%s %s-%d:X%s", CLangIni::Instance()->GetString("strHuifang").c_str(),
                         m_devices[index].address, p.channel + 1, SpeedText(p.playSpeed));
        } else if (p.localPlayback) {
            title.Format("%s:X%s", GetLangText(LangId::strHuifang).c_str(), SpeedText(p.playSpeed));
        } else if (ShowsNothing(p)) {
            title = CString((GetLangText(LangId::strWu) + GetLangText(LangId::strShipin)).c_str());
        } else {
            write = false;
        }
        if (write && p.windows[6] != nullptr && p.windows[6] != m_panelWnd) {
            SetWindowText(p.windows[6], title);
        }
    }
}

int CCtl::AllocLocalPort() {
    for (size_t i = 0; i < m_portsInUse.size(); ++i) {
        if (!m_portsInUse[i]) {
            m_portsInUse[i] = true;
            return kFirstLocalPort + static_cast<int>(i);
        }
    }
    return -1;
}

int CCtl::FreeLocalPort(int port) {
    const int i = port - kFirstLocalPort;
    if (i >= 0 && i < static_cast<int>(m_portsInUse.size())) {
        m_portsInUse[static_cast<size_t>(i)] = false;
    }
    return 1;
}

void CCtl::OnDeviceRemoved(int login) {
    const int index = FindDeviceByLogin(login);
    if (index < 0) {
        return;
    }
    for (int q = 0; q < kPaneCount; ++q) {
        if (m_panes[q].login == login || m_panes[q].localPlayback) {
            StopPane(q);
        }
    }
    RemoveDevice(FindDeviceByLogin(login));
}
