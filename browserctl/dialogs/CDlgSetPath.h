#pragma once

// CDlgSetPath: the folder dialog (dialog 265, modal). The user types the
// snapshot or record folder or picks it in the shell's folder browser; on
// OK `m_path` holds it, ending in a backslash (empty stays empty).

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CDialog.h"

class CKQ410Ctrl;

class KQ410_API CDlgSetPath : public CDialog {
public:
    enum { IDD = 265 };
    enum ControlId { kEdit = 662, kSelect = 643 };
    // Edit texts longer than this in the system code page are cut.
    static constexpr int kMaxPathBytes = 150;

    CDlgSetPath(CKQ410Ctrl* control, int mode, const CString& path, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CKQ410Ctrl* m_control;
    int m_mode;  // 0 the snapshot folder, 1 the record folder
    CString m_path;

protected:
    void OnSelect();
    void OnEditChange();
    DECLARE_MESSAGE_MAP()
};
