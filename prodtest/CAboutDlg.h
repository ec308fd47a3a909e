#pragma once

// The About box (resource 100), run from the main dialog's system menu.

#include "platform/mfc/CDialog.h"

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
};
