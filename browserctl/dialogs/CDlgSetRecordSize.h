#pragma once

// CDlgSetRecordSize: the record file size dialog (dialog 326, modal), in
// megabytes. Typing keeps at most 4 characters; leaving the edit clamps the
// number to 200..1024; OK takes 1..1024.

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CDialog.h"

class CKQ410Ctrl;

class KQ410_API CDlgSetRecordSize : public CDialog {
public:
    enum { IDD = 326 };
    enum ControlId { kEdit = 769 };
    static constexpr int kMaxCharacters = 4;
    static constexpr int kLeaveMin = 200;
    static constexpr int kLeaveMax = 1024;

    CDlgSetRecordSize(CKQ410Ctrl* control, int sizeMB, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CKQ410Ctrl* m_control;
    int m_sizeMB;

protected:
    void OnEditChange();
    void OnEditLeave();
    DECLARE_MESSAGE_MAP()
};
