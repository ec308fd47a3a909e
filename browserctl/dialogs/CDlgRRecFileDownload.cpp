// Downloads of the remote record dialog: the queue of checked recordings,
// picture saves, view picture and the 100 ms progress poll.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "bedrock/Logging.h"
#include "browserctl/control/CKQ410Ctrl.h"
#include "browserctl/core/ControlPaths.h"
#include "browserctl/core/EngineUtils.h"
#include "browserctl/core/TextConvert.h"
#include "platform/win32/WinBase.h"
#include "browserctl/dialogs/CDlgRRecFile.h"

using namespace recfile;

namespace {

constexpr const char* kDownloadFinished = "文件下载结束";
constexpr const char* kDownloadRefused = "Path empty , fail download!!";
constexpr const char* kEmptyRecordFolder = "C:\\RC";

}  // namespace

void CDlgRRecFile::OnDownload() {
    m_control->SetPath(1);
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    // The checked rows are the queue; an earlier queue left by a refused start goes.
    m_queue.clear();
    for (int row = 0; row < list->GetItemCount(); ++row) {
        if (list->GetCheck(row)) {
            m_queue.push_back(QueuedDownload{TimeDigits(list->GetItemText(row, 2).str()), row});
        }
    }
    if (m_queue.empty()) {
        Message(Text(910));
        return;
    }
    StartNextQueued();
}

void CDlgRRecFile::StartNextQueued() {
    if (m_queue.empty()) {
        Message(kDownloadFinished);
        return;
    }
    const QueuedDownload next = m_queue.front();
    m_queue.pop_front();
    static_cast<CListCtrl*>(GetDlgItem(kList))->SetCheck(next.row, FALSE);
    StartDownload(next.row, next.name, false, false);
}

void CDlgRRecFile::OnViewPicture() {
    const int row = static_cast<CListCtrl*>(GetDlgItem(kList))->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        Message(Text(910));
        return;
    }
    StartDownload(row, std::string(), true, true);
}

void CDlgRRecFile::StartDownload(int row, const std::string& name, bool view, bool openAfter) {
    m_openAfter = false;
    m_openPath.clear();
    if (m_download != 0) {
        return;
    }
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    if (row < 0 || row >= list->GetItemCount()) {
        Message(Text(910));
        return;
    }
    SDK_FILEINFO* file = RowResult(row);
    if (file == nullptr) {
        return;
    }
    int found = 0;
    int pane = -1;
    Engine().FindRemotePane(m_login, static_cast<int>(file->channel), &found, &pane);
    if (view) {
        if (m_mode == kRecordings) {
            Message(Text(911));
            return;
        }
        if (found == 1) {
            Message(Text(909));
            return;
        }
    }
    if (found == 1) {
        Message(Text(346));
        return;
    }
    std::string path;
    if (view) {
        path = TemporaryPicturePath();
    } else if (m_mode == kRecordings) {
        const std::string folder = RecordFolder();
        path = folder.empty() ? std::string() : UniqueFilePath(folder, name, ".dav");
    } else {
        CFileDialog save(FALSE, "jpg", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         "jpg Files (*.jpg)|*.jpg||", this);
        if (save.DoModal() != IDOK) {
            return;
        }
        path = save.GetPathName().str();
    }
    Show(kNote, false);
    SetProgress(0);
    Show(kProgress, true);
    if (path.empty()) {
        return;
    }
    std::string ansi;
    CStringToStdAnsi(CString(path.c_str()), ansi);
    if (ansi.size() >= 260) {
        return;
    }
    int handle = 0;
    if (Engine().DownloadByName(m_login, file, ansi.c_str(), 0, 0, &handle) != 1) {
        tagLangString error{};
        CString text(kDownloadRefused);
        if (Engine().GetLastErrorText(&error) == 1) {
            text += CString(" ") + CString(error.text.c_str());
        }
        Message(text);
        return;
    }
    m_download = handle;
    m_lastPath = path;
    m_openAfter = openAfter;
    if (openAfter) {
        m_openPath = path;
    }
    EnableSearchButtons(false);
}

std::string CDlgRRecFile::RecordFolder() {
    if (m_control->m_strLacRecFld.IsEmpty()) {
        m_control->m_strLacRecFld = kEmptyRecordFolder;
    }
    std::string local;
    if (!MapMediaPath(m_control->m_strLacRecFld.str(), local) || !CreateDirectoryTree(local)) {
        ORLEX_LOG_WARNING("record folder not usable: " << m_control->m_strLacRecFld.str());
        return std::string();
    }
    return local + "/";
}

std::string CDlgRRecFile::TemporaryPicturePath() {
    RemoveTemporaryPicture();
    if (m_tempFolder.empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kq410-picture-XXXXXX";
        if (::mkdtemp(&pattern[0]) == nullptr) {
            ORLEX_LOG_WARNING("no temporary folder for a picture");
            return std::string();
        }
        m_tempFolder = pattern;
    }
    std::string file = m_tempFolder + "/tmpXXXXXX.jpg";
    const int fd = ::mkstemps(&file[0], 4);
    if (fd < 0) {
        return std::string();
    }
    ::close(fd);
    m_tempFile = file;
    return file;
}

void CDlgRRecFile::RemoveTemporaryPicture() {
    if (!m_tempFile.empty()) {
        ::unlink(m_tempFile.c_str());
        m_tempFile.clear();
    }
}

void CDlgRRecFile::OnTimer(UINT_PTR id) {
    if (id == kPollTimer && m_download != 0) {
        PollDownload();
    }
}

void CDlgRRecFile::PollDownload() {
    int total = 0;
    int done = 0;
    if (Engine().GetDownloadPos(m_download, &total, &done) != 1 || total == 0) {
        return;
    }
    SetProgress(static_cast<int>(static_cast<double>(done) / total * 100.0));
    if (done < total) {
        return;
    }
    SetProgress(100);
    Engine().StopDownloadV2(m_download);
    m_download = 0;
    ::Sleep(300);
    if (m_openAfter) {
        const std::string path = m_openPath;
        m_openAfter = false;
        // The picture goes to the control's viewer; the private copy goes once it is shown.
        ShowPictureFile(path);
        RemoveTemporaryPicture();
        m_openPath.clear();
    } else {
        StartNextQueued();
    }
    SetProgress(0);
    // The buttons stay off while the next queued download runs: a search meanwhile would
    // renumber the rows the queue names.
    if (m_download == 0) {
        EnableSearchButtons(true);
    }
}
