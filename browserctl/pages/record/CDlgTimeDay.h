#pragma once

// The day schedule editor (dialog 237): six time sections of one weekday,
// each with a start and an end picker and the timer (bit 2), motion (bit 0)
// and alarm (bit 1) checks, or only the bit 0 check in enable-only mode;
// default and current time for the focused picker; copying the day to other
// weekdays. The caller sets the members, runs it modally and on IDOK reads
// m_sections and m_copyFlags back (the edited day's flag is always 1).
// Texts by id through the control. UI thread only.
//
// CDlgDay (the week page's twin) differs in its texts, its bad-section
// message and the flags it writes; it overrides the three hooks below.

#include "browserctl/core/Kq410Export.h"

#include "browserctl/pages/engine/IPageControl.h"
#include "browserctl/pages/record/WeekSchedule.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgTimeDay : public CDialog {
public:
    static constexpr UINT IDD = 237;
    static constexpr int kModeFull = 0;
    static constexpr int kModeEnableOnly = 1;
    static constexpr int kDefaultTimeId = 308;
    static constexpr int kCurrentTimeId = 429;
    static constexpr int kWholeWeekId = 502;
    // Row r (0..5): label, start, end, timer, motion, alarm.
    static constexpr int kLabelIds[6] = {430, 451, 460, 469, 478, 487};
    static constexpr int kStartIds[6] = {431, 452, 461, 470, 479, 488};
    static constexpr int kEndIds[6] = {432, 453, 462, 471, 480, 489};
    static constexpr int kTimerIds[6] = {433, 454, 463, 472, 481, 490};
    static constexpr int kMotionIds[6] = {435, 456, 465, 474, 483, 492};
    static constexpr int kAlarmIds[6] = {434, 455, 464, 473, 482, 491};
    // Weekday checks Sunday .. Saturday.
    static constexpr int kWeekdayIds[7] = {437, 496, 497, 498, 499, 500, 501};

    explicit CDlgTimeDay(CWnd* parent = nullptr);
    ~CDlgTimeDay() override;

    // Set by the caller.
    IPageControl* m_control = nullptr;  // borrowed: texts by id
    int m_mode = kModeFull;
    int m_dayIndex = 0;
    SDK_TIMESECTION m_sections[schedule::kSectionsPerDay] = {};
    // Out: 1 = copy the edited day onto that weekday.
    int m_copyFlags[schedule::kDays] = {};
    // -1 none; row x 10 + 1 start picker, row x 10 + 2 end picker (rows 1..6).
    int m_focusedPicker = -1;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    // The dialog's texts.
    virtual void SetTexts();
    // The message of a section whose end lies before its start.
    virtual void ShowBadSection();
    // The flags word after OK: bits 0 to 2 from the checks, the others kept.
    virtual uint32_t FlagsOnOk(uint32_t flags, bool timer, bool motion, bool alarm) const;

    void OnDefaultTime();
    void OnCurrentTime();
    void OnWholeWeek();
    void OnPickerFocus(UINT id, NMHDR* hdr, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    void SetPicker(int id, int hour, int minute, int second);
    // Seconds of day of a picker.
    int PickerSeconds(int id, SYSTEMTIME* time) const;
    int FocusedPickerId() const;
};
