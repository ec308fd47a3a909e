#pragma once

// A window of the layer: MFC's CWnd over a Qt widget. The program owns its
// CWnd objects (members of its dialog classes); the layer owns the window
// behind m_hWnd and the temporary wrappers FromHandle hands out for windows
// that no program object is attached to. Thread model: every member runs on
// the UI thread, except PostMessage and SendMessage, which any thread may call.

#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CFont.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"

// The scroll-bar argument of WM_HSCROLL / WM_VSCROLL handlers is the window
// that scrolled (a slider, a spin): any control class, so plain CWnd
// (MessageMap.h).

class MFC_API CWnd : public CCmdTarget {
public:
    CWnd() = default;
    // Destroys the window when it still exists.
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    // The object attached to hwnd, else a temporary wrapper of the window's
    // class (a CEdit for an "Edit"), owned by the layer until the window
    // goes; null when hwnd is no window.
    static CWnd* FromHandle(HWND hwnd);
    // The attached object only; null otherwise.
    static CWnd* FromHandlePermanent(HWND hwnd);
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }  // NOLINT

    // Attaches this object to an existing window; FALSE when this object
    // already has one or hwnd is no window.
    BOOL Attach(HWND hwnd);
    HWND Detach();
    // Attaches this object to control id of parent (what DDX_Control does).
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    BOOL SubclassWindow(HWND hwnd);
    // Gives the window back (its messages go to the class alone again).
    HWND UnsubclassWindow() { return Detach(); }

    // Creates a child window (WS_CHILD is added) of a control class
    // ("Edit", "Button", ...) or a registered window class (RegisterClass,
    // AfxRegisterWndClass; null: the default one) with text, style,
    // rectangle (parent client pixels) and id, attached to this object. It
    // gets WM_CREATE before this returns (-1 from OnCreate: FALSE).
    virtual BOOL Create(LPCTSTR className, LPCTSTR text, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id);
    // The same; without a parent (or with WS_POPUP) a top-level window at
    // rect in screen pixels, owned by parent when given.
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR text, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id);
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR text, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU idOrMenu, void* param = nullptr);
    // Sends WM_DESTROY to the window and its children, stops their timers,
    // frees the windows and calls PostNcDestroy. FALSE when there is none.
    virtual BOOL DestroyWindow();

    // ---- Messages ----
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Sees queued messages (posted, input, timers) of this window and its
    // children before they are dispatched; TRUE swallows the message.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Offers pMsg to PreTranslateMessage of its window and each parent up to
    // hWndStop (included); TRUE when one of them swallowed it.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    // The window procedure: the message map (OnWndMsg), else DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Dispatches through the message maps; TRUE when a row handled it.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Default processing of the window's class.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // DefWindowProc of the message being handled.
    LRESULT Default();
    // WM_COMMAND: OnCmdMsg with the id and notification code.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: the WM_NOTIFY rows for the header's code and id.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Called after the window is gone (modeless dialogs may delete themselves here).
    virtual void PostNcDestroy() {}
    // A message its parent reflects to this control (WM_DRAWITEM of an
    // owner-drawn control); TRUE when handled, with the result in pResult.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // What OnChildNotify returns when it handled the message: TRUE, with
    // value in pResult.
    static BOOL Answered(LRESULT* pResult, LRESULT value) {
        if (pResult) {
            *pResult = value;
        }
        return TRUE;
    }
    // Called when the object is attached to its window.
    virtual void PreSubclassWindow() {}

    // ---- Text ----
    void SetWindowText(LPCTSTR text);
    int GetWindowText(LPTSTR buffer, int size) const;
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;

    // ---- State and geometry ----
    BOOL ShowWindow(int cmd);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    // x, y in the parent's client pixels (screen pixels for a top-level window).
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void UpdateWindow();
    void SetRedraw(BOOL redraw = TRUE);
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    // The class tag of the window ("Edit", "Button", "#32770" for dialogs).
    CString GetClassName() const;

    // ---- Focus, capture, font, icon ----
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    static CWnd* GetActiveWindow();
    // The window's DC for drawing outside its paint (ReleaseDC gives it back).
    CDC* GetDC();
    int ReleaseDC(CDC* dc);
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    HICON SetIcon(HICON icon, BOOL big);
    HICON GetIcon(BOOL big) const;
    CMenu* GetSystemMenu(BOOL revert);
    BOOL SetForegroundWindow();
    void BringWindowToTop();

    // ---- Family ----
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    // Children and siblings in Z order (creation order): GW_CHILD, GW_HWNDNEXT...
    CWnd* GetWindow(UINT relation) const;
    CWnd* GetNextWindow(UINT relation = GW_HWNDNEXT) const { return GetWindow(relation); }
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    CWnd* GetDlgItem(int id) const;
    void SetDlgItemText(int id, LPCTSTR text);
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int first, int last, int checked);
    int GetCheckedRadioButton(int first, int last) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // ---- Timers and boxes ----
    // Starts timer id (re-arming an id replaces it). Returns id, 0 on failure.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* unused = nullptr);
    BOOL KillTimer(UINT_PTR id);
    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);

protected:
    // Standard handlers: each does the default processing.
    int OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
    void OnShowWindow(BOOL, UINT) { Default(); }
    void OnActivate(UINT, CWnd*, BOOL) { Default(); }
    void OnMove(int, int) { Default(); }
    void OnKeyUp(UINT, UINT, UINT) { Default(); }
    void OnRButtonDblClk(UINT, CPoint) { Default(); }
    void OnMButtonDown(UINT, CPoint) { Default(); }
    void OnMButtonUp(UINT, CPoint) { Default(); }
    void OnMButtonDblClk(UINT, CPoint) { Default(); }
    void OnMouseHover(UINT, CPoint) { Default(); }
    void OnMouseLeave() { Default(); }
    BOOL OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
    BOOL OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
    void OnCaptureChanged(CWnd*) { Default(); }
    void OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
    void OnTimer(UINT_PTR) { Default(); }
    void OnClose() { Default(); }
    void OnDestroy() { Default(); }
    void OnPaint() { Default(); }
    void OnSysCommand(UINT, LPARAM) { Default(); }
    void OnSize(UINT, int, int) { Default(); }
    void OnKeyDown(UINT, UINT, UINT) { Default(); }
    void OnChar(UINT, UINT, UINT) { Default(); }
    void OnLButtonDown(UINT, CPoint) { Default(); }
    void OnLButtonUp(UINT, CPoint) { Default(); }
    void OnLButtonDblClk(UINT, CPoint) { Default(); }
    void OnRButtonDown(UINT, CPoint) { Default(); }
    void OnRButtonUp(UINT, CPoint) { Default(); }
    void OnMouseMove(UINT, CPoint) { Default(); }
    void OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
    void OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
    void OnSetFocus(CWnd*) { Default(); }
    void OnKillFocus(CWnd*) { Default(); }
    HICON OnQueryDragIcon() { return reinterpret_cast<HICON>(Default()); }
    // WM_CTLCOLOR*: the default brush (none); WM_ERASEBKGND: the default erase.
    HBRUSH OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
    BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
};
