#include "browserctl/pages/alarm/CDlgMusic.h"

#include <cstring>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/alarm/MusicRecords.h"
#include "browserctl/pages/engine/CfgControls.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageItems.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgProcess.h"
#include "platform/mfc/CFileDialog.h"

using namespace pages;
using namespace pages::music;

namespace {

enum Record : int { kList, kPlanRecord };

constexpr RecordSpec kRecords[] = {
    AdapterRecord("music files", kListCommand, static_cast<int>(kListBytes)).In(Slot::MusicList),
    AdapterRecord("music plans", kPlanCommand, static_cast<int>(kPlanBytes)).In(Slot::MusicPlan),
};

constexpr TextSpec kTexts[] = {
    TextKey(1197, "musicfile"),       TextKey(1271, "musicfileadd"),
    TextKey(1270, "musicfiledelete"), TextKey(1277, "musicstart"),
    TextKey(308, "musicvolumndown"),  TextKey(1276, "musicvolumnup"),
    TextKey(1196, "musicproject"),    TextKey(981, "musicchek1"),
    TextKey(982, "musicchek2"),       TextKey(983, "musicchek3"),
    TextKey(984, "musicchek4"),       TextKey(985, "musicchek5"),
    TextKey(986, "musicchek6"),       TextKey(987, "musicchek7"),
    TextKey(988, "musicchek8"),       TextKey(1279, "musicchek9"),
    TextKey(1194, "musicplaytime"),   TextKey(1195, "musicplaylong"),
    TextKey(792, "musicadd"),         TextKey(1269, "musicdelete"),
    TextKey(1273, "musicaplly"),      TextKey(1278, "musicstop"),
};

// The durations in minutes, as item data.
constexpr ComboItem kDurations[] = {
    ItemKey("music1", 1),   ItemKey("music2", 2),   ItemKey("music5", 5),   ItemKey("music10", 10),
    ItemKey("music20", 20), ItemKey("music30", 30), ItemKey("music60", 60),
};
constexpr ComboFill kCombos[] = {ComboItems(CDlgMusic::kDuration, kDurations)};

constexpr PageDescription kDescription = PageDescription("CDlgMusic", CDlgMusic::IDD)
                                             .Records(kRecords)
                                             .Texts(kTexts)
                                             .Combos(kCombos)
                                             .Translated();
PAGES_CHECK_DESCRIPTION(kDescription);

// The weekday bit of checks 981..987 (Monday .. Saturday are bits 1..6, Sunday bit 0).
int DayBit(int control) {
    return control == CDlgMusic::kSunday ? 0 : control - CDlgMusic::kMonday + 1;
}

CString Number(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

CString StartText(const uint8_t* slot) {
    CString text;
    text.Format("%d:%d", slot[kHourAt], slot[kMinuteAt]);
    return text;
}

// The progress popup of an upload: the workers start once its window and bar
// exist, so none of their messages can be lost.
class CUploadProgress : public CDlgProcess {
public:
    CUploadProgress(CWnd* parent, MusicUpload& upload, std::vector<std::string> addresses)
        : CDlgProcess(parent), m_upload(upload), m_addresses(std::move(addresses)) {}
    BOOL OnInitDialog() override {
        CDlgProcess::OnInitDialog();
        m_upload.Start(GetSafeHwnd(), m_progress.GetSafeHwnd(), m_addresses);
        return TRUE;
    }

private:
    MusicUpload& m_upload;
    std::vector<std::string> m_addresses;
};

}  // namespace

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgMusic>(CDlgMusic::kPageId, kDescription,
                                              kHandLogin | kHandControl | kHandOwner));

CDlgMusic::CDlgMusic() : CFixedCfgPage(&kDescription) {}

CDlgMusic::~CDlgMusic() = default;

uint8_t* CDlgMusic::Files() {
    return RecordData(kList);
}

uint8_t* CDlgMusic::Plans() {
    return RecordData(kPlanRecord);
}

