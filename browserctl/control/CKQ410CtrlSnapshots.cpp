// Channel snapshots, snapshot bursts on the control's timers 1000..1999, the
// snapshot and record folders, the record file size and the picture box.
// Folder texts from scripts and dialogs go through the path helper: drive
// forms name the media root, anything outside the media roots is refused.

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "browserctl/control/CKQ410Ctrl.h"
#include "browserctl/core/ControlPaths.h"
#include "browserctl/core/LocalTime.h"
#include "browserctl/core/TextConvert.h"
#include "browserctl/dialogs/CDlgImg.h"
#include "browserctl/dialogs/CDlgSetPath.h"
#include "browserctl/dialogs/CDlgSetRecordSize.h"

namespace {

constexpr size_t kMaxPendingBursts = 100;
constexpr long kMaxBurstCount = 50;  // keeps the period at 20 ms or more
constexpr int kMaxFolderChars = 32000;
constexpr size_t kMaxAnsiFolderBytes = 259;
constexpr uintmax_t kMinFreeBytes = 52428800;
constexpr const char* kDefaultSnapshotFolder = "c:\\";

std::string Ansi(const CString& text) {
    std::string out;
    CStringToStdAnsi(text, out);
    return out;
}

CString FromAnsi(const std::string& text) {
    CString out;
    StdAnsiToCString(out, text);
    return out;
}

bool EndsWithSeparator(const CString& path) {
    const std::string s = path.str();
    return !s.empty() && (s.back() == '\\' || s.back() == '/');
}

bool FolderExists(const CString& path) {
    std::string local;
    struct stat st {};
    return MapMediaPath(Ansi(path), local) && ::stat(local.c_str(), &st) == 0 &&
           S_ISDIR(st.st_mode);
}

}  // namespace

bool CKQ410Ctrl::IsFolderPath(const CString& path) {
    std::string local;
    return path.GetLength() >= 3 && MapMediaPath(Ansi(path), local);
}

void CKQ410Ctrl::CreateFolderPath(const CString& path) {
    const std::string s = Ansi(path);
    for (size_t at = s.find_first_of("\\/"); at != std::string::npos;
         at = s.find_first_of("\\/", at + 1)) {
        std::string local;
        if (MapMediaPath(s.substr(0, at + 1), local)) {
            std::error_code ec;
            std::filesystem::create_directory(local, ec);
        }
    }
}

long CKQ410Ctrl::CapturePicture() {
    if (m_iChaOpe < 1 || m_iChaOpe > 32) {
        return 0;
    }
    std::string folder;
    std::string records;
    int size = 0;
    if (m_engine->LoadFolders(folder, records, &size) != 1) {
        folder = kDefaultSnapshotFolder;
    }
    const int index = m_engine->FindDeviceByLogin(static_cast<int>(m_iID));
    const tagDeviceEntry* entry = index < 0 ? nullptr : m_engine->GetDeviceEntry(index);
    const std::string address =
        entry == nullptr
            ? std::string("0.0.0.0")
            : std::string(entry->address, strnlen(entry->address, sizeof entry->address));
    CString prefix;
    prefix.Format("%s%s_%02d", folder.c_str(), address.c_str(), static_cast<int>(m_iChaOpe));
    CreateFolderPath(prefix);
    const SYSTEMTIME t = GetLocalSystemTime();
    CString file;
    file.Format("%s_%04d%02d%02d_%02d%02d%02d.bmp", prefix.GetString(), t.wYear, t.wMonth, t.wDay,
                t.wHour, t.wMinute, t.wSecond);
    const int r = m_engine->CaptureChannel(static_cast<int>(m_iID), static_cast<int>(m_iChaOpe - 1),
                                           Ansi(file).c_str());
    return r == -1 ? 0 : 1;
}

long CKQ410Ctrl::CapturePictures(long login, long wnd, long count, const CString& fileName) {
    if (m_bursts.size() > kMaxPendingBursts || count < 1 || count > kMaxBurstCount || wnd < 1) {
        return -1;
    }
    const int pane = static_cast<int>(wnd - 1);
    const std::string name = Ansi(fileName);
    m_engine->CapturePicture(pane, 2, name.c_str());
    if (count == 1) {
        return 0;
    }
    const UINT_PTR id = m_nextBurstTimer;
    const auto period = static_cast<UINT>(1000 / count);
    m_bursts[id] = tagCaptureBurst{login, pane, count - 1, name, period};
    SetTimer(id, period);
    m_nextBurstTimer = id >= kLastBurstTimer ? kFirstBurstTimer : id + 1;
    return 0;
}

void CKQ410Ctrl::OnCaptureTimer(UINT_PTR id) {
    const auto it = m_bursts.find(id);
    if (it == m_bursts.end()) {
        return;
    }
    const int pane = it->second.pane;
    const std::string name = it->second.fileName;
    if (--it->second.remaining <= 0) {
        m_bursts.erase(it);
        KillTimer(id);
    }
    m_engine->CapturePicture(pane, 2, name.c_str());
}

