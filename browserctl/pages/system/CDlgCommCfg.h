#pragma once

// The general settings page (dialog 227, page 6): the device clock (saved from
// the pickers or taken from the PC), date and time formats, the action when the
// disk is full, the device language, the machine number, the video standard,
// the output resolution and video format, and daylight saving (on/off here,
// the rule in CDlgDst). Older devices use the general record (command 1) and
// the device time call; newer ones (ability 53) the system record (command
// 49), whose values travel to and from the window's shared general record.
// Timer 1 runs the shown clock on. A save that needs a restart closes the
// configuration window (CloseIE 3).

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgCommCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 227;
    static constexpr int kPageId = 6;
    static constexpr UINT_PTR kClockTimer = 1;

    CDlgCommCfg();
    static const pages::PageDescription& PageDescription();

    int Refresh() override;
    int Save() override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnOpening() override;

private:
    bool DecoderLayout() const;
    void MoveDecoderRows();
    // The newer form's values of command 49 into the shared general record (all but byte 200
    // when keepDaylight).
    void CopySystemToGeneral(bool withDaylight);
    void FillLanguages();
    void FillVideoStandards();
    void ShowGeneral();
    // Sets the device clock to the local time t plus one second (buttons 310 and 312).
    void SetClock(const SYSTEMTIME& t);
    void Tick();
    void ClampYear();
    void NormaliseMachineNumber();
    void EditDaylight();
    int AskYesNo(const CString& text);
    void SetPickers(const SYSTEMTIME& t);
    SYSTEMTIME PickerTime() const;
    void EnableControl(int id, bool enabled);
    void ShowControl(int id, bool shown);

    bool m_videoFormats = false;  // ability 704 offers output video formats
    bool m_normalising = false;
};
