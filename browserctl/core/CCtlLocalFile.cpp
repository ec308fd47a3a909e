// CCtl: local file playback in panes on the player ports 85..120, its speed,
// pause, step, position, sound and snapshots, and the search of the dated
// folders that local recording and snapshots fill. UI thread.

#include <dirent.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <tuple>

#include "browserctl/core/CCtl.h"
#include "browserctl/core/ControlPaths.h"
#include "browserctl/core/CtlMessages.h"
#include "browserctl/core/EngineUtils.h"
#include "browserctl/core/ICtlOwner.h"
#include "platform/mfc/CString.h"

namespace {

constexpr UINT kLocalPlayEndMessage = WM_USER + 2;
constexpr int kPlayTypeLocal = 2;
constexpr int kPaneInfoLocal = 2;
constexpr int kNoticeSnapshot = 101;
constexpr size_t kLocalPathMax = 516;
constexpr int kSoundLocal = 3;

bool IsDottedAddress(const char* text) {
    in_addr a{};
    return text != nullptr && inet_pton(AF_INET, text, &a) == 1;
}

bool TwoDigits(const char* s, int* value) {
    if (s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9') {
        return false;
    }
    *value = (s[0] - '0') * 10 + (s[1] - '0');
    return true;
}

// The time of day at characters 0, 3 and 6 of a file name ("hh_mm_ss...").
bool NameTime(const std::string& name, int* hour, int* minute, int* second) {
    return name.size() >= 8 && TwoDigits(name.c_str(), hour) &&
           TwoDigits(name.c_str() + 3, minute) && TwoDigits(name.c_str() + 6, second) &&
           *hour <= 23 && *minute <= 59 && *second <= 59;
}

bool HasExtension(const std::string& name, const char* extension) {
    const size_t n = std::strlen(extension);
    return name.size() > n && ::strcasecmp(name.c_str() + name.size() - n, extension) == 0;
}

auto TimeKey(int year, int month, int day, int hour, int minute, int second) {
    return std::make_tuple(year, month, day, hour, minute, second);
}

// The names of the files with the extension in folder, sorted.
std::vector<std::string> FilesWith(const std::string& folder, const char* extension) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (entry->d_type != DT_DIR && HasExtension(name, extension)) {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

int CCtl::OnLocalDraw(int32_t port, HDC dc, void* user) {
    if (user != nullptr) {
        static_cast<ICtlOwner*>(user)->DrawLocalPicture(port, dc);
    }
    return 0;
}

int CCtl::LocalPlayFile(int pane, const char* path) {
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    if (pane < 0 || pane >= kPaneCount) {
        return -1;
    }
    StopPane(pane);
    std::string local;
    if (path == nullptr || !MapMediaPath(path, local) || local.size() >= kLocalPathMax) {
        return -1;
    }
    const int port = AllocLocalPort();
    if (port < 0) {
        return -1;
    }
    tagPaneState& p = m_panes[pane];
    m_sdk->LocalSetDrawCallBack(port, &CCtl::OnLocalDraw, m_owner);
    const int r = m_sdk->LocalOpenFile(port, local.c_str(), p.windows[0]);
    if (r != 1) {
        m_sdk->LocalSetDrawCallBack(port, nullptr, nullptr);
        FreeLocalPort(port);
        return r;
    }
    p.localPlayback = true;
    p.localPort = port;
    p.colourPort = port;
    p.localFile = local;
    p.playSpeed = 0;
    p.paused = 0;
    p.stepping = 0;
    const bool anySound =
        std::any_of(m_panes.begin(), m_panes.end(), [](const tagPaneState& q) { return q.sound; });
    if (!anySound) {
        uint8_t on = 1;
        m_sdk->LocalSetOption(port, SDK_PLAYOPT_SOUND, &on);
        p.sound = true;
    }
    m_sdk->LocalSetFileEndMsg(port, m_panelWnd, kLocalPlayEndMessage);
    m_paneUsage.push_back(pane);
    if (m_owner != nullptr) {
        m_owner->FireOnWndPlay(pane + 1, -1, 1, kPlayTypeLocal, 0, 0, CString(local.c_str()),
                               CString(""));
    }
    SDK_PLAYNOTIFY notify{0, nullptr, &CCtl::OnPaneNotifyCallback, PaneNotifyUser(pane)};
    m_sdk->LocalSetOption(port, SDK_PLAYOPT_OVERLAY, &notify);
    p.info.state = kPaneInfoLocal;
    if (m_owner != nullptr) {
        m_owner->SetPlayButtonState(pane, true);
    }
    return 1;
}

int CCtl::StopLocalPlay(int pane) {
    if (pane < 0 || pane >= kPaneCount || m_sdk == nullptr) {
        return -1;
    }
    StopAll(1, pane);
    tagPaneState& p = m_panes[pane];
    if (p.localPlayback) {
        m_sdk->LocalStop(p.localPort);
        m_paneUsage.push_back(pane);
        FreeLocalPort(p.localPort);
        const std::string file = p.localFile;
        p.sound = false;
        p.localPlayback = false;
        p.localPort = -1;
        p.colourPort = -1;
        p.localFile.clear();
        p.playSpeed = 0;
        p.paused = 0;
        p.stepping = 0;
        // After the pane is empty: the sound goes to another pane, not back to this one.
        ReassignSound();
        if (m_owner != nullptr) {
            m_owner->FireOnWndPlay(pane + 1, -1, 0, kPlayTypeLocal, 0, 0, CString(file.c_str()),
                                   CString(""));
            m_owner->SetPlayButtonState(pane, false);
        }
    }
    StopAll(1, pane);
    StopPane(pane);
    return 1;
}

namespace {

bool PlaysFile(const tagPaneState* panes, int pane) {
    return pane >= 0 && pane < kPaneCount && panes[pane].localPlayback;
}

}  // namespace

int CCtl::PauseLocalPlay(int pane, int pause) {
    if (m_sdk == nullptr || !PlaysFile(m_panes.data(), pane)) {
        return -1;
    }
    tagPaneState& p = m_panes[pane];
    const int r = m_sdk->LocalPause(p.localPort, pause == 1 ? 1 : 0);
    p.paused = pause == 1 && r == 1 ? 1 : 0;
    return r;
}

int CCtl::StepPlaySpeed(int pane, int direction, int (CSDKBase::*op)(int), int handle) {
    tagPaneState& p = m_panes[pane];
    if (p.paused != 0 || p.stepping != 0) {
        return -1;
    }
    m_paneUsage.push_back(pane);
    const int next = p.playSpeed + direction;
    if (next > 4 || next < -4) {
        return -1;
    }
    const int r = (m_sdk->*op)(handle);
    if (r == 1) {
        p.playSpeed = next;
    }
    return r;
}

int CCtl::FastLocalPlay(int pane) {
    if (m_sdk == nullptr || !PlaysFile(m_panes.data(), pane)) {
        return -1;
    }
    return StepPlaySpeed(pane, 1, &CSDKBase::LocalFast, m_panes[pane].localPort);
}

int CCtl::SlowLocalPlay(int pane) {
    if (m_sdk == nullptr || !PlaysFile(m_panes.data(), pane)) {
        return -1;
    }
    return StepPlaySpeed(pane, -1, &CSDKBase::LocalSlow, m_panes[pane].localPort);
}

int CCtl::NormalLocalPlay(int pane) {
    if (m_sdk == nullptr || !PlaysFile(m_panes.data(), pane)) {
        return -1;
    }
    tagPaneState& p = m_panes[pane];
    const int r = m_sdk->LocalNormal(p.localPort);
    p.playSpeed = 0;
    p.paused = 0;
    p.stepping = 0;
    m_paneUsage.push_back(pane);
    return r;
}

int CCtl::StepLocalPlay(int pane, int on) {
    if (m_sdk == nullptr || !PlaysFile(m_panes.data(), pane)) {
        return -1;
    }
    tagPaneState& p = m_panes[pane];
    const int r = m_sdk->LocalStep(p.localPort, on == 1 ? 1 : 0);
    p.stepping = on == 1 && r == 1 ? 1 : 0;
    return r;
}

int CCtl::SetLocalPlayPos(int pane, float position) {
    if (m_sdk == nullptr || !PlaysFile(m_panes.data(), pane)) {
        return -1;
    }
    return m_sdk->LocalSetPos(m_panes[pane].localPort, position);
}

int CCtl::GetLocalPlayPos(int pane, float* position) {
    if (m_sdk == nullptr || position == nullptr || !PlaysFile(m_panes.data(), pane)) {
        return -1;
    }
    float p = 0.0F;
    const int r = m_sdk->LocalGetPos(m_panes[pane].localPort, &p);
    if (r == 1) {
        *position = p;
    }
    return r;
}

int CCtl::OpenLocalSound(int pane) {
    if (m_sdk == nullptr || !PlaysFile(m_panes.data(), pane)) {
        return -1;
    }
    CloseLocalSound(-2);
    const int port = m_panes[pane].localPort;
    const int r = m_sdk->LocalPlaySound(port);
    if (r == 1) {
        m_soundKind = kSoundLocal;
        m_soundHandle = port;
        PostToPanel(3, (static_cast<LPARAM>(pane) << 16) + 1);
    }
    return r;
}

int CCtl::CloseLocalSound(int pane) {
    if (m_sdk == nullptr) {
        return -1;
    }
    if (pane != -2) {
        if (!PlaysFile(m_panes.data(), pane) || m_soundKind != kSoundLocal ||
            m_soundHandle != m_panes[pane].localPort) {
            return -1;
        }
    } else if (m_soundKind != kSoundLocal) {
        return 1;
    }
    m_soundKind = 0;
    m_soundHandle = 0;
    PostToPanel(3, static_cast<LPARAM>(0xFFFF0000u));
    const int r = m_sdk->LocalStopSound();
    return pane == -2 ? 1 : r;
}

int CCtl::CaptureLocalPlay(int pane) {
    if (m_sdk == nullptr || !PlaysFile(m_panes.data(), pane)) {
        return -1;
    }
    const std::string path = PlaybackSnapshotPath("");
    if (path.empty()) {
        return -1;
    }
    const tagPaneState& p = m_panes[pane];
    const int r = m_sdk->LocalCapturePicture(p.localPort, path.c_str());
    if (r == 1) {
        QueueNotice(kNoticeSnapshot, p.login, p.channel, 0, 0, path);
    }
    return r;
}

int CCtl::FindLocalFiles(const char* address, int channel, const SDK_TIME* from, const SDK_TIME* to,
                         std::vector<std::string>& out) {
    if (address == nullptr || from == nullptr || to == nullptr) {
        return -1;
    }
    out.clear();
    // Only a dotted address names a folder: the search stays in the day folders.
    if (!IsDottedAddress(address) || channel < 0 || channel > 255) {
        return -1;
    }
    std::string snapshots;
    std::string records;
    if (LoadFolders(snapshots, records, nullptr) != 1) {
        GetFolders(snapshots, records);
    }
    if (snapshots.empty() || records.empty()) {
        std::string engineSnapshots;
        std::string engineRecords;
        GetFolders(engineSnapshots, engineRecords);
        snapshots = snapshots.empty() ? engineSnapshots : snapshots;
        records = records.empty() ? engineRecords : records;
    }
    CString day;
    day.Format("%04d-%02d-%02d/%s/%d/", from->year, from->month, from->day, address, channel + 1);
    const auto low =
        TimeKey(from->year, from->month, from->day, from->hour, from->minute, from->second);
    const auto high = TimeKey(to->year, to->month, to->day, to->hour, to->minute, to->second);
    const std::pair<const std::string*, const char*> searches[] = {{&records, ".dav"},
                                                                   {&snapshots, ".bmp"}};
    for (const auto& [folder, extension] : searches) {
        const std::string dayFolder = *folder + day.str();
        for (const std::string& name : FilesWith(dayFolder, extension)) {
            int hour = 0;
            int minute = 0;
            int second = 0;
            if (!NameTime(name, &hour, &minute, &second)) {
                continue;
            }
            const auto at = TimeKey(from->year, from->month, from->day, hour, minute, second);
            if (at >= low && at <= high) {
                out.push_back(dayFolder + name);
            }
        }
    }
    return out.empty() ? -1 : 1;
}
