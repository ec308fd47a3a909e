#pragma once

// The week schedule editor (dialog 241), the service the alarm, motion,
// interference, decoder-alarm and analysis pages open: the painted week (only
// sections with flags bit 0 are drawn) and seven "set" buttons, each opening
// the day editor (CDlgTimeDay) in enable-only mode for its day. Usage:
//
//     CDlgTimeWeek dlg(this);
//     dlg.m_control = control;                      // the page's control, for texts
//     dlg.SetWeek(record + offset, kWeekBytes);     // 7 x 6 SDK_TIMESECTION, Sunday first
//     if (dlg.DoModal() == IDOK) {
//         dlg.GetWeek(record + offset, kWeekBytes);  // IDCANCEL: the edits are dropped
//     }
//
// A page whose record holds sections in another form converts into m_week
// directly. The dialog lives on the caller's stack for one run. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include <cstddef>
#include <cstdint>

#include "browserctl/pages/engine/IPageControl.h"
#include "browserctl/pages/record/CWeekTimeBar.h"
#include "browserctl/pages/record/WeekSchedule.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgTimeWeek : public CDialog {
public:
    static constexpr UINT IDD = 241;
    static constexpr int kFirstSetId = 308;  // 308 .. 314: Sunday .. Saturday
    static constexpr COLORREF kEnabledColour = 0x578B2E;

    explicit CDlgTimeWeek(CWnd* parent = nullptr);
    ~CDlgTimeWeek() override;

    IPageControl* m_control = nullptr;  // borrowed: texts by id
    schedule::Week m_week = {};         // zeroed at construction

    // The week from / to its 1176 bytes (false when size is smaller).
    bool SetWeek(const uint8_t* bytes, size_t size);
    bool GetWeek(uint8_t* bytes, size_t size) const;

    // The set button of day d (0..6; others do nothing): the day editor in
    // enable-only mode; on IDOK the day and every day it was copied to.
    void EditDay(int day);
    const CWeekTimeBar& Bar() const { return m_bar; }

    BOOL OnInitDialog() override;

protected:
    void OnSet(UINT id);
    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    void BuildTable();

    CWeekTimeBar m_bar;
};
