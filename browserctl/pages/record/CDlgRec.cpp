#include "browserctl/pages/record/CDlgRec.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/DescriptionUi.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgChanSel.h"
#include "browserctl/pages/record/CDlgTimeDay.h"

using namespace schedule;

namespace {

constexpr uint32_t kRecordCommand = 5;
constexpr uint32_t kModesCommand = 101;
constexpr uint32_t kStreamsCommand = 706;
constexpr uint32_t kDiskCommand = 80;
constexpr int kDiskBytes = 2376;
constexpr size_t kWeekOffset = 4;
constexpr size_t kPreRecordAt = 1180;
constexpr size_t kRedundancyAt = 1181;
constexpr size_t kFileLengthAt = 1182;
constexpr COLORREF kColours[3] = {0x578B2E, 0x20A5DA, 0x2222B2};  // timer, motion, alarm
constexpr int kLegendIds[3] = {415, 416, 417};
constexpr UINT WM_REC_START = WM_USER + 18;

int ValueOf(const CString& text) {
    return std::atoi(text.GetString());
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgRec, CFixedCfgPage)
ON_BN_CLICKED(308, &CDlgRec::OnSet308)
ON_CONTROL_RANGE(BN_CLICKED, 421, 426, &CDlgRec::OnSet)
ON_BN_CLICKED(CDlgRec::kSave, &CDlgRec::OnSaveButton)
ON_BN_CLICKED(CDlgRec::kRefresh, &CDlgRec::OnRefreshButton)
ON_BN_CLICKED(CDlgRec::kCopy, &CDlgRec::Copy)
ON_CBN_SELCHANGE(CDlgRec::kChannelList, &CDlgRec::OnRefreshButton)
ON_EN_CHANGE(CDlgRec::kFileLength, &CDlgRec::OnFileLengthChange)
ON_EN_CHANGE(CDlgRec::kPreRecord, &CDlgRec::OnPreRecordChange)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_REC_START, &CDlgRec::OnStartFocus)
END_MESSAGE_MAP()

CDlgRec::CDlgRec() : CFixedCfgPage(nullptr) {
    m_nIDTemplate = IDD;
    for (int i = 0; i < 3; ++i) {
        m_legend[i].CreateSolidBrush(kColours[i]);
    }
}

CDlgRec::~CDlgRec() = default;

BOOL CDlgRec::OnInitDialog() {
    CFixedCfgPage::OnInitDialog();
    IPageControl* control = Control();
    const int login = Login();
    const int local = m_channels;
    if (CWnd* copy = GetDlgItem(kCopy)) {
        copy->ShowWindow(local < 2 ? SW_HIDE : SW_SHOW);
    }
    auto text = [control](int id) { return pages::PageText(control, id, nullptr); };
    SetWindowText(text(533));
    SetDlgItemText(303, text(384));
    SetDlgItemText(353, text(128));
    SetDlgItemText(kMainStream, pages::PageText(control, 0, "pageMainStream"));
    SetDlgItemText(kSubStream, pages::PageText(control, 0, "pageSecondStream"));
    SetDlgItemText(713, text(301));
    SetDlgItemText(427, text(126));
    SetDlgItemText(714, text(300));
    SetDlgItemText(412, text(127));
    SetDlgItemText(kRedundancy, text(535));
    SetDlgItemText(414, text(302));
    SetDlgItemText(418, text(142));
    SetDlgItemText(419, text(143));
    SetDlgItemText(420, text(144));
    for (int id : kSetIds) {
        SetDlgItemText(id, text(139));
    }
    SetDlgItemText(kCopy, text(138));
    SetDlgItemText(kSave, text(409));
    SetDlgItemText(kRefresh, text(410));

    m_preMax = 30;
    m_use101 = false;
    m_streams = false;
    std::memset(m_ability62, 0, sizeof(m_ability62));
    int returned = 0;
    if (control &&
        control->QueryDevAbility(login, 62, m_ability62, sizeof(m_ability62), &returned) == 1) {
        m_use101 = (m_ability62[0] & 0x01) != 0;
        const uint16_t maximum = ORLEX::Bytes::loadLE16(m_ability62 + 6);
        if ((m_ability62[0] & 0x02) && maximum != 0) {
            // The field on the device is one byte.
            m_preMax = std::min<int>(maximum, 255);
        }
        m_streams = m_ability62[5] != 0;
    }
    for (int id : {kMainStream, kSubStream}) {
        if (CWnd* c = GetDlgItem(id)) {
            c->ShowWindow(m_streams ? SW_SHOW : SW_HIDE);
        }
    }
    uint8_t ability41[24] = {};
    m_remote = 0;
    if (control &&
        control->QueryDevAbility(login, 41, ability41, sizeof(ability41), &returned) == 1 &&
        (ability41[8] == 0 || ability41[8] == 1)) {
        m_remote = ORLEX::Bytes::loadLE16(ability41);
    }
    m_channelCount = std::min(local + m_remote, kMaxChannels);

    CRect group;
    if (CWnd* box = GetDlgItem(414)) {
        box->GetWindowRect(&group);
        ScreenToClient(&group);
    }
    RECT chart{group.left + 60, group.top + 45, group.right - 70, group.bottom - 5};
    m_bar.Create(control, chart, 0, 3, kColours);

    if (auto* list = static_cast<CComboBox*>(GetDlgItem(kChannelList))) {
        list->ResetContent();
        for (int c = 0; c < m_channelCount; ++c) {
            CString entry;
            entry.Format("%s %02d", text(128).GetString(), c + 1);
            list->AddString(entry);
        }
        list->SetCurSel(0);
    }

    std::vector<uint8_t> disks(kDiskBytes, 0);
    bool manyDisks = control &&
                     control->AdapterGetDevConfig(login, kDiskCommand, -1, disks.data(), kDiskBytes,
                                                  &returned, kReadWaitMs) == 1 &&
                     ORLEX::Bytes::loadLE32(disks.data() + 4) > 1;
    if (CWnd* c = GetDlgItem(kRedundancy)) {
        c->ShowWindow(manyDisks ? SW_SHOW : SW_HIDE);
    }
    Refresh();
    return TRUE;
}

