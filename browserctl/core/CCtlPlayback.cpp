// CCtl: voice talk and the upgrade handle of a device, the one open search
// of a device, the text form of a found file, and remote playback by time in
// a pane with its speed, pause, step, seek, position, sound and snapshots.
// UI thread.

#include <algorithm>
#include <cstring>
#include <ctime>

#include "browserctl/core/CCtl.h"
#include "browserctl/core/ICtlOwner.h"
#include "platform/mfc/CString.h"

namespace {

constexpr int kPlayTypeRemote = 3;
constexpr int kSoundRemote = 2;
constexpr int kNoticeSnapshot = 101;
constexpr int kFindCount = 2000;
constexpr size_t kTextFieldMax = 1024;
constexpr size_t kFileNameMax = 127;

bool ValidTime(const SDK_TIME& t) {
    return t.year > 0 && t.month > 0 && t.day > 0 && t.hour >= 0 && t.minute >= 0 && t.second >= 0;
}

std::time_t LocalSeconds(const SDK_TIME& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Seconds from a to b as local calendar times; 0 unless both are valid.
int64_t SecondsBetween(const SDK_TIME& a, const SDK_TIME& b) {
    if (!ValidTime(a) || !ValidTime(b)) {
        return 0;
    }
    return static_cast<int64_t>(LocalSeconds(b)) - static_cast<int64_t>(LocalSeconds(a));
}

SDK_TIME AddSeconds(const SDK_TIME& t, int64_t seconds) {
    const std::time_t at = LocalSeconds(t) + static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&at, &tm);
    return SDK_TIME{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// The field of text from at up to the next "_": its end, or npos when the
// separator is missing or the field is 1024 characters or longer.
size_t FieldEnd(const std::string& text, size_t at) {
    const size_t end = text.find('_', at);
    if (end == std::string::npos || end - at >= kTextFieldMax) {
        return std::string::npos;
    }
    return end;
}

// Where the file name that starts at at ends: the fifth "_" from the end of
// a text that ends with "_" (npos when there is no such separator after at).
size_t NameEnd(const std::string& text, size_t at) {
    if (text.empty() || text.back() != '_') {
        return std::string::npos;
    }
    size_t end = text.size() - 1;
    for (int separators = 0; separators < 4; ++separators) {
        if (end == 0) {
            return std::string::npos;
        }
        end = text.rfind('_', end - 1);
        if (end == std::string::npos || end < at) {
            return std::string::npos;
        }
    }
    return end;
}

bool Digits(const std::string& text, size_t at, size_t count) {
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at),
                       text.begin() + static_cast<std::ptrdiff_t>(at + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal field of 1 to 10 digits within max.
bool Number(const std::string& text, size_t at, size_t end, uint64_t max, uint64_t* out) {
    if (end <= at || end - at > 10 || !Digits(text, at, end - at)) {
        return false;
    }
    *out = std::stoull(text.substr(at, end - at));
    return *out <= max;
}

int TwoDigit(const std::string& text, size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// YYYYMMDDhhmmss into a time with the fields in their ranges.
bool ParseTime(const std::string& text, size_t at, size_t end, SDK_TIME* out) {
    if (end - at != 14 || !Digits(text, at, 14)) {
        return false;
    }
    SDK_TIME t{};
    t.year = std::stoi(text.substr(at, 4));
    t.month = TwoDigit(text, at + 4);
    t.day = TwoDigit(text, at + 6);
    t.hour = TwoDigit(text, at + 8);
    t.minute = TwoDigit(text, at + 10);
    t.second = TwoDigit(text, at + 12);
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
        t.second > 59) {
        return false;
    }
    *out = t;
    return true;
}

}  // namespace

// ---- talk and upgrade ----

int CCtl::SetTalkFormat(int login, int kind) {
    const int index = FindDeviceByLogin(login);
    if (m_sdk == nullptr || index < 0 || m_devices[index].talkHandle != 0) {
        return -1;
    }
    const SDK_TALKFORMAT format =
        kind == 2 ? SDK_TALKFORMAT{2, 16, 8000} : SDK_TALKFORMAT{1, 8, 8000};
    return m_sdk->SetTalkFormat(login, 2, &format);
}

int CCtl::StartTalk(int login) {
    const int index = FindDeviceByLogin(login);
    if (m_sdk == nullptr || index < 0) {
        return -1;
    }
    if (m_devices[index].talkHandle != 0) {
        return 1;
    }
    int handle = 0;
    const int r = m_sdk->StartTalk(login, 0, nullptr, &handle);
    if (r == 1) {
        m_devices[index].talkHandle = handle;
    }
    return r;
}

int CCtl::StopTalk(int login) {
    const int index = FindDeviceByLogin(login);
    if (index < 0) {
        return -1;
    }
    const int handle = m_devices[index].talkHandle;
    m_devices[index].talkHandle = 0;
    if (handle != 0 && m_sdk != nullptr) {
        m_sdk->StopTalk(handle);
    }
    return 1;
}

int CCtl::StartUpgrade(int login, const char* path, fUpgradeCallBack callBack, void* user) {
    const int index = FindDeviceByLogin(login);
    if (m_sdk == nullptr || path == nullptr || login == 0 || index < 0) {
        return -1;
    }
    if (m_devices[index].upgradeHandle != 0) {
        StopUpgrade(login);
    }
    int handle = 0;
    const int r = m_sdk->StartUpgrade(login, path, callBack, user, &handle);
    if (r == 1) {
        m_devices[index].upgradeHandle = handle;
    }
    return r;
}

int CCtl::StopUpgrade(int login) {
    const int index = FindDeviceByLogin(login);
    if (index < 0) {
        return -1;
    }
    const int handle = m_devices[index].upgradeHandle;
    m_devices[index].upgradeHandle = 0;
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return 1;
    }
    if (handle == 0) {
        return -1;
    }
    return m_sdk->StopUpgrade(handle);
}

// ---- remote search and the text form ----

int CCtl::OpenSearch(int login, int channel, int fileType, SDK_TIME* from, SDK_TIME* to, int* find,
                     bool v2) {
    const int index = FindDeviceByLogin(login);
    if (m_sdk == nullptr || index < 0 || find == nullptr) {
        return -1;
    }
    if (m_devices[index].findHandle != 0) {
        *find = m_devices[index].findHandle;  // the open search
        return 1;
    }
    int handle = 0;
    const int r = v2 ? m_sdk->FindFileV2(login, channel, fileType, from, to, kFindCount, &handle)
                     : m_sdk->FindFile(login, channel, fileType, from, to, kFindCount, &handle);
    if (r == 1) {
        m_devices[index].findHandle = handle;
        *find = handle;
    }
    return r;
}

int CCtl::FindFile(int login, int channel, int fileType, SDK_TIME* from, SDK_TIME* to, int* find) {
    return OpenSearch(login, channel, fileType, from, to, find, false);
}

int CCtl::FindFileV2(int login, int channel, int fileType, SDK_TIME* from, SDK_TIME* to,
                     int* find) {
    return OpenSearch(login, channel, fileType, from, to, find, true);
}

int CCtl::FindNextFileV2(int login, SDK_FILEINFO* file, bool* end) {
    const int index = FindDeviceByLogin(login);
    if (m_sdk == nullptr || index < 0 || m_devices[index].findHandle == 0) {
        return -1;
    }
    return m_sdk->FindNextFileV2(m_devices[index].findHandle, file, end);
}

int CCtl::FindCloseV2(int login) {
    const int index = FindDeviceByLogin(login);
    if (m_sdk == nullptr || index < 0 || m_devices[index].findHandle == 0) {
        return -1;
    }
    m_sdk->FindCloseV2(m_devices[index].findHandle);
    m_devices[index].findHandle = 0;
    return 1;
}

int CCtl::FileRecordToText(std::string& out, const SDK_FILEINFO* file) {
    if (file == nullptr) {
        return -1;
    }
    const size_t nameLength = strnlen(file->fileName, kFileNameMax);
    const std::string name(file->fileName, nameLength);
    const SDK_TIME& s = file->startTime;
    const SDK_TIME& e = file->endTime;
    CString text;
    // The words are unsigned: a size above 2 GiB stays a number the parser takes back.
    text.Format("cr%d_%04d%02d%02d%02d%02d%02d_%04d%02d%02d%02d%02d%02d_%s_%u_%u_%u_%u_",
                static_cast<int>(file->channel) + 1, s.year, s.month, s.day, s.hour, s.minute,
                s.second, e.year, e.month, e.day, e.hour, e.minute, e.second, name.c_str(),
                file->fileSize, file->startCluster, file->frameNum, file->driveNo);
    out = text.str();
    return 1;
}

int CCtl::TextToFileRecord(const std::string& text, SDK_FILEINFO* out) {
    if (out == nullptr || text.size() < 3 || text.compare(0, 2, "cr") != 0) {
        return -1;
    }
    SDK_FILEINFO file{};
    uint64_t channel = 0;
    size_t end = FieldEnd(text, 2);
    if (end == std::string::npos || end < 3 || !Number(text, 2, end, INT32_MAX, &channel) ||
        channel == 0) {
        return -1;
    }
    file.channel = static_cast<uint32_t>(channel - 1);
    size_t at = end + 1;
    for (SDK_TIME* t : {&file.startTime, &file.endTime}) {
        end = FieldEnd(text, at);
        if (end == std::string::npos || !ParseTime(text, at, end, t)) {
            return -1;
        }
        at = end + 1;
    }
    // The name ends before the last four number fields: device file names
    // may hold "_" themselves.
    end = NameEnd(text, at);
    if (end == std::string::npos || end - at > kFileNameMax ||
        std::memchr(text.data() + at, '\0', end - at) != nullptr) {
        return -1;
    }
    std::memcpy(file.fileName, text.data() + at, end - at);
    at = end + 1;
    for (uint32_t* word : {&file.fileSize, &file.startCluster, &file.frameNum, &file.driveNo}) {
        uint64_t value = 0;
        end = FieldEnd(text, at);
        if (end == std::string::npos || !Number(text, at, end, UINT32_MAX, &value)) {
            return -1;
        }
        *word = static_cast<uint32_t>(value);
        at = end + 1;
    }
    if (at != text.size()) {
        return -1;
    }
    *out = file;
    return 1;
}

// ---- remote playback ----

namespace {

bool HasPlayback(const std::array<tagPaneState, kPaneCount>& panes, int pane) {
    return pane >= 0 && pane < kPaneCount && panes[pane].remotePlayHandle != 0;
}

}  // namespace

int CCtl::RemotePlayByTime(int pane, int login, int channel, SDK_TIME* from, SDK_TIME* to,
                           int fileType, int /*ignored*/, void* userValue, int* play, void* extra) {
    if (m_sdk == nullptr || from == nullptr || to == nullptr || pane < 0 || pane >= kPaneCount) {
        return -1;
    }
    const SDK_TIME start = *from;  // the caller's record may be the pane's own
    const SDK_TIME end = *to;
    StopPane(pane);
    tagPaneState& p = m_panes[pane];
    p.ptz = tagPanePtz{};
    if (login == 0 || FindDeviceByLogin(login) < 0) {
        return -1;
    }
    p.position = 0.0F;
    int handle = 0;
    if (m_sdk->PlayBackByTimeV2(login, channel, &start, &end, p.windows[0], nullptr, userValue,
                                &handle, extra) != 1) {
        return -1;
    }
    if (play != nullptr) {
        *play = handle;
    }
    p.login = login;
    p.channel = channel;
    p.remotePlayHandle = handle;
    p.remoteFile = SDK_FILEINFO{};
    p.remoteFile.frameNum = static_cast<uint32_t>(fileType);
    p.remoteFile.startTime = start;
    p.remoteFile.endTime = end;
    p.playSpeed = 0;
    p.paused = 0;
    p.stepping = 0;
    m_paneUsage.push_back(pane);
    const bool anySound =
        std::any_of(m_panes.begin(), m_panes.end(), [](const tagPaneState& q) { return q.sound; });
    if (!anySound) {
        uint8_t on = 1;
        m_sdk->SetPlayOption(handle, 2, SDK_PLAYOPT_SOUND, &on);
        p.sound = true;
    }
    m_remotePlayPanes[handle] = pane;
    FireOnWndPlay(pane + 1, channel + 1, 1, kPlayTypeRemote);
    SDK_PLAYNOTIFY notify{0, nullptr, &CCtl::OnPaneNotifyCallback, PaneNotifyUser(pane)};
    m_sdk->SetPlayOption(handle, 2, SDK_PLAYOPT_OVERLAY, &notify);
    if (m_owner != nullptr) {
        m_owner->SetPlayButtonState(pane, true);
    }
    return 1;
}

int CCtl::StopRemotePlay(int pane) {
    if (pane < 0 || pane >= kPaneCount || m_sdk == nullptr) {
        return -1;
    }
    StopAll(1, pane);
    tagPaneState& p = m_panes[pane];
    if (p.remotePlayHandle != 0) {
        m_sdk->StopPlayBackV2(p.remotePlayHandle);
        m_remotePlayPanes.erase(p.remotePlayHandle);
        const int channel = p.channel;
        p.remotePlayHandle = 0;
        p.login = 0;
        p.remoteFile = SDK_FILEINFO{};
        p.playSpeed = 0;
        p.paused = 0;
        p.stepping = 0;
        p.position = 0.0F;
        p.sound = false;
        p.ptz.third = 0;
        p.channel = -1;
        ReassignSound();
        FireOnWndPlay(pane + 1, channel + 1, 0, kPlayTypeRemote);
        if (m_owner != nullptr) {
            m_owner->SetPlayButtonState(pane, false);
        }
    }
    StopAll(1, pane);
    StopPane(pane);
    return 1;
}

int CCtl::PauseRemotePlay(int pane, int pause) {
    if (m_sdk == nullptr || !HasPlayback(m_panes, pane)) {
        return -1;
    }
    tagPaneState& p = m_panes[pane];
    const int r = m_sdk->PausePlayBackV2(p.remotePlayHandle, pause == 1 ? 1 : 0);
    p.paused = pause == 1 && r == 1 ? 1 : 0;
    return r;
}

int CCtl::FastRemotePlay(int pane) {
    if (m_sdk == nullptr || !HasPlayback(m_panes, pane)) {
        return -1;
    }
    return StepPlaySpeed(pane, 1, &CSDKBase::FastPlayBackV2, m_panes[pane].remotePlayHandle);
}

int CCtl::SlowRemotePlay(int pane) {
    if (m_sdk == nullptr || !HasPlayback(m_panes, pane)) {
        return -1;
    }
    return StepPlaySpeed(pane, -1, &CSDKBase::SlowPlayBackV2, m_panes[pane].remotePlayHandle);
}

int CCtl::NormalRemotePlay(int pane) {
    if (m_sdk == nullptr || !HasPlayback(m_panes, pane)) {
        return -1;
    }
    tagPaneState& p = m_panes[pane];
    p.ptz = tagPanePtz{};
    const int r = m_sdk->NormalPlayBackV2(p.remotePlayHandle);
    p.playSpeed = 0;
    p.paused = 0;
    p.stepping = 0;
    m_paneUsage.push_back(pane);
    return r;
}

int CCtl::StepRemotePlay(int pane, int on) {
    if (m_sdk == nullptr || !HasPlayback(m_panes, pane)) {
        return -1;
    }
    tagPaneState& p = m_panes[pane];
    const int r = m_sdk->StepPlayBackV2(p.remotePlayHandle, on == 1 ? 1 : 0);
    p.stepping = on == 1 && r == 1 ? 1 : 0;
    return r;
}

int CCtl::SeekRemotePlay(int pane, float position) {
    if (m_sdk == nullptr || !HasPlayback(m_panes, pane) ||
        !(position >= 0.0F && position <= 1.0F)) {
        return -1;
    }
    tagPaneState& p = m_panes[pane];
    const SDK_TIME start = p.remoteFile.startTime;
    const SDK_TIME end = p.remoteFile.endTime;
    const int login = p.login;
    const int channel = p.channel;
    const int64_t span = SecondsBetween(start, end);
    SDK_TIME target = AddSeconds(start, static_cast<int64_t>(static_cast<double>(span) * position));
    SDK_TIME to = end;
    const bool soundOn = m_soundKind == kSoundRemote && m_soundHandle == p.remotePlayHandle;
    StopRemotePlay(pane);
    int play = 0;
    const int r =
        RemotePlayByTime(pane, login, channel, &target, &to, 0, 0, m_owner, &play, nullptr);
    if (r == 1) {
        p.remoteFile.startTime = start;
        p.position = position;
        if (soundOn) {
            OpenRemoteSound(pane);
        }
    }
    return r;
}

int CCtl::GetRemotePlayPos(int pane, float* position) {
    if (m_sdk == nullptr || position == nullptr || !HasPlayback(m_panes, pane)) {
        return -1;
    }
    tagPaneState& p = m_panes[pane];
    int rate = 0;
    m_sdk->GetBitRate(p.login, p.remotePlayHandle, &rate);
    SDK_TIME current{};
    *position = p.position;
    if (m_sdk->GetPlayPos(p.remotePlayHandle, &current, nullptr, nullptr) != 1 ||
        !ValidTime(current)) {
        return -1;
    }
    const int64_t elapsed = SecondsBetween(p.remoteFile.startTime, current);
    const int64_t total = SecondsBetween(p.remoteFile.startTime, p.remoteFile.endTime);
    if (elapsed < 0 || total < 0) {
        return -1;
    }
    if (total == 0) {
        *position = 1.0F;
        return 1;
    }
    const float value =
        static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(total));
    p.position = value;
    *position = value;
    return 1;
}

int CCtl::OpenRemoteSound(int pane) {
    if (m_sdk == nullptr || !HasPlayback(m_panes, pane)) {
        return -1;
    }
    ClosePaneSounds(-2);
    const int handle = m_panes[pane].remotePlayHandle;
    const int r = m_sdk->OpenPlayBackSoundV2(handle);
    m_soundKind = kSoundRemote;
    m_soundHandle = handle;
    PostToPanel(3, (static_cast<LPARAM>(pane) << 16) + 1);
    return r;
}

int CCtl::CloseRemoteSound(int pane) {
    if (m_sdk == nullptr || !HasPlayback(m_panes, pane) || m_soundKind != kSoundRemote ||
        m_soundHandle != m_panes[pane].remotePlayHandle) {
        return -1;
    }
    m_soundKind = 0;
    m_soundHandle = 0;
    PostToPanel(3, static_cast<LPARAM>(0xFFFF0000u));
    return m_sdk->ClosePlayBackSoundV2();
}

int CCtl::CaptureRemotePlay(int pane) {
    if (m_sdk == nullptr || !HasPlayback(m_panes, pane)) {
        return -1;
    }
    const std::string path = PlaybackSnapshotPath("RPB");
    if (path.empty()) {
        return -1;
    }
    const tagPaneState& p = m_panes[pane];
    const int r = m_sdk->CapturePlayBackPictureV2(p.remotePlayHandle, path.c_str());
    if (r == 1) {
        QueueNotice(kNoticeSnapshot, p.login, p.channel, 0, 0, path);
    }
    return r;
}
