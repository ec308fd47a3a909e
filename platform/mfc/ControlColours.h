#pragma once

// WM_CTLCOLOR* and WM_ERASEBKGND on Qt paints. Before a control paints, its
// parent gets WM_CTLCOLORSTATIC / WM_CTLCOLOREDIT / WM_CTLCOLORBTN /
// WM_CTLCOLORLISTBOX (wParam the DC, lParam the control); the brush it
// returns becomes the control's background and the DC's text colour its text
// colour. Before a dialog or plain window paints, it gets WM_ERASEBKGND with
// a DC over its painter (its WM_PAINT follows). Installed when the Qt
// application starts; UI thread.
//
//   BEGIN_MESSAGE_MAP(CDlgAutoCheck, CDialog)
//       ON_WM_CTLCOLOR()       // HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
//       ON_WM_ERASEBKGND()     // BOOL OnEraseBkgnd(CDC* dc)
//   END_MESSAGE_MAP()

#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"

constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

namespace mfc {

// Installs the paint filter on the running Qt application (done by itself
// when the application starts; idempotent).
MFC_API void InstallControlColours();

// HBRUSH OnCtlColor(CDC*, CWnd*, UINT ctlColor)
template <auto M, UINT kind>
LRESULT CtlColorThunk(CCmdTarget* t, WPARAM w, LPARAM l) {
    return reinterpret_cast<LRESULT>((Target<M>(t)->*M)(CDC::FromHandle(reinterpret_cast<HDC>(w)),
                                                        CWnd::FromHandle(reinterpret_cast<HWND>(l)),
                                                        kind));
}
// BOOL OnEraseBkgnd(CDC*)
template <auto M>
LRESULT EraseThunk(CCmdTarget* t, WPARAM w, LPARAM) {
    return static_cast<LRESULT>((Target<M>(t)->*M)(CDC::FromHandle(reinterpret_cast<HDC>(w))));
}

}  // namespace mfc

#define ON_WM_CTLCOLOR()                                                                          \
    {WM_CTLCOLORSTATIC, 0, 0, 0, &::mfc::CtlColorThunk<&ThisClass::OnCtlColor, CTLCOLOR_STATIC>}, \
        {WM_CTLCOLOREDIT, 0, 0, 0, &::mfc::CtlColorThunk<&ThisClass::OnCtlColor, CTLCOLOR_EDIT>}, \
        {WM_CTLCOLORBTN, 0, 0, 0, &::mfc::CtlColorThunk<&ThisClass::OnCtlColor, CTLCOLOR_BTN>},   \
        {WM_CTLCOLORLISTBOX, 0, 0, 0,                                                             \
         &::mfc::CtlColorThunk<&ThisClass::OnCtlColor, CTLCOLOR_LISTBOX>},                        \
        {WM_CTLCOLORDLG, 0, 0, 0, &::mfc::CtlColorThunk<&ThisClass::OnCtlColor, CTLCOLOR_DLG>},
#define ON_WM_ERASEBKGND() {WM_ERASEBKGND, 0, 0, 0, &::mfc::EraseThunk<&ThisClass::OnEraseBkgnd>},