int CDlgRec::SelectedChannel() const {
    int c = Selection(kChannelList);
    return c >= 0 && c < m_channelCount ? c : -1;
}

void CDlgRec::SetSaveCopyEnabled(bool enabled) {
    for (int id : {kSave, kCopy}) {
        if (CWnd* c = GetDlgItem(id)) {
            c->EnableWindow(enabled ? TRUE : FALSE);
        }
    }
}

int CDlgRec::ReadAll(uint8_t* buffer) {
    IPageControl* control = Control();
    int returned = 0;
    return control ? control->GetDevConfig(Login(), kRecordCommand, -1, buffer,
                                           m_channelCount * kChannelBytes, &returned, nullptr, 0,
                                           kReadWaitMs)
                   : -1;
}

int CDlgRec::ReadModes() {
    IPageControl* control = Control();
    if (!control) {
        return -1;
    }
    int returned = 0;
    if (m_use101) {
        std::memset(m_rec101, 0, sizeof(m_rec101));
        if (control->AdapterGetDevConfig(Login(), kModesCommand, -1, m_rec101, kModeBytes,
                                         &returned, kReadWaitMs) != 1) {
            return -1;
        }
        std::memset(m_modes, 0, sizeof(m_modes));
        const uint32_t count =
            std::min<uint32_t>(ORLEX::Bytes::loadLE32(m_rec101 + 4), kMaxChannels);
        std::memcpy(m_modes, m_rec101 + 8, count);
        return 1;
    }
    const int local = std::min<int>(m_channels, kMaxChannels);
    if (control->QueryRecordState(Login(), m_modes, local, &returned) != 1 || returned != local) {
        return -1;
    }
    return 1;
}

int CDlgRec::Refresh() {
    const int c = SelectedChannel();
    if (c < 0) {
        return 0;
    }
    ReportProgress(1, 0);
    if (ReadAll(m_records.data()) != 1 || ReadModes() != 1) {
        ReportProgress(3, 0);
        SetSaveCopyEnabled(false);
        return 0;
    }
    ReportProgress(2, 50);
    SetSaveCopyEnabled(true);
    ShowChannel(c);
    if (m_streams) {
        std::memset(m_rec706, 0, sizeof(m_rec706));
        int returned = 0;
        Control()->AdapterGetDevConfig(Login(), kStreamsCommand, -1, m_rec706, kStreamBytes,
                                       &returned, kReadWaitMs);  // not checked
        CheckDlgButton(kMainStream,
                       (ORLEX::Bytes::loadLE32(m_rec706) >> c) & 1 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kSubStream, (ORLEX::Bytes::loadLE32(m_rec706 + 4) >> c) & 1 ? BST_CHECKED
                                                                                   : BST_UNCHECKED);
    }
    ReportProgress(2, 100);
    ReportProgress(3, 0);
    Invalidate();
    return 1;
}

