#include "browserctl/dialogs/CDlgRRecFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <array>

#include "bedrock/ByteOrder.h"
#include "bedrock/Logging.h"
#include "browserctl/control/CKQ410Ctrl.h"
#include "browserctl/core/CLangIni.h"
#include "browserctl/core/LocalTime.h"
#include "browserctl/core/TextConvert.h"
#include "platform/win32/WinBase.h"

using namespace recfile;

namespace {

constexpr int kButtons[] = {CDlgRRecFile::kSearch,           CDlgRRecFile::kPlay,
                            CDlgRRecFile::kDownload,         CDlgRRecFile::kOpenLocalRecord,
                            CDlgRRecFile::kOpenLocalPicture, CDlgRRecFile::kViewPicture};

// The type radios in table order, with their codes.
constexpr int kTypeRadios[8] = {666, 667, 668, 669, 627, 628, 629, 630};

// Field by field: the device's time records are packed.
std::array<int32_t, 6> Fields(const SDK_TIME& t) {
    return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

bool Before(const SDK_TIME& a, const SDK_TIME& b) {
    return Fields(a) < Fields(b);
}

bool DayBefore(const SDK_TIME& a, const SDK_TIME& b) {
    const auto x = Fields(a);
    const auto y = Fields(b);
    return std::lexicographical_compare(x.begin(), x.begin() + 3, y.begin(), y.begin() + 3);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgRRecFile, CDialog)
ON_BN_CLICKED(CDlgRRecFile::kSearch, &CDlgRRecFile::OnSearch)
ON_BN_CLICKED(CDlgRRecFile::kPlay, &CDlgRRecFile::OnPlay)
ON_BN_CLICKED(CDlgRRecFile::kDownload, &CDlgRRecFile::OnDownload)
ON_BN_CLICKED(CDlgRRecFile::kOpenLocalRecord, &CDlgRRecFile::OnOpenLocalRecord)
ON_BN_CLICKED(CDlgRRecFile::kOpenLocalPicture, &CDlgRRecFile::OnOpenLocalPicture)
ON_BN_CLICKED(CDlgRRecFile::kViewPicture, &CDlgRRecFile::OnViewPicture)
ON_BN_CLICKED(CDlgRRecFile::kSelectAll, &CDlgRRecFile::OnSelectAll)
ON_CBN_SELCHANGE(CDlgRRecFile::kModeCombo, &CDlgRRecFile::OnModeChange)
ON_CBN_SELCHANGE(CDlgRRecFile::kChannelCombo, &CDlgRRecFile::OnChannelChange)
ON_CONTROL_RANGE(BN_CLICKED, 666, 669, &CDlgRRecFile::OnTypeRadio)
ON_CONTROL_RANGE(BN_CLICKED, 627, 630, &CDlgRRecFile::OnTypeRadio)
ON_NOTIFY(DTN_DATETIMECHANGE, CDlgRRecFile::kStartDate, &CDlgRRecFile::OnDateChange)
ON_NOTIFY(DTN_DATETIMECHANGE, CDlgRRecFile::kEndDate, &CDlgRRecFile::OnDateChange)
ON_NOTIFY(NM_CLICK, CDlgRRecFile::kList, &CDlgRRecFile::OnRowClick)
ON_NOTIFY(NM_DBLCLK, CDlgRRecFile::kList, &CDlgRRecFile::OnRowDblClk)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgRRecFile::CDlgRRecFile(CKQ410Ctrl* control) : CDialog(IDD, nullptr), m_control(control) {}

CDlgRRecFile::~CDlgRRecFile() {
    if (GetSafeHwnd() != nullptr) {
        DestroyWindow();
    }
    RemoveTemporaryPicture();
    if (!m_tempFolder.empty()) {
        ::rmdir(m_tempFolder.c_str());
    }
}

void CDlgRRecFile::SetDevice(int login, int channels, const SDK_DEVICEINFO& info) {
    m_login = login;
    m_channels = channels;
    m_info = info;
}

BOOL CDlgRRecFile::Open(CWnd* parent) {
    if (GetSafeHwnd() != nullptr) {
        DestroyWindow();
    }
    if (!Create(IDD, parent)) {
        return FALSE;
    }
    ShowWindow(SW_SHOW);
    return TRUE;
}

CCtl& CDlgRRecFile::Engine() const {
    return m_control->Engine();
}

CString CDlgRRecFile::Text(int id) const {
    return m_control->GetLangTextById(id);
}

CString CDlgRRecFile::Key(const char* key) {
    return CString(CLangIni::Instance()->GetString(key).c_str());
}

void CDlgRRecFile::Show(int id, bool shown) {
    if (CWnd* item = GetDlgItem(id)) {
        item->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
}

void CDlgRRecFile::Enable(int id, bool enabled) {
    if (CWnd* item = GetDlgItem(id)) {
        item->EnableWindow(enabled ? TRUE : FALSE);
    }
}

void CDlgRRecFile::EnableSearchButtons(bool enabled) {
    for (int id : kButtons) {
        Enable(id, enabled);
    }
}

void CDlgRRecFile::Message(const CString& text, UINT style) {
    MessageBox(text, "", style);
}

// ---- opening ----

BOOL CDlgRRecFile::OnInitDialog() {
    CDialog::OnInitDialog();
    CLangIni::Instance()->TranslateDialog(this);
    CCtl& engine = Engine();
    int returned = 0;
    uint8_t ability130[16] = {};
    if (engine.QueryDevAbility(m_login, 130, ability130, sizeof ability130, &returned) != 1) {
        std::memset(ability130, 0, sizeof ability130);
    }
    m_byCommand = (ability130[0] & 1) != 0;
    std::memset(m_ability48, 0, sizeof m_ability48);
    m_ability48Ok =
        engine.QueryDevAbility(m_login, 48, m_ability48, sizeof m_ability48, &returned) == 1;
    m_typeCount = 0;
    for (int i = 0; i < 8; ++i) {
        m_types[m_typeCount++] = TypeSlot{kTypeRadios[i], static_cast<uint8_t>(i)};
    }
    CheckDlgButton(666, BST_CHECKED);

    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT |
                           LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP);
    SetTexts();
    CRect client;
    list->GetClientRect(&client);
    const int w = client.Width() / 6;
    list->InsertColumn(0, Text(268), LVCFMT_LEFT, w - 30);
    list->InsertColumn(1, Text(1002), LVCFMT_LEFT, w + 30);
    list->InsertColumn(2, Text(1003), LVCFMT_LEFT, w + 30);
    list->InsertColumn(3, Text(269) + "(KB)", LVCFMT_LEFT, w);
    list->InsertColumn(4, Text(128), LVCFMT_LEFT, w - 30);
    list->InsertColumn(5, Text(157), LVCFMT_LEFT, w);
    for (int n = 0; n < kMaxChecks; ++n) {
        Show(ChannelCheckId(n), false);
    }
    Enable(kViewPicture, m_ability48Ok && ORLEX::Bytes::loadLE32(m_ability48) != 0);

    auto* mode = static_cast<CComboBox*>(GetDlgItem(kModeCombo));
    mode->ResetContent();
    mode->AddString(Key("strLuXiang"));
    mode->AddString(Key("strTupian"));
    mode->SetCurSel(0);
    ApplyModeTexts();
    CheckDlgButton(666, BST_CHECKED);

    m_channels = m_info.channels;
    uint8_t ability41[24] = {};
    if (engine.QueryDevAbility(m_login, 41, ability41, sizeof ability41, &returned) != -1) {
        if (ability41[8] == 1) {
            m_channels = 0;
        } else {
            m_channels += ORLEX::Bytes::loadLE16(ability41);
        }
    }
    if (m_channels < 2) {
        Show(ChannelCheckId(0), false);
        Show(kMultiGroup, false);
        CRect group;
        CRect listRect;
        GetDlgItem(kMultiGroup)->GetWindowRect(&group);
        list->GetWindowRect(&listRect);
        ScreenToClient(&group);
        ScreenToClient(&listRect);
        listRect.top = group.top;
        list->MoveWindow(&listRect);
    }
    FillChannels();

    const SYSTEMTIME today = GetLocalSystemTime();
    SYSTEMTIME start = today;
    start.wHour = 0;
    start.wMinute = 0;
    start.wSecond = 0;
    start.wMilliseconds = 0;
    SYSTEMTIME end = start;
    end.wHour = 23;
    end.wMinute = 59;
    end.wSecond = 59;
    static_cast<CDateTimeCtrl*>(GetDlgItem(kStartDate))->SetTime(&start);
    static_cast<CDateTimeCtrl*>(GetDlgItem(kStartTime))->SetTime(&start);
    static_cast<CDateTimeCtrl*>(GetDlgItem(kEndDate))->SetTime(&end);
    static_cast<CDateTimeCtrl*>(GetDlgItem(kEndTime))->SetTime(&end);
    auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(kProgress));
    progress->SetRange(0, 100);
    Show(kProgress, false);
    Show(kNote, false);

    std::memset(m_ability62, 0, sizeof m_ability62);
    if (engine.QueryDevAbility(m_login, 62, m_ability62, sizeof m_ability62, &returned) != 1) {
        std::memset(m_ability62, 0, sizeof m_ability62);
    }
    Enable(629, m_ability62[4] != 0);
    Enable(630, m_ability62[5] != 0);
    SetTimer(kPollTimer, kPollMs, nullptr);

    if (m_remembered.mode != kNothingRemembered) {
        RestoreRememberedQuery();
        Search();
    }
    return TRUE;
}

void CDlgRRecFile::SetTexts() {
    SetWindowText(Text(657));
    SetDlgItemText(304, Text(157));
    SetDlgItemText(305, Text(257));
    SetDlgItemText(306, Text(258));
    SetDlgItemText(kMultiGroup, Text(1006));
    SetDlgItemText(670, Text(1002));
    SetDlgItemText(673, Text(1003));
    SetDlgItemText(353, Text(128));
    SetDlgItemText(kSearch, Text(263));
    SetDlgItemText(kPlay, Text(264));
    SetDlgItemText(kDownload, Text(265));
    SetDlgItemText(kOpenLocalRecord, Text(266));
    SetDlgItemText(kOpenLocalPicture, Text(1063));
    SetDlgItemText(kViewPicture, Text(771));
    SetDlgItemText(667, Text(937));
    SetDlgItemText(668, Text(935));
    SetDlgItemText(669, Text(1000));
    SetDlgItemText(629, Key("CardRecord"));
    SetDlgItemText(630, Key("pageSecondStream"));
    SetDlgItemText(IDOK, Text(100));
    SetDlgItemText(IDCANCEL, Text(101));
}

void CDlgRRecFile::ApplyModeTexts() {
    const bool pictures = static_cast<CComboBox*>(GetDlgItem(kModeCombo))->GetCurSel() == 1;
    if (pictures) {
        SetDlgItemText(666, Key("AllPic"));
        SetDlgItemText(627, Key("ManualPic"));
        SetDlgItemText(628, Key("TimePic"));
        for (int id : {667, 668, 669, 627, 628}) {
            Enable(id, m_byCommand);
        }
        Enable(629, false);
        Enable(630, false);
        return;
    }
    SetDlgItemText(666, Key("str_SUOYOULUXIANG"));
    SetDlgItemText(627, Key("str_SHOUDONGLUXIANG"));
    SetDlgItemText(628, Key("TimeRecord"));
    for (int id : {667, 668, 669, 627, 628}) {
        Enable(id, true);
    }
    Enable(629, m_ability62[4] != 0);
    Enable(630, m_ability62[5] != 0);
}

void CDlgRRecFile::FillChannels() {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kChannelCombo));
    combo->ResetContent();
    combo->AddString(Text(1005));
    for (int n = 1; n <= m_channels; ++n) {
        CString number;
        number.Format("%d", n);
        combo->AddString(number);
        if (n <= kMaxChecks) {
            Show(ChannelCheckId(n - 1), true);
        }
    }
    combo->SetCurSel(0);
    if (m_channels < 2) {
        Show(ChannelCheckId(0), false);
    }
}

