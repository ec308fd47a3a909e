// CCtl: starting and stopping the local recording of a pane, the recording
// switches (manual, automatic, alarm), snapshots of panes, the two folders
// and the record file size of "OCXCfg.ini". UI thread, except QueueNotice.

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "bedrock/Logging.h"
#include "browserctl/core/BuiltinLangTable.h"
#include "browserctl/core/CCtl.h"
#include "browserctl/core/LocalTime.h"
#include "browserctl/core/ControlPaths.h"
#include "browserctl/core/EngineUtils.h"
#include "browserctl/core/TextConvert.h"
#include "platform/mfc/CString.h"
#include "platform/win32/PrivateProfile.h"

namespace {

constexpr const char* kSettingsFile = "OCXCfg.ini";
constexpr const char* kDefaultMediaFolder = "C:\\RC\\";
constexpr int kSettingsFolderChars = 259;
constexpr size_t kSnapshotPathMax = 260;
constexpr int kSnapshotCandidates = 1000;
constexpr unsigned kSnapshotFreeBytes = 0x300000;
constexpr unsigned kRecordFreeBytes = 0x3200000;
constexpr int kNoticeSnapshot = 101;
constexpr int kNoticeRecord = 102;
constexpr int kQuietSnapshotKind = 3;

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool EndsWithNoCase(const std::string& text, const char* ending) {
    const size_t n = std::strlen(ending);
    return text.size() >= n && ::strcasecmp(text.c_str() + text.size() - n, ending) == 0;
}

// A folder text of the settings file or a script as the engine keeps it:
// the local, confined path in "/" form with its trailing "/" ("" when the
// path leaves the media roots).
std::string EngineFolder(const std::string& given) {
    std::string local;
    if (!MapMediaPath(given, local)) {
        return {};
    }
    return StoredFolderForm(local);
}

// Reads a folder key (cut to 259 characters); a value outside the media
// roots gives the default.
std::string ReadFolderKey(const std::string& file, const char* key) {
    char value[1024] = {0};
    GetPrivateProfileString("FOLDER", key, kDefaultMediaFolder, value, sizeof value, file.c_str());
    const std::string given = CString(value).Left(kSettingsFolderChars).str();
    std::string folder = EngineFolder(given);
    if (folder.empty()) {
        ORLEX_LOG_WARNING(kSettingsFile << " [FOLDER] " << key << " \"" << given
                                        << "\" is outside the media roots: the default is used");
        folder = EngineFolder(kDefaultMediaFolder);
    }
    return folder;
}

}  // namespace

void CCtl::ReadSettings() {
    const std::string file = DataFilePath(kSettingsFile);
    // The device kind of the settings file: read, never used.
    (void)GetPrivateProfileInt("TYPE", "SDKTYPE", 1, file.c_str());
    m_snapshotFolder = ReadFolderKey(file, "CAPTUREIMAGE");
    m_recordFolder = ReadFolderKey(file, "RECORDFILE");
    // The writer gets its size here (a size of 0 would start a new file at
    // every key frame until a script set one).
    const int size =
        GetPrivateProfileInt("FOLDER", "RECFILESIZE", kRecordFileSizeMin, file.c_str());
    m_recordFileSize = std::clamp(size, kRecordFileSizeMin, kRecordFileSizeMax);
    m_recorder->SetFileSize(m_recordFileSize);
    m_recorder->SetRecordFolder(m_recordFolder);
}

std::string CCtl::FreeCandidate(const std::string& prefix, const std::string& suffix) {
    for (int n = 0; n <= kSnapshotCandidates; ++n) {
        const std::string candidate = prefix + "_" + std::to_string(n) + suffix;
        if (!Exists(candidate)) {
            return candidate;
        }
    }
    // Every candidate is taken: nothing is overwritten.
    return {};
}

std::string CCtl::PlaybackSnapshotPath(const char* prefix) {
    std::string snapshots;
    std::string records;
    GetFolders(snapshots, records);
    CreateDirectoryTree(snapshots);
    const SYSTEMTIME t = m_clock();
    CString stamp;
    stamp.Format("%s%s%04d%02d%02d%02d%02d%02d", snapshots.c_str(), prefix, t.wYear, t.wMonth,
                 t.wDay, t.wHour, t.wMinute, t.wSecond);
    // A second snapshot in the same second keeps the first.
    std::string path = stamp.str() + ".bmp";
    if (Exists(path)) {
        path = FreeCandidate(stamp.str(), ".bmp");
    }
    return path.size() < kSnapshotPathMax ? path : std::string();
}

