#pragma once

// The daylight-saving dialog (dialog 342), run modally by the general page:
// the start and end of summer time as the n-th weekday of a month (week mode)
// or as two dates (date mode), each at an hour and minute. It edits a copy of
// the 52-byte daylight-saving block (thirteen i32 words) and hands it back on
// OK; it sends nothing to the device. The mode is not stored: a block with a
// start or end week other than 0 is in week mode. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include <cstdint>

#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgDst : public CDialog {
public:
    static constexpr UINT IDD = 342;
    static constexpr int kBlockSize = 52;
    static constexpr int kWords = 13;

    // control: the texts by id (borrowed); orderError / intervalError: texts
    // 365 (start before end) and 366 (more than an hour apart).
    CDlgDst(IPageControl* control, CString orderError, CString intervalError,
            CWnd* parent = nullptr);

    void SetBlock(const uint8_t* block52);
    // The block as accepted (or as set when the dialog did not end with IDOK).
    void GetBlock(uint8_t* block52) const;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

private:
    bool WeekMode() const;
    void Layout();
    void AcceptWeeks();
    // False (a box shown, the dialog stays) when the dates are refused.
    bool AcceptDates();
    int DataOf(int combo) const;

    IPageControl* m_control;
    CString m_orderError;
    CString m_intervalError;
    int32_t m_block[kWords] = {};
    // Left edges of the hour list, the ":" label and the minute list in week mode.
    int m_hourLeft[2] = {};
    int m_colonLeft[2] = {};
    int m_minuteLeft[2] = {};
    bool m_placed = false;
};