void CDlgRRecFile::RestoreRememberedQuery() {
    static_cast<CComboBox*>(GetDlgItem(kModeCombo))->SetCurSel(m_remembered.mode);
    ApplyModeTexts();
    for (int i = 0; i < m_typeCount; ++i) {
        CheckDlgButton(m_types[i].radio, i == m_remembered.type ? BST_CHECKED : BST_UNCHECKED);
    }
    static_cast<CDateTimeCtrl*>(GetDlgItem(kStartDate))->SetTime(&m_remembered.startDate);
    static_cast<CDateTimeCtrl*>(GetDlgItem(kStartTime))->SetTime(&m_remembered.startTime);
    static_cast<CDateTimeCtrl*>(GetDlgItem(kEndDate))->SetTime(&m_remembered.endDate);
    static_cast<CDateTimeCtrl*>(GetDlgItem(kEndTime))->SetTime(&m_remembered.endTime);
    static_cast<CComboBox*>(GetDlgItem(kChannelCombo))->SetCurSel(m_remembered.channelIndex);
    for (int n = 0; n < kMaxChecks; ++n) {
        CheckDlgButton(ChannelCheckId(n),
                       (m_remembered.checks >> n) & 1U ? BST_CHECKED : BST_UNCHECKED);
    }
}

// ---- events ----