void CDlgMusic::OnOpening() {
    auto* files = static_cast<CListCtrl*>(GetDlgItem(kFileList));
    auto* plans = static_cast<CListCtrl*>(GetDlgItem(kPlanList));
    CRect box;
    files->GetClientRect(&box);
    files->InsertColumn(0, Text(0, "musicfilelist"), LVCFMT_LEFT, box.Width());
    plans->SetExtendedStyle(plans->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    plans->GetClientRect(&box);
    const char* columns[] = {"musicfile", "musicopen", "musictime", "musiclast"};
    for (int c = 0; c < 4; ++c) {
        plans->InsertColumn(c, Text(0, columns[c]), LVCFMT_LEFT, box.Width() / 4);
    }
    static_cast<CDateTimeCtrl*>(GetDlgItem(kStartTime))->SetFormat("HH:mm");
    static_cast<CComboBox*>(GetDlgItem(kDuration))->SetCurSel(0);
    m_playing = false;
    SetDlgItemText(kPlay, Text(0, "musicstart"));
    ShowVolume();
}

int CDlgMusic::Refresh() {
    ReadFiles();
    ReadPlans();
    return 1;
}

bool CDlgMusic::ReadAside(uint32_t command, uint8_t* record, size_t size) {
    // Read aside: a failed read leaves the kept record and the list as they were.
    std::vector<uint8_t> read(size, 0);
    int returned = 0;
    if (!Control() ||
        Control()->AdapterGetDevConfig(Login(), command, -1, read.data(), static_cast<int>(size),
                                       &returned, kReadWaitMs) < 1) {
        return false;
    }
    std::memcpy(record, read.data(), size);
    return true;
}

void CDlgMusic::ReadFiles() {
    if (!ReadAside(kListCommand, Files(), kListBytes)) {
        return;
    }
    auto* files = static_cast<CListCtrl*>(GetDlgItem(kFileList));
    files->DeleteAllItems();
    int row = 0;
    for (const std::string& name : FileNames(Files(), kListBytes)) {
        files->InsertItem(row++, AnsiToCString(name.c_str()));
    }
}

void CDlgMusic::ReadPlans() {
    if (!ReadAside(kPlanCommand, Plans(), kPlanBytes)) {
        return;
    }
    auto* plans = static_cast<CListCtrl*>(GetDlgItem(kPlanList));
    plans->DeleteAllItems();
    const int count = PlanCount(Plans(), kPlanBytes);
    for (int row = 0; row < count; ++row) {
        plans->InsertItem(row, AnsiToCString(PlanName(PlanSlot(Plans(), kPlanBytes, row)).c_str()));
        ShowPlanRow(row);
    }
    m_volume = Plans()[kSlotsAt + kVolumeAt];
    ShowVolume();
}

void CDlgMusic::ShowVolume() {
    SetDlgItemText(kVolume, m_volume < 0 ? CString() : Number(m_volume));
}

// Columns 1..3 of a plan row from its slot.
void CDlgMusic::ShowPlanRow(int row) {
    const uint8_t* slot = PlanSlot(Plans(), kPlanBytes, row);
    if (slot == nullptr) {
        return;
    }
    auto* plans = static_cast<CListCtrl*>(GetDlgItem(kPlanList));
    plans->SetItemText(row, 1, Text(0, slot[kEnabledAt] != 0 ? "musicopen" : "musicclose"));
    plans->SetItemText(row, 2, StartText(slot));
    plans->SetItemText(row, 3, Number(slot[kDurationAt]));
}

int CDlgMusic::SelectedFile() const {
    const auto* files = static_cast<const CListCtrl*>(GetDlgItem(kFileList));
    const int row = files ? files->GetNextItem(-1, LVNI_SELECTED) : -1;
    return row >= 0 && row < kFiles ? row : -1;
}

int CDlgMusic::SelectedPlan() const {
    const auto* plans = static_cast<const CListCtrl*>(GetDlgItem(kPlanList));
    const int row = plans ? plans->GetNextItem(-1, LVNI_SELECTED) : -1;
    return row >= 0 && row < kPlans ? row : -1;
}

void CDlgMusic::ShowPlanChecks(int row) {
    const uint8_t* slot = PlanSlot(Plans(), kPlanBytes, row);
    if (slot == nullptr) {
        return;
    }
    for (int control = kMonday; control <= kSunday; ++control) {
        SetItemCheck(*this, control, (slot[kDaysAt] >> DayBit(control) & 1) != 0);
    }
    SetItemCheck(*this, kEnabled, slot[kEnabledAt] != 0);
}

void CDlgMusic::DayClicked(int control) {
    uint8_t* slot = PlanSlot(Plans(), kPlanBytes, SelectedPlan());
    if (slot == nullptr) {
        return;
    }
    const auto bit = static_cast<uint8_t>(1U << DayBit(control));
    slot[kDaysAt] = IsItemChecked(*this, control) ? (slot[kDaysAt] | bit) : (slot[kDaysAt] & ~bit);
}

void CDlgMusic::AllDaysClicked() {
    const bool all = IsItemChecked(*this, kAllDays);
    for (int control = kMonday; control <= kSunday; ++control) {
        SetItemCheck(*this, control, all);
        DayClicked(control);
    }
}

void CDlgMusic::EnabledClicked() {
    const int row = SelectedPlan();
    uint8_t* slot = PlanSlot(Plans(), kPlanBytes, row);
    if (slot == nullptr) {
        return;
    }
    slot[kEnabledAt] = IsItemChecked(*this, kEnabled) ? 1 : 0;
    ShowPlanRow(row);
}

void CDlgMusic::TakePickerTime(uint8_t* slot) {
    SYSTEMTIME t{};
    const bool valid =
        static_cast<CDateTimeCtrl*>(GetDlgItem(kStartTime))->GetTime(&t) == GDT_VALID;
    slot[kHourAt] = valid ? static_cast<uint8_t>(t.wHour) : 255;
    slot[kMinuteAt] = valid ? static_cast<uint8_t>(t.wMinute) : 255;
}

void CDlgMusic::TimeChanged() {
    const int row = SelectedPlan();
    uint8_t* slot = PlanSlot(Plans(), kPlanBytes, row);
    if (slot == nullptr) {
        return;
    }
    TakePickerTime(slot);
    ShowPlanRow(row);
}

void CDlgMusic::DurationChanged() {
    const int row = SelectedPlan();
    uint8_t* slot = PlanSlot(Plans(), kPlanBytes, row);
    if (slot == nullptr) {
        return;
    }
    const int item = static_cast<CComboBox*>(GetDlgItem(kDuration))->GetCurSel();
    const int minutes = ComboGetSelData(GetDlgItem(kDuration));
    slot[kDurationAt] = item >= 0 && item < 7 && minutes > 0 ? static_cast<uint8_t>(minutes) : 0;
    ShowPlanRow(row);
}

void CDlgMusic::AddPlan() {
    auto* plans = static_cast<CListCtrl*>(GetDlgItem(kPlanList));
    if (plans->GetItemCount() >= kPlans) {
        MessageBox("添加失败，计划上限为六个", "添加失败", MB_OK | MB_ICONWARNING);
        return;
    }
    const int file = SelectedFile();
    if (file < 0) {
        return;
    }
    const CString name = static_cast<CListCtrl*>(GetDlgItem(kFileList))->GetItemText(file, 0);
    uint8_t* record = Plans();
    ShiftPlansDown(record, kPlanBytes);
    uint8_t* slot = PlanSlot(record, kPlanBytes, 0);
    CStringToAnsi(reinterpret_cast<char*>(slot + kPlanNameAt), static_cast<int>(kNameBytes), name);
    TakePickerTime(slot);
    slot[kEnabledAt] = 1;
    slot[kDaysAt] = 0xFF;
    const int minutes = ComboGetSelData(GetDlgItem(kDuration));
    slot[kDurationAt] = minutes > 0 ? static_cast<uint8_t>(minutes) : 0;
    // The volume stays in slot 0's first byte (it moved into slot 1 with the shift).
    uint8_t volume = PlanSlot(record, kPlanBytes, 1)[kVolumeAt];
    if (volume == 0) {
        volume = 80;
    }
    slot[kVolumeAt] = volume;
    if (volume >= 1 && volume <= 99) {
        m_volume = volume;
        ShowVolume();
    }
    plans->InsertItem(0, name);
    ShowPlanRow(0);
    while (plans->GetItemCount() > kPlans) {
        plans->DeleteItem(kPlans);
    }
}

void CDlgMusic::DeletePlan() {
    const int row = SelectedPlan();
    if (row < 0) {
        return;
    }
    static_cast<CListCtrl*>(GetDlgItem(kPlanList))->DeleteItem(row);
    RemovePlan(Plans(), kPlanBytes, row);
}

void CDlgMusic::SendPlans() {
    uint8_t* record = Plans();
    if (m_volume >= 0) {
        record[kSlotsAt + kVolumeAt] = static_cast<uint8_t>(m_volume);
    }
    WriteOrTell(kPlanCommand, record, static_cast<int>(kPlanBytes));
}

void CDlgMusic::DeleteFile() {
    const int file = SelectedFile();
    if (file < 0 ||
        MessageBox(Text(0, "musicAskDelete"), "", MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    std::vector<uint8_t> record(kListBytes, 0);
    std::memcpy(record.data() + kNamesAt, Files() + kNamesAt + kNameBytes * file, kNameBytes);
    record[kNamesAt + kNameBytes - 1] = 0;
    WriteOrTell(kListCommand, record.data(), static_cast<int>(kListBytes));
    ReadFiles();
}

void CDlgMusic::PlayOrStop() {
    if (!m_playing) {
        const int file = SelectedFile();
        if (file < 0) {
            return;
        }
        const auto* name = reinterpret_cast<const char*>(Files() + kNamesAt + kNameBytes * file);
        if (WriteControl(1, std::string(name, strnlen(name, kNameBytes)), 0)) {
            SetDlgItemText(kPlay, Text(0, "musicstop"));
            m_playing = true;
        }
        return;
    }
    if (WriteControl(0, std::string(), 0)) {
        SetDlgItemText(kPlay, Text(0, "musicstart"));
        m_playing = false;
    }
}

void CDlgMusic::Stop() {
    WriteControl(0, std::string(), 0);
}

void CDlgMusic::ChangeVolume(int delta) {
    const bool applies =
        delta < 0 ? (m_volume >= 5 && m_volume <= 100) : (m_volume >= 0 && m_volume <= 95);
    if (!applies) {
        return;
    }
    m_volume += delta;
    ShowVolume();
    WriteControl(2, std::string(), m_volume);
}

bool CDlgMusic::WriteControl(uint32_t action, const std::string& name, int volume) {
    uint8_t record[kControlBytes] = {};
    ORLEX::Bytes::storeLE32(record + 4, action);
    if (action == 1) {
        std::memcpy(record + 8, name.data(), std::min(name.size(), kNameBytes - 1));
    } else if (action == 2) {
        ORLEX::Bytes::storeLE32(record + 8, static_cast<uint32_t>(volume));
    }
    return WriteOrTell(kControlCommand, record, static_cast<int>(kControlBytes));
}

bool CDlgMusic::WriteOrTell(uint32_t command, const uint8_t* record, int size) {
    if (Control() && Control()->SetDevConfig(Login(), command, -1, record, size) == 1) {
        return true;
    }
    MessageBox(Text(0, "OperateFails"), Text(0, "strTishi"), MB_OK | MB_ICONWARNING);
    return false;
}

void CDlgMusic::Upload() {
    m_upload.reset();  // closes the file of an earlier upload
    if (!Control()) {
        return;
    }
    uint8_t network[kNetworkBytes] = {};
    int returned = 0;
    if (Control()->AdapterGetDevConfig(Login(), kNetworkCommand, -1, network, kNetworkBytes,
                                       &returned, kReadWaitMs) == -1) {
        return;
    }
    const auto* text = reinterpret_cast<const char*>(network + kAddressAt);
    const std::string address(text, strnlen(text, kAddressBytes));
    CFileDialog dialog(TRUE, ".mp3", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "Mp3 (*.mp3)|*.mp3||", this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    const UploadSettings settings = UploadSettings::FromConfig();
    m_upload = std::make_unique<MusicUpload>(settings);
    const FileCheck check = m_upload->Open(dialog.GetPathName().str());
    if (check == FileCheck::Unopenable) {
        return;
    }
    if (check != FileCheck::Ok) {
        MessageBox(Text(0, "musicBadFile"), Text(0, "strTishi"), MB_OK | MB_ICONWARNING);
        return;
    }
    // The fallback only beside the device's own address.
    std::vector<std::string> targets = {address};
    if (!address.empty()) {
        targets.push_back(settings.fallbackAddress);
    }
    CUploadProgress popup(this, *m_upload, targets);
    popup.m_control = Control();
    popup.DoModal();
    const bool uploaded = m_upload->Finish() == UploadResult::Uploaded;
    ReadFiles();
    MessageBox(Text(0, uploaded ? "SaveSucess" : "SaveFail"), Text(0, "strTishi"),
               MB_OK | (uploaded ? MB_ICONINFORMATION : MB_ICONWARNING));
}

void CDlgMusic::CustomDraw(int control, NMLVCUSTOMDRAW* draw, LRESULT* result) {
    *result = CDRF_DODEFAULT;
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *result = CDRF_NOTIFYITEMDRAW;
        return;
    }
    if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) {
        return;
    }
    const auto* list = static_cast<const CListCtrl*>(GetDlgItem(control));
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    const bool selected = list && (list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    draw->clrText = selected ? RGB(0, 255, 0) : RGB(0, 0, 0);
    draw->clrTextBk = selected ? RGB(0, 0, 255) : RGB(255, 255, 255);
    // Drawn in these colours instead of the system's selection colours.
    draw->nmcd.uItemState &= ~CDIS_SELECTED;
}

BOOL CDlgMusic::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || GetSafeHwnd() == nullptr) {
        return CFixedCfgPage::OnNotify(wParam, lParam, pResult);
    }
    const int id = static_cast<int>(header->idFrom);
    if ((id == kFileList || id == kPlanList) && header->code == NM_CUSTOMDRAW) {
        CustomDraw(id, reinterpret_cast<NMLVCUSTOMDRAW*>(lParam), pResult);
        return TRUE;
    }
    if (id == kPlanList && (header->code == NM_CLICK || header->code == NM_DBLCLK)) {
        const int row = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
        if (row >= 0) {
            ShowPlanChecks(row);
        }
        return TRUE;
    }
    if (id == kStartTime && header->code == DTN_DATETIMECHANGE) {
        TimeChanged();
        return TRUE;
    }
    return CFixedCfgPage::OnNotify(wParam, lParam, pResult);
}

BOOL CDlgMusic::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const int id = static_cast<int>(nID);
    if (GetSafeHwnd() != nullptr && nCode == BN_CLICKED) {
        if (id >= kMonday && id <= kSunday) {
            DayClicked(id);
            return TRUE;
        }
        switch (id) {
            case kAllDays:
                AllDaysClicked();
                return TRUE;
            case kEnabled:
                EnabledClicked();
                return TRUE;
            case kAddPlan:
                AddPlan();
                return TRUE;
            case kDeletePlan:
                DeletePlan();
                return TRUE;
            case kSendPlans:
                SendPlans();
                return TRUE;
            case kDeleteFile:
                DeleteFile();
                return TRUE;
            case kPlay:
                PlayOrStop();
                return TRUE;
            case kStop:
                Stop();
                return TRUE;
            case kVolumeDown:
                ChangeVolume(-5);
                return TRUE;
            case kVolumeUp:
                ChangeVolume(5);
                return TRUE;
            case kUpload:
                Upload();
                return TRUE;
            case kReadFiles:
                ReadFiles();
                return TRUE;
            case kReadPlans:
                ReadPlans();
                return TRUE;
            default:
                break;
        }
    }
    if (GetSafeHwnd() != nullptr && id == kDuration && nCode == CBN_SELCHANGE) {
        DurationChanged();
        return TRUE;
    }
    return CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
