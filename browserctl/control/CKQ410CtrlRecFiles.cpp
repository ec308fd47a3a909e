// The control's rows of the remote record dialog and the download of a
// listed file: ShowRecFileDlg and DownRecFile.

#include "bedrock/Logging.h"
#include "browserctl/control/CKQ410Ctrl.h"
#include "browserctl/core/TextConvert.h"
#include "browserctl/dialogs/CDlgDownRecFile.h"
#include "browserctl/dialogs/CDlgRRecFile.h"
#include "platform/mfc/CFileDialog.h"

namespace {

// A listed name: a 19-character prefix, the text form, ".dav".
constexpr int kListedPrefix = 19;
constexpr int kListedSuffix = 4;

}  // namespace

long CKQ410Ctrl::DownRecFile(long login, const CString& remoteName) {
    if (remoteName.GetLength() <= kListedPrefix + kListedSuffix) {
        return 0;
    }
    const CString core =
        remoteName.Mid(kListedPrefix, remoteName.GetLength() - kListedPrefix - kListedSuffix);
    std::string text;
    CStringToStdUtf8(core, text);
    SDK_FILEINFO file{};
    if (CCtl::TextToFileRecord(text, &file) != 1) {
        return 0;
    }
    int found = 0;
    int pane = -1;
    m_engine->FindRemotePane(static_cast<int>(login), static_cast<int>(file.channel), &found,
                             &pane);
    if (found == 1) {
        MessageBox(GetLangTextById(342) + "!", "", MB_OK);
        return 0;
    }
    CFileDialog save(FALSE, "dav", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "dav Files (*.dav)|*.dav||", this);
    if (save.DoModal() != IDOK) {
        return 0;
    }
    CString path = save.GetPathName();
    if (path.GetLength() < 5 || path.Right(4).CompareNoCase(".dav") != 0) {
        path += ".dav";
    }
    if (path.GetLength() <= 4) {
        return 0;
    }
    std::string local;
    CStringToStdUtf8(path, local);
    if (local.size() >= 260) {
        return 0;
    }
    int download = 0;
    if (m_engine->DownloadByName(static_cast<int>(login), &file, local.c_str(), 0, 0, &download) !=
        1) {
        MessageBox(GetLangTextById(265) + GetLangTextById(290) + "!", "", MB_OK);
        return 0;
    }
    CDlgDownRecFile progress(this);
    progress.m_download = download;
    progress.m_control = this;
    const INT_PTR result = progress.DoModal();
    m_engine->StopDownload(download);
    ORLEX_LOG_DEBUG("download box ended with " << result);
    return 1;
}

long CKQ410Ctrl::ShowRecFileDlg() {
    if (!m_dlgRRecFile) {
        m_dlgRRecFile = std::make_unique<CDlgRRecFile>(this);
    }
    auto* dialog = static_cast<CDlgRRecFile*>(m_dlgRRecFile.get());
    if (dialog->GetSafeHwnd() != nullptr) {
        dialog->DestroyWindow();
    }
    int channels = 0;
    if (m_engine->GetChannelCount(static_cast<int>(m_iID), &channels) == -1) {
        return 0;
    }
    SDK_DEVICEINFO info{};
    m_engine->GetDeviceInfoCopy(static_cast<int>(m_iID), &info);
    dialog->SetDevice(static_cast<int>(m_iID), channels, info);
    dialog->m_showPicture = [this](const std::string& path) { return OpenPictureBox(path); };
    return dialog->Open(this) ? 1 : 0;
}