void CDlgRRecFile::OnModeChange() {
    ApplyModeTexts();
}

void CDlgRRecFile::OnChannelChange() {
    const int chosen = static_cast<CComboBox*>(GetDlgItem(kChannelCombo))->GetCurSel();
    for (int n = 0; n < std::min(m_channels, kMaxChecks); ++n) {
        Enable(ChannelCheckId(n), true);
    }
    if (chosen >= 1 && chosen <= kMaxChecks) {
        Enable(ChannelCheckId(chosen - 1), false);
    }
    SetDlgItemText(kSearch, Text(263));
    Engine().FindCloseV2(m_login);
}

void CDlgRRecFile::OnTypeRadio(UINT id) {
    for (int i = 0; i < m_typeCount; ++i) {
        CheckDlgButton(m_types[i].radio,
                       static_cast<UINT>(m_types[i].radio) == id ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CDlgRRecFile::OnDateChange(NMHDR* header, LRESULT* result) {
    *result = 0;
    auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(static_cast<int>(header->idFrom)));
    SYSTEMTIME t{};
    if (picker == nullptr || picker->GetTime(&t) != GDT_VALID) {
        return;
    }
    if (t.wYear < 2000 || t.wYear > 2037) {
        t.wYear = t.wYear < 2000 ? 2000 : 2037;
        picker->SetTime(&t);
    }
}

void CDlgRRecFile::OnSelectAll() {
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    const BOOL on = Checked(kSelectAll) ? TRUE : FALSE;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        list->SetCheck(row, on);
    }
}

void CDlgRRecFile::OnRowClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(header);
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    if (activate->iItem < 0 || activate->iItem >= list->GetItemCount()) {
        return;
    }
    const int channel = std::atoi(list->GetItemText(activate->iItem, 4).GetString());
    if (channel >= 1 && channel <= kMaxChecks) {
        CheckDlgButton(ChannelCheckId(channel - 1), BST_CHECKED);
    }
}

