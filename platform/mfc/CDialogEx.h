#pragma once

// The Feature Pack's dialog: a CDialog with a background colour.

#include "platform/mfc/CDialog.h"

class MFC_API CDialogEx : public CDialog {
public:
    CDialogEx() = default;
    explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr)
        : CDialog(nIDTemplate, pParentWnd) {}
    // Background colour of the dialog (applied at once when it exists).
    void SetBackgroundColor(COLORREF color, BOOL repaint = TRUE);
    BOOL OnInitDialog() override;

private:
    COLORREF m_background = 0;
    bool m_hasBackground = false;
};
