#include "browserctl/pages/system/CDlgLog.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/EngineUtils.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/system/ConfigFileFolder.h"
#include "browserctl/pages/system/LogEntries.h"
#include "browserctl/pages/system/PickerTime.h"
#include "platform/mfc/CDateTimeCtrl.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/win32/PrivateProfile.h"

namespace {

using namespace pages;

enum Record : int { kLogAbility };

constexpr int kStartDate = 671, kStartTime = 672, kEndDate = 674, kEndTime = 675;
constexpr int kList = 302, kGroup = 303, kTypeBox = 305, kBackup = 306, kSearch = 308;
constexpr int kClear = 1017;
constexpr uint32_t kClearRight = 0x400;
constexpr uint32_t kClearLogCommand = 0x10003C;
constexpr int kQueryWaitMs = 3000, kClearWaitMs = 5000;
constexpr int kTextTimeOrder = 365, kTextFileFailed = 290;

constexpr RecordSpec kRecords[] = {Ability("log query", 130, 16)};

constexpr TextSpec kTexts[] = {TextId(kCaption, 432), TextId(kGroup, 379), TextId(304, 433),
                               TextId(kSearch, 434), TextId(kBackup, 435)};

constexpr ColumnSpec kColumns[] = {{kList, 0, 40, 436}, {kList, 1, 130, 437}, {kList, 2, 280, 438}};

constexpr ComboItem kTypes[] = {ItemId(439, 439), ItemId(440, 440), ItemId(441, 441),
                                ItemId(442, 442), ItemId(443, 443), ItemId(444, 444),
                                ItemId(445, 445), ItemId(446, 446), ItemId(447, 447)};
constexpr ComboFill kCombos[] = {ComboItems(kTypeBox, kTypes)};

constexpr PageDescription kDescription = PageDescription("CDlgLog", CDlgLog::IDD)
                                             .Records(kRecords)
                                             .Texts(kTexts)
                                             .Columns(kColumns)
                                             .Combos(kCombos)
                                             .Translated()
                                             .StartFocus(WM_USER + 39, kSearch);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgLog>(CDlgLog::kPageId, kDescription,
                                            kHandLogin | kHandControl | kHandOwner));

void PutTime(uint8_t* range, size_t at, const SYSTEMTIME& t) {
    const int fields[6] = {t.wYear, t.wMonth, t.wDay, 0, 0, 0};
    for (size_t i = 0; i < 3; ++i) {
        ORLEX::Bytes::storeLE32(range + at + 4 * i, static_cast<uint32_t>(fields[i]));
    }
    // The time of day leaves a word free after the day (bytes 16..19 and 48..51).
    ORLEX::Bytes::storeLE32(range + at + 16, t.wHour);
    ORLEX::Bytes::storeLE32(range + at + 20, t.wMinute);
    ORLEX::Bytes::storeLE32(range + at + 24, t.wSecond);
}

// A date of one picker with the time of day of another.
SYSTEMTIME Combined(CWnd& page, int datePicker, int timePicker) {
    SYSTEMTIME date = syspages::LocalNow();
    SYSTEMTIME time = date;
    if (auto* p = static_cast<CDateTimeCtrl*>(page.GetDlgItem(datePicker))) {
        p->GetTime(&date);
    }
    if (auto* p = static_cast<CDateTimeCtrl*>(page.GetDlgItem(timePicker))) {
        p->GetTime(&time);
    }
    date.wHour = time.wHour;
    date.wMinute = time.wMinute;
    date.wSecond = time.wSecond;
    date.wMilliseconds = 0;
    return date;
}

long long Seconds(const SYSTEMTIME& t) {
    return ((((t.wYear * 13LL + t.wMonth) * 32 + t.wDay) * 24 + t.wHour) * 60 + t.wMinute) * 60 +
           t.wSecond;
}

void SetPicker(CWnd& page, int id, const SYSTEMTIME& t) {
    if (auto* p = static_cast<CDateTimeCtrl*>(page.GetDlgItem(id))) {
        p->SetTime(&t);
    }
}

}  // namespace

CDlgLog::CDlgLog() : COverlayPage(&kDescription) {}

const pages::PageDescription& CDlgLog::PageDescription() {
    return kDescription;
}

uint32_t CDlgLog::RightsMask() const {
    return m_owner ? m_owner->RightsMask() : m_overlayRights;
}

int CDlgLog::Box(const CString& text, const CString& caption, UINT style) {
    return MessageBox(text, caption, style);
}

void CDlgLog::OnOpening() {
    ApplyOverlay({kSearch, kBackup}, {kGroup});
    m_queryMode = 1;
    if (Answered(kLogAbility)) {
        m_queryMode = (U32(kLogAbility, 0) >> 1) & 1;
    }
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    }
    for (int id : {kStartDate, kStartTime, kEndDate, kEndTime}) {
        if (CWnd* c = GetDlgItem(id)) {
            c->EnableWindow(m_queryMode == 1 ? TRUE : FALSE);
        }
    }
    if (CWnd* clear = GetDlgItem(kClear)) {
        clear->ShowWindow(m_queryMode == 1 ? SW_SHOW : SW_HIDE);
        clear->EnableWindow((RightsMask() & kClearRight) != 0 ? TRUE : FALSE);
    }
    if (auto* types = static_cast<CComboBox*>(GetDlgItem(kTypeBox))) {
        types->SetCurSel(0);
    }
    SYSTEMTIME start = syspages::LocalNow();
    start.wHour = start.wMinute = start.wSecond = start.wMilliseconds = 0;
    SYSTEMTIME end = start;
    end.wHour = 23;
    end.wMinute = end.wSecond = 59;
    SetPicker(*this, kStartDate, start);
    SetPicker(*this, kStartTime, start);
    SetPicker(*this, kEndDate, end);
    SetPicker(*this, kEndTime, end);
}

