#pragma once

// A read-only text box (dialog 338): the caller sets the text and runs it
// modally; the text fills the dialog's multi-line edit 809 with the caret at
// its start. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgInfo : public CDialog {
public:
    static constexpr UINT IDD = 338;
    static constexpr int kTextId = 809;

    explicit CDlgInfo(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    CString m_text;  // set by the caller

    BOOL OnInitDialog() override;
};