void CCtl::QueueNotice(int kind, int login, int channel, int value, int parameter,
                       const std::string& text1, const std::string& text2) {
    tagEventNotice n{};
    n.kind = kind;
    n.login = login;
    n.channel = channel;
    n.value = value;
    n.parameter = parameter;
    std::string ansi;
    if (!CStringToStdAnsi(CString(text1.c_str()), ansi)) {
        ansi = text1;
    }
    std::memcpy(n.text1, ansi.data(), std::min(ansi.size(), sizeof n.text1 - 1));
    std::memcpy(n.text2, text2.data(), std::min(text2.size(), sizeof n.text2 - 1));
    std::lock_guard<std::mutex> lock(m_noticeLock);
    m_eventNotices.push_back(n);
}

std::vector<tagEventNotice> CCtl::TakeEventNotices() {
    std::vector<tagEventNotice> taken;
    std::lock_guard<std::mutex> lock(m_noticeLock);
    taken.swap(m_eventNotices);
    return taken;
}

void CCtl::CollectStoppedRecordings() {
    std::vector<CLocalRecorder::Stopped> stopped;
    {
        std::lock_guard<std::mutex> lock(m_noticeLock);
        stopped.swap(m_stopped);
    }
    for (const auto& s : stopped) {
        if (s.pane >= 0 && s.pane < kPaneCount && m_panes[s.pane].playHandle == s.play) {
            tagPaneState& p = m_panes[s.pane];
            p.recording = 0;
            p.manualRecording = 0;
            p.alarmRecording = 0;
        }
    }
}

void CCtl::SetLocalClock(std::function<SYSTEMTIME()> clock) {
    m_clock = clock ? clock : std::function<SYSTEMTIME()>(&GetLocalSystemTime);
    m_recorder->SetClock(std::move(clock));
}

int CCtl::StartPaneRecord(int pane) {
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    if (pane < 0 || pane >= kPaneCount || m_panes[pane].playHandle == 0) {
        return -1;
    }
    CollectStoppedRecordings();
    tagPaneState& p = m_panes[pane];
    if (p.recording == 1) {
        return 1;
    }
    const int index = FindDeviceByLogin(p.login);
    if (index >= 0 && m_recorder->Add(pane, p.playHandle, p.login, m_devices[index].address,
                                      m_devices[index].port, p.channel)) {
        PostToPanel(2, (static_cast<LPARAM>(pane) << 16) + 1);
        p.recording = 1;
        QueueNotice(kNoticeRecord, p.login, p.channel, 1, 0, "");
    }
    return 1;
}

int CCtl::StopPaneRecord(int pane) {
    if (pane < 0 || pane >= kPaneCount) {
        return -1;
    }
    PostToPanel(2, static_cast<LPARAM>(pane) << 16);
    tagPaneState& p = m_panes[pane];
    const bool wasRecording = p.recording != 0;
    p.recording = 0;
    p.manualRecording = 0;
    p.alarmRecording = 0;
    if (p.playHandle == 0) {
        return 1;
    }
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return 1;
    }
    if (wasRecording && m_recorder->Remove(p.playHandle)) {
        QueueNotice(kNoticeRecord, p.login, p.channel, 0, 0, "");
    }
    return 1;
}

void CCtl::GetFolders(std::string& snapshotFolder, std::string& recordFolder) {
    std::lock_guard<std::recursive_mutex> lock(m_sdkLock);
    snapshotFolder = m_snapshotFolder;
    recordFolder = m_recordFolder;
}

void CCtl::SetFolders(const std::string& snapshotFolder, const std::string& recordFolder) {
    {
        std::lock_guard<std::recursive_mutex> lock(m_sdkLock);
        m_snapshotFolder = snapshotFolder;
        m_recordFolder = recordFolder;
    }
    m_recorder->SetRecordFolder(recordFolder);
}

void CCtl::SetRecordFileSize(int megabytes) {
    m_recordFileSize = megabytes;
    m_recorder->SetFileSize(megabytes);
}