void CDlgRRecFile::OnRowDblClk(NMHDR* header, LRESULT* result) {
    *result = 0;
    (void)header;
    if (m_mode == kPictures) {
        OnViewPicture();
    } else {
        OnPlay();
    }
}

HBRUSH CDlgRRecFile::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    if (dc != nullptr && wnd != nullptr && wnd->GetDlgCtrlID() == kNote) {
        dc->SetTextColor(RGB(0xFF, 0, 0));
    }
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

// ---- search ----

int CDlgRRecFile::CheckedTypeIndex() const {
    for (int i = 0; i < m_typeCount; ++i) {
        if (Checked(m_types[i].radio)) {
            return i;
        }
    }
    return -1;
}

uint8_t CDlgRRecFile::TypeCode() const {
    const int i = CheckedTypeIndex();
    return i < 0 ? 0 : m_types[i].code;
}

void CDlgRRecFile::ReadSpan(SDK_TIME* from, SDK_TIME* to) const {
    auto read = [this](int dateId, int timeId, SDK_TIME* out) {
        SYSTEMTIME date{};
        SYSTEMTIME time{};
        static_cast<CDateTimeCtrl*>(GetDlgItem(dateId))->GetTime(&date);
        static_cast<CDateTimeCtrl*>(GetDlgItem(timeId))->GetTime(&time);
        *out = SDK_TIME{date.wYear, date.wMonth, date.wDay, time.wHour, time.wMinute, time.wSecond};
    };
    read(kStartDate, kStartTime, from);
    read(kEndDate, kEndTime, to);
}

