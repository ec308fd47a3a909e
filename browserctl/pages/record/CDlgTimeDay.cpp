#include "browserctl/pages/record/CDlgTimeDay.h"

#include <ctime>

#include "browserctl/pages/engine/DescriptionUi.h"

using namespace schedule;

namespace {

// Only the time part of a picker is used; the date is fixed.
constexpr WORD kPickerYear = 2000;
constexpr WORD kPickerMonth = 1;
constexpr WORD kPickerDay = 1;
constexpr int kBadSectionText = 365;  // errMsgTmsShdSTme
constexpr int kSectionText = 123;     // strShijianduan
constexpr int kFirstWeekdayText = 104;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgTimeDay, CDialog)
ON_BN_CLICKED(CDlgTimeDay::kDefaultTimeId, &CDlgTimeDay::OnDefaultTime)
ON_BN_CLICKED(CDlgTimeDay::kCurrentTimeId, &CDlgTimeDay::OnCurrentTime)
ON_BN_CLICKED(CDlgTimeDay::kWholeWeekId, &CDlgTimeDay::OnWholeWeek)
ON_NOTIFY_RANGE(NM_SETFOCUS, 431, 489, &CDlgTimeDay::OnPickerFocus)
END_MESSAGE_MAP()

CDlgTimeDay::CDlgTimeDay(CWnd* parent) : CDialog(IDD, parent) {}

CDlgTimeDay::~CDlgTimeDay() = default;

void CDlgTimeDay::SetTexts() {
    auto text = [this](int id) { return pages::PageText(m_control, id, nullptr); };
    SetWindowText(text(kSectionText));
    for (int r = 0; r < kSectionsPerDay; ++r) {
        CString label;
        label.Format("%s%d", text(kSectionText).GetString(), r + 1);
        SetDlgItemText(kLabelIds[r], label);
    }
    SetDlgItemText(439, text(142));  // strDingshi
    SetDlgItemText(440, text(143));  // strDongjian
    SetDlgItemText(441, text(144));  // strBaojing
    SetDlgItemText(448, text(140));  // strLuXiang
    SetDlgItemText(445, text(142));
    SetDlgItemText(446, text(143));
    SetDlgItemText(447, text(144));
    SetDlgItemText(450, text(141));
    SetDlgItemText(kDefaultTimeId, text(1025));
    SetDlgItemText(kCurrentTimeId, text(1026));
    SetDlgItemText(436, text(537));  // tdCp2OWeek
    for (int w = 0; w < kDays; ++w) {
        SetDlgItemText(kWeekdayIds[w], text(kFirstWeekdayText + w));
    }
    SetDlgItemText(kWholeWeekId, text(103));
    SetDlgItemText(IDOK, text(100));
    SetDlgItemText(IDCANCEL, text(101));
}

void CDlgTimeDay::ShowBadSection() {
    MessageBox(pages::PageText(m_control, kBadSectionText, nullptr), "");
}

uint32_t CDlgTimeDay::FlagsOnOk(uint32_t flags, bool timer, bool motion, bool alarm) const {
    flags &= ~(kMotionBit | kAlarmBit | kTimerBit);
    return flags | (motion ? kMotionBit : 0) | (alarm ? kAlarmBit : 0) | (timer ? kTimerBit : 0);
}

void CDlgTimeDay::SetPicker(int id, int hour, int minute, int second) {
    if (hour == 24) {  // the end of the day is shown as its last second
        hour = 23;
        minute = 59;
        second = 59;
    }
    SYSTEMTIME t{};
    t.wYear = kPickerYear;
    t.wMonth = kPickerMonth;
    t.wDay = kPickerDay;
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(id))) {
        if (!picker->SetTime(&t)) {
            // A time the device sent out of range shows as midnight.
            SYSTEMTIME midnight{kPickerYear, kPickerMonth, 0, kPickerDay, 0, 0, 0, 0};
            picker->SetTime(&midnight);
        }
    }
}

int CDlgTimeDay::PickerSeconds(int id, SYSTEMTIME* time) const {
    SYSTEMTIME t{};
    if (auto* picker = static_cast<const CDateTimeCtrl*>(GetDlgItem(id))) {
        picker->GetTime(&t);
    }
    if (time) {
        *time = t;
    }
    return t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
}