int CCtl::LoadFolders(std::string& snapshotFolder, std::string& recordFolder, int* size) {
    std::string module;
    const std::string file = DataFilePath(kSettingsFile);
    if (file.empty() || GetModuleFolder(module) != 1) {
        return -1;
    }
    const int value =
        GetPrivateProfileInt("FOLDER", "RECFILESIZE", kRecordFileSizeMin, file.c_str());
    SetFolders(ReadFolderKey(file, "CAPTUREIMAGE"), ReadFolderKey(file, "RECORDFILE"));
    SetRecordFileSize(std::clamp(value, kRecordFileSizeMin, kRecordFileSizeMax));
    GetFolders(snapshotFolder, recordFolder);
    if (size != nullptr) {
        *size = m_recordFileSize;
    }
    return 1;
}

int CCtl::SaveFolders(int size, const std::string& snapshotFolder,
                      const std::string& recordFolder) {
    std::string module;
    const std::string file = DataFilePath(kSettingsFile);
    if (file.empty() || GetModuleFolder(module) != 1) {
        return -1;
    }
    // Folders a script names stay inside the media roots.
    const std::string snapshots = EngineFolder(snapshotFolder);
    const std::string records = EngineFolder(recordFolder);
    if (snapshots.empty() || records.empty()) {
        return -1;
    }
    const int clamped = std::clamp(size, kRecordFileSizeMin, kRecordFileSizeMax);
    SetFolders(snapshots, records);
    WritePrivateProfileString("FOLDER", "CAPTUREIMAGE", snapshots.c_str(), file.c_str());
    WritePrivateProfileString("FOLDER", "RECORDFILE", records.c_str(), file.c_str());
    WritePrivateProfileString("FOLDER", "RECFILESIZE", std::to_string(clamped).c_str(),
                              file.c_str());
    SetRecordFileSize(clamped);
    return 1;
}

int CCtl::CapturePicture(int pane, int kind, const char* name) {
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    if (pane < 0 || pane >= kPaneCount || m_panes[pane].playHandle == 0 ||
        m_panes[pane].channel < 0) {
        return -1;
    }
    const tagPaneState& p = m_panes[pane];
    std::string snapshots;
    std::string records;
    GetFolders(snapshots, records);
    std::string path;
    if (name != nullptr && name[0] != '\0') {
        std::string rest = name;
        std::string extension = ".bmp";
        for (const char* e : {".bmp", ".jpg", ".gif"}) {
            if (EndsWithNoCase(rest, e)) {
                extension = rest.substr(rest.size() - 4);
                rest.resize(rest.size() - 4);
                break;
            }
        }
        const size_t cut = rest.find_last_of("\\/");
        std::string dir = cut == std::string::npos ? std::string() : rest.substr(0, cut + 1);
        const std::string base = cut == std::string::npos ? rest : rest.substr(cut + 1);
        // A folder in drive form lies under the media root; any other means
        // the snapshot folder.
        std::string folder;
        if (dir.size() >= 2 && dir[1] == ':') {
            folder = EngineFolder(dir);
        }
        if (folder.empty()) {
            folder = snapshots;
        }
        CreateDirectoryTree(folder);
        path = FreeCandidate(folder + base, extension);
        if (path.empty()) {
            return -1;
        }
        if (path.size() >= kSnapshotPathMax) {
            path.clear();
        }
    } else {
        const int index = FindDeviceByLogin(p.login);
        CString prefix;
        prefix.Format("%s%s_%02d", snapshots.c_str(),
                      index >= 0 ? m_devices[index].address : "Err.0.0.0.0", p.channel + 1);
        CreateDirectoryTree(snapshots);
        const SYSTEMTIME t = m_clock();
        CString stamp;
        stamp.Format("%s_%04d%02d%02d_%02d%02d%02d", prefix.GetString(), t.wYear, t.wMonth, t.wDay,
                     t.wHour, t.wMinute, t.wSecond);
        path = FreeCandidate(stamp.str(), ".bmp");
        if (path.empty()) {
            return -1;
        }
    }
    const int r = m_sdk->CapturePicture(p.playHandle, path.c_str());
    if (r == 1 && kind != kQuietSnapshotKind) {
        QueueNotice(kNoticeSnapshot, p.login, p.channel, kind, 0, path);
    }
    return r;
}