void CDlgRRecFile::SetProgress(int pos) {
    static_cast<CProgressCtrl*>(GetDlgItem(kProgress))->SetPos(pos);
}

void CDlgRRecFile::Search() {
    Show(kNote, false);
    const int index = static_cast<CComboBox*>(GetDlgItem(kChannelCombo))->GetCurSel();
    if (index < 0) {
        return;
    }
    const int channel = index - 1;
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    list->DeleteAllItems();
    SDK_TIME from{};
    SDK_TIME to{};
    ReadSpan(&from, &to);
    const bool sameDay = from.year == to.year && from.month == to.month && from.day == to.day;
    const bool endDayFirst = DayBefore(to, from);
    if ((sameDay && !Before(from, to)) || endDayFirst) {
        Message(Text(365));
        return;
    }
    m_results.clear();
    EnableSearchButtons(false);
    SetProgress(0);
    Show(kProgress, true);
    m_mode =
        static_cast<CComboBox*>(GetDlgItem(kModeCombo))->GetCurSel() == 1 ? kPictures : kRecordings;
    const uint8_t type = TypeCode();
    if (m_byCommand) {
        m_typeTexts =
            m_mode == kPictures ? TypeTexts::CommandPictures : TypeTexts::CommandRecordings;
        for (int c = channel < 0 ? 0 : channel; c < (channel < 0 ? m_channels : channel + 1); ++c) {
            if (!SearchChannelByCommand(c, from, to, m_mode, type)) {
                break;
            }
        }
    } else {
        m_typeTexts = TypeTexts::FileSearch;
        const int fileType = m_mode == kPictures ? 9 : type;
        if (channel < 0) {
            for (int c = 0; c < m_channels; ++c) {
                if (SearchChannelFiles(c, &from, &to, fileType, true) == 0) {
                    break;
                }
            }
        } else {
            SearchChannelFiles(channel, &from, &to, fileType, false);
        }
    }
    FillList();
    SetProgress(100);
    ::Sleep(100);
    Show(kProgress, false);
    if (m_results.empty()) {
        SetDlgItemText(kNote, Key("sdkErrQueryRelEmpt"));
        Show(kNote, true);
    } else if (m_results.size() >= kMaxResults) {
        SetDlgItemText(kNote, Key("ResultMax200"));
        Show(kNote, true);
    }
    if (m_results.empty()) {
        m_remembered.mode = kNothingRemembered;
    } else {
        RememberQuery();
    }
    EnableSearchButtons(true);
}

bool CDlgRRecFile::SearchChannelByCommand(int channel, const SDK_TIME& from, const SDK_TIME& to,
                                          uint8_t mode, uint8_t type) {
    SearchQuery query;
    query.mode = mode;
    query.typeCode = type;
    query.channel = static_cast<uint8_t>(channel);
    query.start = from;
    query.end = to;
    std::vector<uint8_t> answer(kAnswerSize);
    while (true) {
        std::string block = BuildQueryBlock(query);
        int returned = 0;
        std::fill(answer.begin(), answer.end(), 0);
        if (Engine().GetDevConfig(m_login, kSearchCommand, -1, answer.data(),
                                  static_cast<int>(answer.size()), &returned, &block[0],
                                  static_cast<int>(block.size()), kSearchWaitMs) != 1) {
            return true;
        }
        const size_t bytes = std::min(static_cast<size_t>(std::max(returned, 0)), answer.size());
        const size_t n = bytes / kEntrySize;
        SDK_TIME lastEnd{};
        for (size_t i = 0; i < n && m_results.size() < kMaxResults; ++i) {
            auto file = std::make_unique<SDK_FILEINFO>(
                DescriptionToFileInfo(EntryText(answer.data(), bytes, i)));
            lastEnd = file->endTime;
            m_results.push_back(std::move(file));
            SetProgress(static_cast<int>(m_results.size() / 2));
        }
        if (m_results.size() >= kMaxResults) {
            return false;
        }
        if (n < kPageEntries) {
            return true;
        }
        // The next page starts at the last entry's end; a page that does not move the
        // start forward would be asked for again and again.
        if (!Before(query.start, lastEnd)) {
            ORLEX_LOG_WARNING("record search of channel " << channel
                                                          << " does not advance; channel ends");
            return true;
        }
        query.start = lastEnd;
    }
}

