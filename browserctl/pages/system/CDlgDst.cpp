#include "browserctl/pages/system/CDlgDst.h"

#include <utility>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/CfgControls.h"
#include "browserctl/pages/engine/DescriptionUi.h"
#include "browserctl/pages/system/PickerTime.h"
#include "browserctl/pages/system/SysPageControls.h"
#include "browserctl/pages/system/SystemRecord.h"
#include "browserctl/pages/engine/PageItems.h"

namespace {

using namespace pages;

// Word indexes of the block.
enum Word : int {
    kStartYear,
    kStartMonth,
    kStartWeek,
    kStartDay,
    kStartHour,
    kStartMinute,
    kEndYear,
    kEndMonth,
    kEndWeek,
    kEndDay,
    kEndHour,
    kEndMinute,
    kOnOff,
};

constexpr int kWeekRadio = 869, kDateRadio = 870;
constexpr int kStartMonthList = 872, kEndMonthList = 873, kStartWeekList = 874, kEndWeekList = 875,
              kStartDayList = 876, kEndDayList = 877, kStartDate = 883, kEndDate = 884,
              kStartHourList = 878, kEndHourList = 885, kStartMinuteList = 886,
              kEndMinuteList = 887, kStartColon = 888, kEndColon = 889;

constexpr TextSpec kTexts[] = {
    TextId(kCaption, 475), TextId(kWeekRadio, 121), TextId(kDateRadio, 118), TextId(871, 248),
    TextId(624, 262),      TextId(IDOK, 100),       TextId(IDCANCEL, 101),
};

constexpr ComboItem kMonths[] = {
    ItemId(847, 1), ItemId(848, 2),  ItemId(849, 3),  ItemId(850, 4),
    ItemId(851, 5), ItemId(852, 6),  ItemId(853, 7),  ItemId(854, 8),
    ItemId(855, 9), ItemId(856, 10), ItemId(857, 11), ItemId(858, 12),
};
// The fifth entry is the last week of the month.
constexpr ComboItem kWeeks[] = {ItemId(842, 1), ItemId(843, 2), ItemId(844, 3), ItemId(845, 4),
                                ItemId(846, -1)};
constexpr ComboItem kWeekdays[] = {ItemId(111, 0), ItemId(112, 1), ItemId(113, 2), ItemId(114, 3),
                                   ItemId(115, 4), ItemId(116, 5), ItemId(117, 6)};

constexpr ComboFill kCombos[] = {
    ComboItems(kStartMonthList, kMonths),        ComboItems(kEndMonthList, kMonths),
    ComboItems(kStartWeekList, kWeeks),          ComboItems(kEndWeekList, kWeeks),
    ComboItems(kStartDayList, kWeekdays),        ComboItems(kEndDayList, kWeekdays),
    ComboNumbers(kStartHourList, "%d", 0, 23),   ComboNumbers(kEndHourList, "%d", 0, 23),
    ComboNumbers(kStartMinuteList, "%d", 0, 59), ComboNumbers(kEndMinuteList, "%d", 0, 59),
};

// The week-mode lists and the word each one edits.
struct ListWord {
    int list;
    int word;
};
constexpr ListWord kWeekLists[] = {
    {kStartMonthList, kStartMonth}, {kEndMonthList, kEndMonth}, {kStartWeekList, kStartWeek},
    {kEndWeekList, kEndWeek},       {kStartDayList, kStartDay}, {kEndDayList, kEndDay},
};
constexpr ListWord kTimeLists[] = {
    {kStartHourList, kStartHour},
    {kEndHourList, kEndHour},
    {kStartMinuteList, kStartMinute},
    {kEndMinuteList, kEndMinute},
};


}  // namespace

CDlgDst::CDlgDst(IPageControl* control, CString orderError, CString intervalError, CWnd* parent)
    : CDialog(IDD, parent),
      m_control(control),
      m_orderError(std::move(orderError)),
      m_intervalError(std::move(intervalError)) {}

void CDlgDst::SetBlock(const uint8_t* block52) {
    for (int i = 0; i < kWords; ++i) {
        m_block[i] = static_cast<int32_t>(ORLEX::Bytes::loadLE32(block52 + 4 * i));
    }
}

void CDlgDst::GetBlock(uint8_t* block52) const {
    for (int i = 0; i < kWords; ++i) {
        ORLEX::Bytes::storeLE32(block52 + 4 * i, static_cast<uint32_t>(m_block[i]));
    }
}

bool CDlgDst::WeekMode() const {
    return IsDlgButtonChecked(kWeekRadio) == BST_CHECKED;
}