void CDlgRec::ShowChannel(int c) {
    const uint8_t* r = Channel(c);
    CString value;
    value.Format("%d", r[kPreRecordAt]);
    SetDlgItemText(kPreRecord, value);
    CheckDlgButton(kRedundancy, r[kRedundancyAt] != 0 ? BST_CHECKED : BST_UNCHECKED);
    value.Format("%d", r[kFileLengthAt]);
    SetDlgItemText(kFileLength, value);
    BuildTable(c);
    for (int id : kSetIds) {
        if (CWnd* b = GetDlgItem(id)) {
            b->EnableWindow(m_modes[c] == 2 ? TRUE : FALSE);
        }
    }
}

void CDlgRec::BuildTable(int c) {
    Week week;
    DecodeWeek(Channel(c), kChannelBytes, kWeekOffset, week);
    m_bar.ClearSegments();
    const uint32_t bits[3] = {kTimerBit, kMotionBit, kAlarmBit};
    for (int d = 0; d < kDays; ++d) {
        for (int s = 0; s < kSectionsPerDay; ++s) {
            for (int t = 0; t < 3; ++t) {
                if (week[d][s].flags & bits[t]) {
                    m_bar.Segment(d, s, 0, t) = PainterInterval(week[d][s]);
                }
            }
        }
    }
}

void CDlgRec::OnSet308() {
    EditDay(0);
}

void CDlgRec::OnSet(UINT id) {
    EditDay(static_cast<int>(id) - 420);
}

void CDlgRec::EditDay(int day) {
    const int c = SelectedChannel();
    if (c < 0 || day < 0 || day >= kDays) {
        return;
    }
    Week week;
    DecodeWeek(Channel(c), kChannelBytes, kWeekOffset, week);
    CDlgTimeDay dlg(this);
    dlg.m_control = Control();
    dlg.m_mode = CDlgTimeDay::kModeFull;
    dlg.m_dayIndex = day;
    std::copy(std::begin(week[day]), std::end(week[day]), std::begin(dlg.m_sections));
    if (dlg.DoModal() != IDOK) {
        return;
    }
    for (int j = 0; j < kDays; ++j) {
        if (j == day || dlg.m_copyFlags[j] == 1) {
            CopyDay(dlg.m_sections, week, j);
        }
    }
    EncodeWeek(week, Channel(c), kChannelBytes, kWeekOffset);
    BuildTable(c);
    Invalidate();
}