BOOL CDlgTimeDay::OnInitDialog() {
    CDialog::OnInitDialog();
    SetTexts();
    for (int r = 0; r < kSectionsPerDay; ++r) {
        const SDK_TIMESECTION& s = m_sections[r];
        SetPicker(kStartIds[r], s.startHour, s.startMinute, s.startSecond);
        SetPicker(kEndIds[r], s.endHour, s.endMinute, s.endSecond);
        CheckDlgButton(kTimerIds[r], (s.flags & kTimerBit) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kMotionIds[r], (s.flags & kMotionBit) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kAlarmIds[r], (s.flags & kAlarmBit) ? BST_CHECKED : BST_UNCHECKED);
    }
    for (int w = 0; w < kDays; ++w) {
        const bool own = w == m_dayIndex;
        m_copyFlags[w] = own ? 1 : 0;
        CheckDlgButton(kWeekdayIds[w], own ? BST_CHECKED : BST_UNCHECKED);
        if (CWnd* box = GetDlgItem(kWeekdayIds[w])) {
            box->EnableWindow(own ? FALSE : TRUE);
        }
    }
    if (m_mode == kModeEnableOnly) {
        for (int r = 0; r < kSectionsPerDay; ++r) {
            for (int id : {kTimerIds[r], kAlarmIds[r]}) {
                if (CWnd* c = GetDlgItem(id)) {
                    c->ShowWindow(SW_HIDE);
                }
            }
        }
        for (int id : {448, 439, 440, 441}) {
            if (CWnd* c = GetDlgItem(id)) {
                c->ShowWindow(SW_HIDE);
            }
        }
    }
    return TRUE;
}

void CDlgTimeDay::OnPickerFocus(UINT id, NMHDR*, LRESULT* result) {
    for (int r = 0; r < kSectionsPerDay; ++r) {
        if (static_cast<int>(id) == kStartIds[r]) {
            m_focusedPicker = (r + 1) * 10 + 1;
        } else if (static_cast<int>(id) == kEndIds[r]) {
            m_focusedPicker = (r + 1) * 10 + 2;
        }
    }
    *result = 0;
}

int CDlgTimeDay::FocusedPickerId() const {
    const int row = m_focusedPicker / 10 - 1;
    const int which = m_focusedPicker % 10;
    if (row < 0 || row >= kSectionsPerDay || (which != 1 && which != 2)) {
        return 0;
    }
    return which == 1 ? kStartIds[row] : kEndIds[row];
}

void CDlgTimeDay::OnDefaultTime() {
    const int id = FocusedPickerId();
    if (id == 0) {
        return;
    }
    if (m_focusedPicker % 10 == 1) {
        SetPicker(id, 0, 0, 0);
    } else {
        SetPicker(id, 23, 59, 59);
    }
}

void CDlgTimeDay::OnCurrentTime() {
    const int id = FocusedPickerId();
    if (id == 0) {
        return;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    SetPicker(id, local.tm_hour, local.tm_min, local.tm_sec);
}

void CDlgTimeDay::OnWholeWeek() {
    bool anyClear = false;
    for (int id : kWeekdayIds) {
        anyClear = anyClear || IsDlgButtonChecked(id) != BST_CHECKED;
    }
    for (int w = 0; w < kDays; ++w) {
        const bool on = anyClear || w == m_dayIndex;
        m_copyFlags[w] = on ? 1 : 0;
        CheckDlgButton(kWeekdayIds[w], on ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CDlgTimeDay::OnOK() {
    for (int r = 0; r < kSectionsPerDay; ++r) {
        if (PickerSeconds(kEndIds[r], nullptr) < PickerSeconds(kStartIds[r], nullptr)) {
            ShowBadSection();
            return;
        }
    }
    for (int r = 0; r < kSectionsPerDay; ++r) {
        SYSTEMTIME start{};
        SYSTEMTIME end{};
        const int s = PickerSeconds(kStartIds[r], &start);
        const int e = PickerSeconds(kEndIds[r], &end);
        SDK_TIMESECTION& sec = m_sections[r];
        if (s >= e || e > kDaySeconds) {
            sec.startHour = sec.startMinute = sec.startSecond = 0;
            sec.endHour = sec.endMinute = sec.endSecond = 0;
        } else {
            sec.startHour = start.wHour;
            sec.startMinute = start.wMinute;
            sec.startSecond = start.wSecond;
            sec.endHour = end.wHour;
            sec.endMinute = end.wMinute;
            sec.endSecond = end.wSecond;
        }
        sec.flags = FlagsOnOk(sec.flags, IsDlgButtonChecked(kTimerIds[r]) == BST_CHECKED,
                              IsDlgButtonChecked(kMotionIds[r]) == BST_CHECKED,
                              IsDlgButtonChecked(kAlarmIds[r]) == BST_CHECKED);
    }
    for (int w = 0; w < kDays; ++w) {
        m_copyFlags[w] =
            (w == m_dayIndex || IsDlgButtonChecked(kWeekdayIds[w]) == BST_CHECKED) ? 1 : 0;
    }
    EndDialog(IDOK);
}