BOOL CDlgDst::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyTexts(*this, m_control, kTexts);
    FillCombos(*this, m_control, kCombos);
    for (const ComboFill& c : kCombos) {
        if (CWnd* list = GetDlgItem(c.control)) {
            list->SendMessage(CB_SETCURSEL, 0);
        }
    }
    // The date pickers sit over the month lists; both start at today.
    const SYSTEMTIME today = syspages::LocalNow();
    const int pickers[2][2] = {{kStartDate, kStartMonthList}, {kEndDate, kEndMonthList}};
    for (const auto& p : pickers) {
        if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(p[0]))) {
            CRect r = syspages::ChildRect(*this, p[1]);
            picker->MoveWindow(r.left, r.top, r.Width(), syspages::ChildRect(*this, p[0]).Height());
            picker->SetTime(&today);
        }
    }
    m_hourLeft[0] = syspages::ChildRect(*this, kStartHourList).left;
    m_hourLeft[1] = syspages::ChildRect(*this, kEndHourList).left;
    m_colonLeft[0] = syspages::ChildRect(*this, kStartColon).left;
    m_colonLeft[1] = syspages::ChildRect(*this, kEndColon).left;
    m_minuteLeft[0] = syspages::ChildRect(*this, kStartMinuteList).left;
    m_minuteLeft[1] = syspages::ChildRect(*this, kEndMinuteList).left;
    m_placed = true;

    uint8_t bytes[kBlockSize];
    GetBlock(bytes);
    const bool week = syspages::DaylightWeekMode(bytes);
    CheckDlgButton(kWeekRadio, week ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kDateRadio, week ? BST_UNCHECKED : BST_CHECKED);
    if (week) {
        for (const ListWord& l : kWeekLists) {
            ComboSelectByData(m_block[l.word], GetDlgItem(l.list));
        }
    } else {
        const int dates[2][4] = {{kStartDate, kStartYear, kStartMonth, kStartDay},
                                 {kEndDate, kEndYear, kEndMonth, kEndDay}};
        for (const auto& d : dates) {
            SYSTEMTIME t = today;
            if (syspages::ValidDate(m_block[d[1]], m_block[d[2]], m_block[d[3]])) {
                t.wYear = static_cast<WORD>(m_block[d[1]]);
                t.wMonth = static_cast<WORD>(m_block[d[2]]);
                t.wDay = static_cast<WORD>(m_block[d[3]]);
            }
            if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(d[0]))) {
                picker->SetTime(&t);
            }
        }
    }
    for (const ListWord& l : kTimeLists) {
        ComboSelectByData(m_block[l.word], GetDlgItem(l.list));
    }
    Layout();
    return TRUE;
}

void CDlgDst::Layout() {
    if (!m_placed) {
        return;
    }
    const bool week = WeekMode();
    for (const ListWord& l : kWeekLists) {
        ShowItem(*this, l.list, week);
    }
    ShowItem(*this, kStartDate, !week);
    ShowItem(*this, kEndDate, !week);
    // Date mode: the hour lists take the week column; ":" and the minutes follow.
    const int shift = week ? 0 : syspages::ChildRect(*this, kStartWeekList).left - m_hourLeft[0];
    const int rows[2][3] = {{kStartHourList, kStartColon, kStartMinuteList},
                            {kEndHourList, kEndColon, kEndMinuteList}};
    for (int i = 0; i < 2; ++i) {
        syspages::MoveChildLeft(*this, rows[i][0], m_hourLeft[i] + shift);
        syspages::MoveChildLeft(*this, rows[i][1], m_colonLeft[i] + shift);
        syspages::MoveChildLeft(*this, rows[i][2], m_minuteLeft[i] + shift);
    }
}

BOOL CDlgDst::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (nCode == BN_CLICKED && (nID == kWeekRadio || nID == kDateRadio) && GetSafeHwnd()) {
        // The two radios are one group.
        CheckDlgButton(kWeekRadio, nID == kWeekRadio ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kDateRadio, nID == kDateRadio ? BST_CHECKED : BST_UNCHECKED);
        Layout();
        return TRUE;
    }
    return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

int CDlgDst::DataOf(int combo) const {
    CWnd* list = GetDlgItem(combo);
    if (!list) {
        return 0;
    }
    int position = static_cast<int>(list->SendMessage(CB_GETCURSEL));
    if (position < 0) {
        position = 0;
    }
    return static_cast<int>(list->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(position)));
}

void CDlgDst::AcceptWeeks() {
    for (const ListWord& l : kWeekLists) {
        m_block[l.word] = DataOf(l.list);
    }
    for (const ListWord& l : kTimeLists) {
        m_block[l.word] = DataOf(l.list);
    }
}

bool CDlgDst::AcceptDates() {
    m_block[kStartWeek] = 0;
    m_block[kEndWeek] = 0;
    SYSTEMTIME start;
    SYSTEMTIME end;
    if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(kStartDate))) {
        picker->GetTime(&start);
    }
    if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(kEndDate))) {
        picker->GetTime(&end);
    }
    const int startHour = DataOf(kStartHourList);
    const int startMinute = DataOf(kStartMinuteList);
    const int endHour = DataOf(kEndHourList);
    const int endMinute = DataOf(kEndMinuteList);
    const int order = syspages::CompareDates(start, end);
    if (order == 0) {
        const int s = startHour * 3600 + startMinute * 60;
        const int e = endHour * 3600 + endMinute * 60;
        if (s >= e) {
            MessageBox(m_orderError, "Error", MB_OK);
            return false;
        }
        if (s + 3600 >= e) {
            MessageBox(m_intervalError, "Error", MB_OK);
            return false;
        }
    } else if (order > 0) {
        MessageBox(m_orderError, "Error", MB_OK);
        return false;
    }
    m_block[kStartYear] = start.wYear;
    m_block[kStartMonth] = start.wMonth;
    m_block[kStartDay] = start.wDay;
    m_block[kStartHour] = startHour;
    m_block[kStartMinute] = startMinute;
    m_block[kEndYear] = end.wYear;
    m_block[kEndMonth] = end.wMonth;
    m_block[kEndDay] = end.wDay;
    m_block[kEndHour] = endHour;
    m_block[kEndMinute] = endMinute;
    return true;
}

void CDlgDst::OnOK() {
    if (WeekMode()) {
        AcceptWeeks();
    } else if (!AcceptDates()) {
        return;
    }
    CDialog::OnOK();
}