int CDlgRRecFile::SearchChannelFiles(int channel, SDK_TIME* from, SDK_TIME* to, int type,
                                     bool limited) {
    CCtl& engine = Engine();
    int find = 0;
    if (engine.FindFileV2(m_login, channel, type, from, to, &find) != 1) {
        Message(Text(263) + Text(290));
        return 0;
    }
    m_fileSearchOpen = true;
    bool end = false;
    while (!limited || m_results.size() < kMaxResults) {
        SDK_FILEINFO file{};
        end = false;
        if (engine.FindNextFileV2(m_login, &file, &end) != 1 || end) {
            break;
        }
        m_results.push_back(std::make_unique<SDK_FILEINFO>(file));
        if (limited) {
            SetProgress(static_cast<int>(m_results.size() / 2));
        }
    }
    engine.FindCloseV2(m_login);
    m_fileSearchOpen = false;
    return limited && m_results.size() >= kMaxResults ? 0 : 1;
}

void CDlgRRecFile::FillList() {
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    for (size_t i = 0; i < m_results.size(); ++i) {
        const SDK_FILEINFO& f = *m_results[i];
        const int row = static_cast<int>(i);
        CString text;
        text.Format("%d", row + 1);
        list->InsertItem(row, text);
        list->SetItemText(row, 1, ListTimeText(f.startTime).c_str());
        list->SetItemText(row, 2, ListTimeText(f.endTime).c_str());
        text.Format("%d", static_cast<int>(f.frameNum));
        list->SetItemText(row, 3, text);
        text.Format("%d", static_cast<int>(f.channel) + 1);
        list->SetItemText(row, 4, text);
        const CString type = m_typeTexts == TypeTexts::FileSearch
                                 ? Text(TypeTextId(f.startCluster))
                                 : Key(TypeTextKey(m_typeTexts, f.startCluster));
        list->SetItemText(row, 5, type);
        list->SetItemData(row, reinterpret_cast<DWORD_PTR>(m_results[i].get()));
    }
}

void CDlgRRecFile::RememberQuery() {
    m_remembered.mode = static_cast<CComboBox*>(GetDlgItem(kModeCombo))->GetCurSel();
    m_remembered.type = std::max(CheckedTypeIndex(), 0);
    static_cast<CDateTimeCtrl*>(GetDlgItem(kStartDate))->GetTime(&m_remembered.startDate);
    static_cast<CDateTimeCtrl*>(GetDlgItem(kStartTime))->GetTime(&m_remembered.startTime);
    static_cast<CDateTimeCtrl*>(GetDlgItem(kEndDate))->GetTime(&m_remembered.endDate);
    static_cast<CDateTimeCtrl*>(GetDlgItem(kEndTime))->GetTime(&m_remembered.endTime);
    m_remembered.channelIndex = static_cast<CComboBox*>(GetDlgItem(kChannelCombo))->GetCurSel();
    m_remembered.checks = 0;
    for (int n = 0; n < kMaxChecks; ++n) {
        if (Checked(ChannelCheckId(n))) {
            m_remembered.checks |= 1U << n;
        }
    }
}

SDK_FILEINFO* CDlgRRecFile::RowResult(int row) const {
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    if (row < 0 || row >= list->GetItemCount()) {
        return nullptr;
    }
    return reinterpret_cast<SDK_FILEINFO*>(list->GetItemData(row));
}

// ---- play ----