long CKQ410Ctrl::GetFld() {
    std::string snapshots;
    std::string records;
    int size = 0;
    if (m_engine->LoadFolders(snapshots, records, &size) != 1) {
        return 0;
    }
    m_strCapPicFld = FromAnsi(snapshots);
    m_strLacRecFld = FromAnsi(records);
    m_iRecFileMaxSize = size;
    return 1;
}

long CKQ410Ctrl::SetFld() {
    for (CString* folder : {&m_strCapPicFld, &m_strLacRecFld}) {
        if (folder->IsEmpty() || folder->GetLength() >= kMaxFolderChars || !IsFolderPath(*folder)) {
            return 0;
        }
    }
    for (CString* folder : {&m_strCapPicFld, &m_strLacRecFld}) {
        if (!EndsWithSeparator(*folder)) {
            *folder += "\\";
        }
        CreateFolderPath(*folder);
    }
    for (CString* folder : {&m_strCapPicFld, &m_strLacRecFld}) {
        if (!FolderExists(*folder)) {
            return 0;
        }
    }
    const std::string snapshots = Ansi(m_strCapPicFld);
    const std::string records = Ansi(m_strLacRecFld);
    if (snapshots.size() > kMaxAnsiFolderBytes || records.size() > kMaxAnsiFolderBytes) {
        return 0;
    }
    const int size = static_cast<int>(std::clamp<long>(m_iRecFileMaxSize, 200, 1024));
    return m_engine->SaveFolders(size, snapshots, records) == 1 ? 1 : 0;
}

long CKQ410Ctrl::SetPath(long whichPath) {
    if (whichPath != 0 && whichPath != 1) {
        return 0;
    }
    std::string snapshots;
    std::string records;
    int size = 0;
    if (m_engine->LoadFolders(snapshots, records, &size) != 1) {
        return 0;
    }
    CDlgSetPath dialog(this, static_cast<int>(whichPath),
                       FromAnsi(whichPath == 0 ? snapshots : records), this);
    if (dialog.DoModal() != IDOK || dialog.m_path.GetLength() >= kMaxFolderChars) {
        return 0;
    }
    const CString chosen = dialog.m_path;
    if (!IsFolderPath(chosen)) {
        MessageBox(GetLangTextById(362), "", MB_OK);
        return 0;
    }
    m_strCapPicFld = whichPath == 0 ? chosen : FromAnsi(snapshots);
    m_strLacRecFld = whichPath == 1 ? chosen : FromAnsi(records);
    m_iRecFileMaxSize = size;
    if (SetFld() != 1) {
        MessageBox(GetLangTextById(362), "", MB_OK);
        return 0;
    }
    std::string local;
    std::error_code ec;
    const bool mapped = MapMediaPath(Ansi(whichPath == 0 ? m_strCapPicFld : m_strLacRecFld), local);
    const std::filesystem::space_info space =
        mapped ? std::filesystem::space(local, ec) : std::filesystem::space_info{};
    if (!mapped || ec || space.available <= kMinFreeBytes) {
        // The folders are already saved.
        MessageBox(GetLangTextById(363), "Error", MB_OK);
        return 0;
    }
    return 1;
}

long CKQ410Ctrl::SetRecordSize() {
    std::string snapshots;
    std::string records;
    int size = 0;
    if (m_engine->LoadFolders(snapshots, records, &size) != 1) {
        return 0;
    }
    CDlgSetRecordSize dialog(this, size, this);
    if (dialog.DoModal() != IDOK) {
        return 0;
    }
    m_iRecFileMaxSize = dialog.m_sizeMB;
    m_engine->SetRecordFileSize(dialog.m_sizeMB);
    m_strCapPicFld = FromAnsi(snapshots);
    m_strLacRecFld = FromAnsi(records);
    if (SetFld() == 1) {
        return 1;
    }
    MessageBox(GetLangTextById(362), "", MB_OK);
    return 0;
}

void CKQ410Ctrl::ClosePictureBox() {
    if (m_dlgImg && m_dlgImg->GetSafeHwnd()) {
        m_dlgImg->DestroyWindow();
    }
}

long CKQ410Ctrl::ShowPictureBox(const CString& path) {
    ClosePictureBox();  // a refused path leaves no earlier picture up
    // A picture a script names is read only inside the media roots.
    std::string local;
    if (!MapMediaPath(Ansi(path), local)) {
        return 0;
    }
    OpenPictureBox(local);
    return 1;
}

bool CKQ410Ctrl::OpenPictureBox(const std::string& localPath) {
    ClosePictureBox();
    auto dialog = std::make_unique<CDlgImg>();
    dialog->m_path = FromAnsi(localPath);
    // The picture is read while the box is made: the caller may remove the file afterwards.
    const bool made = dialog->Create(CDlgImg::IDD, nullptr) != FALSE;
    if (made) {
        dialog->ShowWindow(SW_SHOW);
    }
    m_dlgImg = std::move(dialog);
    return made;
}
