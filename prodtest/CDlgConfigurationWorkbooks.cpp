// The configuration page's verification workbook (records by UUID for the
// scanner chain) and MAC list workbook (a row per unit).

#include "prodtest/CDlgConfiguration.h"
#include "prodtest/CMacWorkbook.h"
#include "prodtest/LangFormat.h"
#include "prodtest/LangText.h"
#include "prodtest/Resource.h"
#include "prodtest/office/IllusionExcelFile.h"

void CDlgConfiguration::LoadVerificationWorkbook(const std::string& path) {
    QCHELPER::VerifyWorkbookLoad load =
        QCHELPER::LoadVer3in1Records(path, QCHELPER::VerifyWorkbookLayout::FromSettings());
    for (const std::string& uuid : load.duplicates) {
        TipBox(FillLangText("UUID:%s already Exist!!!", {uuid}), MB_ICONEXCLAMATION);
    }
    if (load.badLayout) {
        TipBox(GetLangTextOr("configuration", "msgVerifyExcelLayout",
                             "校验表格的工作表号或列号无效,请检查设置 verifyExcelSheet、"
                             "verifyExcelColUUID、verifyExcelColCMEI、verifyExcelColKey"),
               MB_ICONEXCLAMATION);
    }
}

QCHELPER::Ver3in1Ptr CDlgConfiguration::FindVer3in1(const std::string& uuid) const {
    return QCHELPER::FindVer3in1Record(uuid);
}

void CDlgConfiguration::AppendMacRow(const std::string& path, const std::string& mac,
                                     const std::string& uuid) {
    if (QCHELPER::AppendMacWorkbookRow(path, mac, uuid) == QCHELPER::MacRowResult::OpenFailed) {
        MessageBox("打开excel文件失败!", "写mac文件", MB_OK | MB_ICONERROR);
    }
}

bool CDlgConfiguration::ReopenMacWorkbook(bool restoreControls) {
    if (g_MacWorkbookPath.empty()) {
        return false;
    }
    if (!m_macWorkbookHeld) {
        if (!IllusionExcelFile::AcquireExcelApp()) {
            return false;
        }
        m_macWorkbookHeld = true;
    }
    if (restoreControls) {
        CheckDlgButton(IDC_AUTO_SAVE_MAC, BST_CHECKED);
        if (CWnd* write = GetDlgItem(IDC_WRITE_MAC_FILE)) {
            write->ShowWindow(SW_SHOW);
            CWnd* autoSave = GetDlgItem(IDC_AUTO_SAVE_MAC);
            if (autoSave && !autoSave->IsWindowEnabled()) {
                write->EnableWindow(FALSE);
            }
        }
    }
    return true;
}

void CDlgConfiguration::CloseMacWorkbook(bool forget) {
    if (g_MacWorkbookPath.empty()) {
        return;
    }
    if (forget) {
        g_MacWorkbookPath.clear();
    }
    // Only the reference this page took: another user of Excel keeps its own.
    if (m_macWorkbookHeld) {
        m_macWorkbookHeld = false;
        IllusionExcelFile::ReleaseExcelApp();
    }
}