void CDlgRRecFile::OnPlay() {
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    const int row = list->GetNextItem(-1, LVNI_SELECTED);
    SDK_FILEINFO* file = RowResult(row);
    if (file == nullptr) {
        Message(Text(910));
        return;
    }
    if (m_mode == kPictures) {
        Message(Text(344));
        return;
    }
    SDK_TIME from = file->startTime;
    SDK_TIME to = file->endTime;
    const int size = static_cast<int>(file->frameNum);
    const int typeCode = PlayTypeCode(file->startCluster, m_ability62[5] != 0);
    void* extra = reinterpret_cast<void*>(static_cast<intptr_t>(typeCode));
    std::vector<int> channels;
    for (int n = 0; n < std::min(m_channels, kMaxChecks); ++n) {
        if (Checked(ChannelCheckId(n))) {
            channels.push_back(n);
        }
    }
    CCtl& engine = Engine();
    int play = 0;
    if (channels.size() > 1) {
        if (MessageBox(Text(317), "", MB_OKCANCEL) != IDOK) {
            return;
        }
        for (int pane = 0; pane < kPanes; ++pane) {
            engine.StopPaneOfLogin(m_login, pane);
        }
        ShowWindow(SW_HIDE);
        ::Sleep(300);
        const int panes = static_cast<int>(std::min<size_t>(channels.size(), kPanes));
        for (int k = 0; k < panes; ++k) {
            engine.RemotePlayByTime(k, m_login, channels[static_cast<size_t>(k)], &from, &to, size,
                                    0, m_control, &play, extra);
            engine.PauseRemotePlay(k, 1);
        }
        for (int k = 0; k < panes; ++k) {
            engine.PauseRemotePlay(k, 0);
        }
        ::Sleep(300);
        OnOK();
        engine.RepaintPaneArea();
        return;
    }
    if (channels.empty()) {
        return;
    }
    const long view = m_control->m_iViewWnd - 1;
    const int pane = view >= 0 && view < kPanes ? static_cast<int>(view) : 0;
    engine.RemotePlayByTime(pane, m_login, channels[0], &from, &to, size, 0, m_control, &play,
                            extra);
    OnOK();
}

// ---- local files ----

void CDlgRRecFile::OnOpenLocalRecord() {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY,
                       "DAV Files (*.dav)|*.dav|264 Files (*.264)|*.264|All Files (*.*)|*.*||",
                       this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    const CString path = dialog.GetPathName();
    const long view = m_control->m_iViewWnd - 1;
    if (path.GetLength() < 5 || view < 0 || view >= kPanes) {
        return;
    }
    // A path longer than the player takes is refused, not cut to another file's name.
    std::string ansi;
    if (!CStringToStdAnsi(path, ansi) || ansi.size() > 259) {
        Message(Text(343));
        return;
    }
    if (Engine().LocalPlayFile(static_cast<int>(view), ansi.c_str()) == 1) {
        OnOK();
    } else {
        Message(Text(343));
    }
}

void CDlgRRecFile::OnOpenLocalPicture() {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY,
                       "BMP Files (*.bmp)|*.bmp|JPG Files (*.jpg)|*.jpg|All Files (*.*)|*.*||",
                       this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    const CString path = dialog.GetPathName();
    if (path.GetLength() <= 4) {
        return;
    }
    // Shown in the control's own viewer, never handed to another program.
    if (ShowPictureFile(path.str())) {
        OnOK();
    }
}

bool CDlgRRecFile::ShowPictureFile(const std::string& path) {
    CBitmap probe;
    if (!probe.LoadFromFile(path)) {
        ORLEX_LOG_INFO("not a picture: " << path);
        return false;
    }
    if (!m_showPicture) {
        ORLEX_LOG_WARNING("no picture viewer for " << path);
        return false;
    }
    return m_showPicture(path);
}

// ---- closing ----

void CDlgRRecFile::OnOK() {
    OnCancel();
}

void CDlgRRecFile::OnCancel() {
    if (m_download != 0 && MessageBox(Text(367), "", MB_YESNO) != IDYES) {
        return;
    }
    DestroyWindow();
}

void CDlgRRecFile::OnDestroy() {
    KillTimer(kPollTimer);
    if (m_download != 0) {
        Engine().StopDownloadV2(m_download);
        m_download = 0;
    }
    if (m_fileSearchOpen) {
        Engine().FindCloseV2(m_login);
        m_fileSearchOpen = false;
    }
    m_results.clear();
    m_queue.clear();
    CDialog::OnDestroy();
}

void CDlgRRecFile::PostNcDestroy() {
    // The control keeps the object (and its remembered query) for its lifetime.
}
