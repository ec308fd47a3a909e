#include "browserctl/pages/record/CDlgDay.h"

#include "browserctl/pages/engine/DescriptionUi.h"

using namespace schedule;

namespace {
constexpr const char* kWeekdayKeys[kDays] = {"sunday",   "monday", "thuesday", "wednesday",
                                             "thursday", "friday", "saturday"};
// Not translated: the week page's own message, also its caption.
constexpr const char* kBadSection = "时间格式不正确";
}  // namespace

void CDlgDay::SetTexts() {
    auto text = [this](const char* key) { return pages::PageText(m_control, 0, key); };
    // Caption and the labels 439 to 441 and 448 keep the resource texts.
    for (int r = 0; r < kSectionsPerDay; ++r) {
        CString label;
        label.Format("%s%d", text("section").GetString(), r + 1);
        SetDlgItemText(kLabelIds[r], label);
    }
    SetDlgItemText(kDefaultTimeId, text("defualttime"));
    SetDlgItemText(kCurrentTimeId, text("currenttime"));
    SetDlgItemText(436, text("copyconfig"));
    SetDlgItemText(kWholeWeekId, text("wholeweek"));
    for (int w = 0; w < kDays; ++w) {
        SetDlgItemText(kWeekdayIds[w], text(kWeekdayKeys[w]));
    }
    SetDlgItemText(IDOK, text("OKstr"));
    SetDlgItemText(IDCANCEL, text("cancelstr"));
}

void CDlgDay::ShowBadSection() {
    MessageBox(kBadSection, kBadSection);
}

uint32_t CDlgDay::FlagsOnOk(uint32_t, bool timer, bool motion, bool alarm) const {
    return (motion ? kMotionBit : 0) | (alarm ? kAlarmBit : 0) | (timer ? kTimerBit : 0);
}