void CDlgRec::Normalise(int edit, int minimum, int maximum, bool clampLowToMinimum) {
    if (m_normalising) {
        return;
    }
    const CString text = ControlText(edit);
    const std::string s = text.GetString();
    const int v = ValueOf(text);
    CString out;
    bool rewrite = false;
    if (v < minimum || (clampLowToMinimum && v <= 0)) {
        out.Format("%d", minimum);
        rewrite = true;
    } else if (v > maximum) {
        out.Format("%d", maximum);
        rewrite = true;
    } else if ((s.size() > 1 && s[0] == '0') ||
               (!s.empty() && !std::isdigit(static_cast<unsigned char>(s.back())))) {
        out.Format("%d", v);
        rewrite = true;
    }
    if (rewrite && out.str() != s) {
        m_normalising = true;
        SetDlgItemText(edit, out);
        const auto end = static_cast<LPARAM>(out.str().size());
        SendDlgItemMessage(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
        m_normalising = false;
    }
}

void CDlgRec::OnFileLengthChange() {
    Normalise(kFileLength, 1, 120, true);
}

void CDlgRec::OnPreRecordChange() {
    Normalise(kPreRecord, 0, m_preMax, false);
}

int CDlgRec::WriteStreams() {
    return Control()->SetDevConfig(Login(), kStreamsCommand, -1, m_rec706, kStreamBytes);
}

int CDlgRec::Save() {
    const int c = SelectedChannel();
    IPageControl* control = Control();
    if (c < 0 || !control) {
        return 0;
    }
    ReportProgress(1, 0);
    std::vector<uint8_t> fresh(static_cast<size_t>(m_channelCount) * kChannelBytes, 0);
    if (ReadAll(fresh.data()) != 1) {
        ReportProgress(3, -1);
        return 0;
    }
    ReportProgress(2, 25);
    uint8_t* r = Channel(c);
    int pre = ValueOf(ControlText(kPreRecord));
    if (pre < 0 || pre > m_preMax) {
        pre = 0;
        SetDlgItemText(kPreRecord, "0");
    }
    r[kPreRecordAt] = static_cast<uint8_t>(pre);
    r[kRedundancyAt] = IsDlgButtonChecked(kRedundancy) == BST_CHECKED ? 1 : 0;
    int length = ValueOf(ControlText(kFileLength));
    if (length <= 0 || length > 120) {
        length = std::clamp(length, 1, 120);
        CString text;
        text.Format("%d", length);
        SetDlgItemText(kFileLength, text);
    }
    r[kFileLengthAt] = static_cast<uint8_t>(length);
    int streams = 1;
    if (m_streams) {
        for (int word : {0, 1}) {
            const int id = word == 0 ? kMainStream : kSubStream;
            uint32_t bitsWord = ORLEX::Bytes::loadLE32(m_rec706 + word * 4);
            bitsWord = IsDlgButtonChecked(id) == BST_CHECKED ? (bitsWord | (1u << c))
                                                             : (bitsWord & ~(1u << c));
            ORLEX::Bytes::storeLE32(m_rec706 + word * 4, bitsWord);
        }
        streams = WriteStreams();
    }
    ReportProgress(2, 50);
    std::memcpy(fresh.data() + static_cast<size_t>(c) * kChannelBytes, r, kChannelBytes);
    const int result = control->SetDevConfig(Login(), kRecordCommand, -1, fresh.data(),
                                             static_cast<int>(fresh.size()));
    ReportProgress(2, 100);
    // The stream write used to go unchecked: either failure is reported.
    const bool ok = result == 1 && streams == 1;
    ReportProgress(3, ok ? 1 : -1);
    Refresh();
    return ok ? 1 : 0;
}

void CDlgRec::Copy() {
    const int c = SelectedChannel();
    IPageControl* control = Control();
    if (c < 0 || !control) {
        return;
    }
    CDlgChanSel sel(this);
    sel.m_ownChannel = c;
    sel.m_channelCount = m_channels;
    sel.m_control = control;
    sel.m_mode = 2;
    sel.m_total = m_channelCount;
    if (sel.DoModal() != IDOK) {
        return;
    }
    for (int n = 0; n < m_channelCount; ++n) {
        if (n != c && sel.m_checked[n]) {
            std::memcpy(Channel(n), Channel(c), kChannelBytes);
        }
    }
    int streams = 1;
    if (m_streams) {
        for (int word : {0, 1}) {
            uint32_t bitsWord = ORLEX::Bytes::loadLE32(m_rec706 + word * 4);
            const bool on = (bitsWord >> c) & 1;
            for (int n = 0; n < m_channelCount; ++n) {
                if (n != c && sel.m_checked[n]) {
                    bitsWord = on ? (bitsWord | (1u << n)) : (bitsWord & ~(1u << n));
                }
            }
            ORLEX::Bytes::storeLE32(m_rec706 + word * 4, bitsWord);
        }
        streams = WriteStreams();
    }
    ReportProgress(1, 0);
    ReportProgress(2, 50);
    const int result = control->SetDevConfig(Login(), kRecordCommand, -1, m_records.data(),
                                             m_channelCount * kChannelBytes);
    ReportProgress(2, 100);
    ReportProgress(3, result == 1 && streams == 1 ? 1 : -1);
    Refresh();
}

void CDlgRec::OnSaveButton() {
    Save();
}

void CDlgRec::OnRefreshButton() {
    Refresh();
}

void CDlgRec::OnPaint() {
    CPaintDC dc(this);
    m_bar.Draw(&dc);
}

HBRUSH CDlgRec::OnCtlColor(CDC*, CWnd* wnd, UINT) {
    for (int i = 0; i < 3; ++i) {
        if (wnd && wnd->GetDlgCtrlID() == kLegendIds[i]) {
            return static_cast<HBRUSH>(m_legend[i].GetSafeHandle());
        }
    }
    return nullptr;
}

LRESULT CDlgRec::OnStartFocus(WPARAM, LPARAM) {
    if (CWnd* list = GetDlgItem(kChannelList)) {
        list->SetFocus();
    }
    return 0;
}

PAGES_REGISTER_PAGE(pages::HandWrittenFixedEntry<CDlgRec>(
    CDlgRec::kPageId, "CDlgRec", CDlgRec::IDD, WM_REC_START,
    pages::kHandLogin | pages::kHandControl | pages::kHandOwner | pages::kHandInfo));
