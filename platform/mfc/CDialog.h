#pragma once

// Dialogs from the resource templates: modal (DoModal runs a nested loop;
// the owner is disabled meanwhile while the outer windows keep their timers
// and posted messages; loops nest) and modeless (Create). Enter and Esc reach
// PreTranslateMessage first (the dialog's own and its controls'); when nobody
// swallows them they become IDOK (or the default button) and IDCANCEL. UI thread only.

#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CWnd.h"

class MFC_API CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr)
        : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}
    ~CDialog() override;

    // Runs the dialog modally; returns the EndDialog result, -1 when the
    // dialog could not be created.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless (child of pParentWnd when the template has
    // WS_CHILD, else owned by it); shown when the template has WS_VISIBLE.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    using CWnd::Create;
    // Ends a modal dialog with result (its loop returns); hides a modeless one.
    void EndDialog(int nResult);

    // WM_INITDIALOG: the data exchange into the controls; TRUE puts the focus
    // on the first control.
    virtual BOOL OnInitDialog();
    // IDOK: UpdateData(TRUE), and EndDialog(IDOK) when it succeeded.
    virtual void OnOK();
    // IDCANCEL: EndDialog(IDCANCEL).
    virtual void OnCancel();
    // Runs DoDataExchange; FALSE when a conversion or validation failed.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange*) {}

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void SetDefID(UINT id) { m_defId = id; }
    DWORD GetDefID() const { return m_defId; }
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    // True while DoModal's loop runs and EndDialog has not been called.
    bool IsModal() const { return m_loop != nullptr && !m_endPending; }

    UINT m_nIDTemplate = 0;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;
    int m_nModalResult = -1;

protected:
    // Builds the window and its controls from the template and sends WM_INITDIALOG.
    BOOL CreateFromTemplate(CWnd* parent, bool modal);

    DECLARE_MESSAGE_MAP()

private:
    void* m_loop = nullptr;  // the QEventLoop of DoModal
    bool m_endPending = false;
    DWORD m_defId = IDOK;
};
