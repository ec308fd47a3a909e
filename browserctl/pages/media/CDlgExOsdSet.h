#pragma once

// The extra OSD rows dialog (dialog 440): up to five text rows that the
// device overlays on one channel's video (command 0x800001a9). The encoding
// page runs it modally with the control, the login and the channel. OK
// writes the rows and closes; a refused write shows "SaveFail" and the
// dialog stays open. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgExOsdSet : public CDialog {
public:
    static constexpr UINT IDD = 440;
    static constexpr int kFirstRow = 307;  // edits 307..311

    explicit CDlgExOsdSet(CWnd* parent = nullptr);

    // Set by the caller.
    IPageControl* m_control = nullptr;
    int m_login = 0;
    int m_channel = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

private:
    void OnRowChanged(int edit);
};
