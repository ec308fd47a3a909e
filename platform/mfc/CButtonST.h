#pragma once

// The owner-drawn button kit the programs' panels use: a CButton that draws
// itself with an image per state (normal, mouse over, pressed, disabled),
// per-state background and text colours, a flat look with or without a
// border, a transparent background, an optional check-box mode (a button
// that stays down while checked) and a tooltip.
//
//   m_btnSnap.SubclassDlgItem(801, this);
//   m_btnSnap.SetBitmaps(478, RGB(255, 0, 255), 288, RGB(255, 0, 255));  // over, normal
//   m_btnSnap.SetFlat(TRUE);
//   m_btnSnap.DrawBorder(FALSE);
//   m_btnSnap.SetColor(CButtonST::BTNST_COLOR_BK_OUT, RGB(33, 49, 61));
//   m_btnSnap.SetTooltipText(_T("抓图"));
//
// Attaching (SubclassDlgItem, Create) makes the button BS_OWNERDRAW; a
// button that was a check box keeps its check in check-box mode. The mouse
// over the button is tracked (WM_MOUSEMOVE, WM_MOUSELEAVE). UI thread.

#include <string>

#include "platform/mfc/CButton.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CToolTipCtrl.h"

class MFC_API CButtonST : public CButton {
public:
    // Image and text placement.
    enum { ST_ALIGN_HORIZ = 0, ST_ALIGN_VERT, ST_ALIGN_HORIZ_RIGHT, ST_ALIGN_OVERLAP };
    // The colours of SetColor: background and text with the mouse over the
    // button (IN), without (OUT) and with the focus (FOCUS).
    enum {
        BTNST_COLOR_BK_IN = 0,
        BTNST_COLOR_FG_IN,
        BTNST_COLOR_BK_OUT,
        BTNST_COLOR_FG_OUT,
        BTNST_COLOR_BK_FOCUS,
        BTNST_COLOR_FG_FOCUS,
        BTNST_MAX_COLORS
    };
    // Results of the setters.
    enum {
        BTNST_OK = 0,
        BTNST_INVALIDRESOURCE,
        BTNST_FAILEDMASK,
        BTNST_INVALIDINDEX,
        BTNST_INVALIDALIGN,
        BTNST_BADPARAM,
    };
    // How a pressed button's image and text move: a pixel right and down, or
    // two pixels down.
    enum { BTNST_PRESSED_LEFTRIGHT = 0, BTNST_PRESSED_TOPBOTTOM };

    CButtonST();
    ~CButtonST() override;

    // The images of bitmap resources: with the mouse over the button (in)
    // and otherwise (out; 0: the same as in), each with its transparent
    // colour. BTNST_INVALIDRESOURCE when a resource is missing.
    DWORD SetBitmaps(int bitmapIn, COLORREF transparentIn, int bitmapOut = 0,
                     COLORREF transparentOut = 0);
    // The same from bitmap handles (copied: the handles stay the caller's).
    DWORD SetBitmaps(HBITMAP bitmapIn, COLORREF transparentIn, HBITMAP bitmapOut = nullptr,
                     COLORREF transparentOut = 0);
    // Images for the pressed and the disabled state (0: the over image moved
    // by the pressed offset, and the normal image greyed).
    DWORD SetStateBitmaps(int bitmapPressed, int bitmapDisabled, COLORREF transparent = CLR_NONE);
    // Icons (resource ids or handles) in place of bitmaps.
    DWORD SetIcon(int iconIn, int iconOut = 0);
    DWORD SetIcon(HICON iconIn, HICON iconOut = nullptr);

    DWORD SetColor(BYTE index, COLORREF color, BOOL repaint = TRUE);
    DWORD GetColor(BYTE index, COLORREF* color) const;
    // The system's button colours for every state.
    DWORD SetDefaultColors(BOOL repaint = TRUE);
    // Flat: no 3-D frame; with the border on, a thin frame while the mouse is over it.
    DWORD SetFlat(BOOL flat = TRUE, BOOL repaint = TRUE);
    DWORD DrawBorder(BOOL enable = TRUE, BOOL repaint = TRUE);
    // The parent's background shows through (no background colour).
    DWORD DrawTransparent(BOOL repaint = FALSE);
    DWORD DrawFlatFocus(BOOL drawFlatFocus, BOOL repaint = TRUE);
    DWORD SetAlign(BYTE align, BOOL repaint = TRUE);
    DWORD SetPressedStyle(BYTE style, BOOL repaint = TRUE);
    // The cursor while the mouse is over the button (0: the default).
    DWORD SetBtnCursor(int cursorId = 0, BOOL repaint = TRUE);

    // Check-box mode: the check, shown as the pressed look while checked.
    DWORD SetCheck(int check, BOOL repaint = TRUE);
    int GetCheck() const;

    void SetTooltipText(LPCTSTR text, BOOL activate = TRUE);
    // The text of string resource id.
    void SetTooltipText(int textId, BOOL activate = TRUE);
    void ActivateTooltip(BOOL enable = TRUE);
    CString GetTooltipText() const;

    // Whether the mouse is over the button, and whether it is held down.
    BOOL IsMouseOver() const { return m_mouseOver; }
    BOOL IsPressed() const;

protected:
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnLButtonUp(UINT flags, CPoint point);
    void OnKillFocus(CWnd* next);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);

    DECLARE_MESSAGE_MAP()

private:
    // One image of a state (a bitmap handle of the kit's own).
    struct Image {
        CBitmap bitmap;
        bool valid() const { return bitmap.GetSafeHandle() != nullptr; }
    };
    DWORD LoadImage(Image& into, HBITMAP from, COLORREF transparent);
    const Image* ImageFor(bool disabled, bool pressed, bool over) const;
    void Repaint(BOOL repaint);

    Image m_in, m_out, m_pressed, m_disabled;
    COLORREF m_colors[BTNST_MAX_COLORS];
    BOOL m_flat = TRUE;
    BOOL m_border = TRUE;
    BOOL m_transparent = FALSE;
    BOOL m_flatFocus = FALSE;
    BYTE m_align = ST_ALIGN_HORIZ;
    BYTE m_pressedStyle = BTNST_PRESSED_LEFTRIGHT;
    HCURSOR m_cursor = nullptr;
    bool m_checkBox = false;  // the button was a check box: check-box mode
    int m_check = BST_UNCHECKED;
    BOOL m_mouseOver = FALSE;
    CToolTipCtrl m_tooltip;
};