BOOL CDlgLog::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (nCode == BN_CLICKED && GetSafeHwnd()) {
        switch (static_cast<int>(nID)) {
            case kSearch:
                OnSearch();
                return TRUE;
            case kBackup:
                OnBackup();
                return TRUE;
            case kClear:
                OnClear();
                return TRUE;
            default:
                break;
        }
    }
    return COverlayPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

std::string CDlgLog::Template(const char* key) const {
    std::string folder = m_textFolder;
    if (folder.empty()) {
        GetModuleFolder(folder);
    }
    const int language = Control() ? Control()->EngineLanguage() : 0;
    const std::string file = folder + "/" + logpage::LogTextFileName(language);
    std::vector<char> text(1024 * 4);
    GetPrivateProfileStringW("LANG", key, logpage::kMissingText, text.data(),
                             static_cast<DWORD>(text.size()), file.c_str());
    return std::string(text.data());
}

void CDlgLog::OnSearch() {
    const SYSTEMTIME start = Combined(*this, kStartDate, kStartTime);
    const SYSTEMTIME end = Combined(*this, kEndDate, kEndTime);
    if (Seconds(start) > Seconds(end)) {
        Box(Text(kTextTimeOrder), "", MB_OK);
        return;
    }
    auto* types = static_cast<CComboBox*>(GetDlgItem(kTypeBox));
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    if (!types || !list) {
        return;
    }
    if (types->GetCurSel() < 0) {
        types->SetCurSel(0);
    }
    list->DeleteAllItems();
    const int type =
        logpage::TypeOfTextId(static_cast<int>(types->GetItemData(types->GetCurSel())));
    if (m_queryMode == 0) {
        return;
    }
    m_range[0] = 1;
    m_range[1] = static_cast<uint8_t>(type);
    PutTime(m_range, 4, start);
    PutTime(m_range, 36, end);
    IPageControl* control = Control();
    if (!control) {
        return;
    }
    std::vector<uint8_t> answer(logpage::kAnswerBytes);
    int count = 0;
    if (control->AdapterQueryLog(Login(), 0, answer.data(), static_cast<int>(answer.size()), &count,
                                 0, m_range, sizeof m_range, kQueryWaitMs) != 1 ||
        count < static_cast<int>(logpage::kEntrySize)) {
        return;
    }
    const auto rows = logpage::RowsOfAnswer(answer.data(), static_cast<size_t>(count), type,
                                            [this](const char* key) { return Template(key); });
    for (const logpage::LogRow& row : rows) {
        char number[16];
        std::snprintf(number, sizeof number, "%04d", row.index);
        const int at = list->InsertItem(list->GetItemCount(), number);
        list->SetItemText(at, 1, row.time.c_str());
        list->SetItemText(at, 2, row.text.c_str());
    }
    if (rows.empty()) {
        Box(control->GetLangString("sdkErrQueryRelEmpt"), control->GetLangString("strTishi"),
            MB_OK | MB_ICONINFORMATION);
    }
    if (CWnd* backup = GetDlgItem(kBackup)) {
        backup->EnableWindow(list->GetItemCount() > 0 ? TRUE : FALSE);
    }
}

void CDlgLog::OnBackup() {
    const SYSTEMTIME now = syspages::LocalNow();
    char name[64];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d %02d%02d%02d", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond);
    const std::string folder = syspages::LogFileFolder();
    CFileDialog dialog(FALSE, nullptr, (folder + "/" + name).c_str(),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Log File(*.log)|*.log||", this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    const std::string path = logpage::BackupPath(dialog.GetPathName().str());
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    if (path.empty() || !list) {
        return;
    }
    // Backups go only into the configured folder.
    std::unique_ptr<FILE, int (*)(FILE*)> file(
        syspages::PathInsideFolder(path, folder) ? std::fopen(path.c_str(), "ab+") : nullptr,
        &std::fclose);
    if (!file) {
        Box(Text(kTextFileFailed), "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    bool written = true;
    for (int row = 0; row < list->GetItemCount() && written; ++row) {
        std::string line = list->GetItemText(row, 0).str() + '\t' +
                           list->GetItemText(row, 1).str() + '\t' +
                           list->GetItemText(row, 2).str() + "\r\n";
        written = std::fwrite(line.data(), 1, line.size(), file.get()) == line.size();
    }
    written = std::fflush(file.get()) == 0 && written;
    Box(written ? CString(path.c_str()) : Text(kTextFileFailed), "", MB_OK);
}

void CDlgLog::OnClear() {
    IPageControl* control = Control();
    if (!control || Box(control->GetLangString("ClearLogYesNo"), control->GetLangString("Warning"),
                        MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
        return;
    }
    uint8_t record[48] = {};
    uint8_t query[48] = {};
    int returned = 0;
    const int result = control->GetDevConfig(Login(), kClearLogCommand, -1, record, sizeof record,
                                             &returned, query, 4, kClearWaitMs);
    if (result != 1) {
        // The list stays: the device kept its log.
        CString error;
        if (control->LastErrorText(error) == 1) {
            Box(error, "Error", MB_OK);
        }
        return;
    }
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
        list->DeleteAllItems();
    }
}