int CCtl::CheckFolder(const std::string& folder, unsigned freeBytes, bool quiet) {
    tagLangStringID refusal = 0;
    if (!IsDirectory(folder) && !CreateDirectoryTree(folder)) {
        refusal = LangId::errMsgFldInvalid;
    } else if (!HasFreeSpace(folder.c_str(), freeBytes)) {
        refusal = LangId::errMsgDskSpaLead;
    } else {
        return 1;
    }
    if (!quiet) {
        CString message;
        message.Format("%s\r\n%s", GetLangText(refusal).c_str(), folder.c_str());
        MessageBox(m_controlWnd, message, "Error", MB_OK);
    }
    return -1;
}

int CCtl::CaptureChecked(int pane, bool quiet) {
    if (pane < 0 || pane >= kPaneCount) {
        return -1;
    }
    const tagPaneState& p = m_panes[pane];
    const bool live = p.playHandle != 0 && p.channel >= 0;
    if (!live && p.remotePlayHandle == 0 && !p.localPlayback) {
        return -1;
    }
    std::string snapshots;
    std::string records;
    GetFolders(snapshots, records);
    if (CheckFolder(snapshots, kSnapshotFreeBytes, quiet) != 1) {
        return -1;
    }
    if (live) {
        return CapturePicture(pane, quiet ? kQuietSnapshotKind : 2, nullptr);
    }
    if (p.remotePlayHandle != 0) {
        return CaptureRemotePlay(pane);
    }
    return CaptureLocalPlay(pane);
}

int CCtl::CaptureChannel(int login, int channel, const char* path) {
    if (m_sdk == nullptr || path == nullptr || path[0] == '\0') {
        return -1;
    }
    int found = 0;
    int pane = 0;
    FindLivePane(login, channel, &found, &pane);
    if (found == 0) {
        return -1;
    }
    std::string local;
    if (!MapMediaPath(path, local) || local.size() >= kSnapshotPathMax) {
        return -1;
    }
    return m_sdk->CapturePicture(m_panes[pane].playHandle, local.c_str());
}

int CCtl::ToggleRecord(int pane, bool automatic) {
    if (pane < 0 || pane >= kPaneCount) {
        return -1;
    }
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    CollectStoppedRecordings();
    tagPaneState& p = m_panes[pane];
    auto request = [&](bool on) {
        auto it = std::find(m_recordRequestedPanes.begin(), m_recordRequestedPanes.end(), pane);
        p.recordRequested = on ? 1 : 0;
        if (on && it == m_recordRequestedPanes.end()) {
            m_recordRequestedPanes.push_back(pane);
        } else if (!on && it != m_recordRequestedPanes.end()) {
            m_recordRequestedPanes.erase(it);
        }
    };
    if (p.recording != 0) {
        if (automatic) {
            request(true);
            return 1;
        }
        request(false);
        const int r = StopPaneRecord(pane);
        p.recording = 0;
        p.manualRecording = 0;
        p.alarmRecording = 0;
        return r;
    }
    request(automatic);
    std::string snapshots;
    std::string records;
    GetFolders(snapshots, records);
    if (CheckFolder(records, kRecordFreeBytes, automatic) != 1) {
        return -1;
    }
    const int r = StartPaneRecord(pane);
    if (r == 1) {
        p.manualRecording = 1;
    }
    return r;
}

int CCtl::StartRecord(int pane) {
    if (pane < 0 || pane >= kPaneCount) {
        return -1;
    }
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    if (m_panes[pane].recording == 0) {
        const int r = StartPaneRecord(pane);
        if (r != 1) {
            return r;
        }
    }
    m_panes[pane].manualRecording = 1;
    return 1;
}

int CCtl::StopRecord(int pane) {
    if (pane < 0 || pane >= kPaneCount) {
        return -1;
    }
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    StopPaneRecord(pane);
    return 1;
}

int CCtl::EndAlarmRecord(int login, int /*ignored*/, uint32_t mask) {
    int found = 0;
    int pane = 0;
    FindLivePane(login, 0, &found, &pane);
    const int index = FindDeviceByLogin(login);
    if (found == 0 || index < 0) {
        return -1;
    }
    tagPaneState& p = m_panes[pane];
    uint32_t& deviceMask = m_devices[index].alarmRecordMask;
    if (p.recording == 0) {
        p.alarmRecording = 0;
        deviceMask = 0;
    } else if (p.manualRecording != 0) {
        p.alarmRecording = 0;
        deviceMask &= ~mask;
    } else if ((deviceMask & ~mask) != 0) {
        deviceMask &= ~mask;
    } else {
        StopPaneRecord(pane);
        p.alarmRecording = 0;
        deviceMask = 0;
    }
    return 1;
}
