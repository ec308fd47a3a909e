#pragma once

// WM_CTLCOLOR* and WM_ERASEBKGND on Qt paints. Before a control paints, its
// parent gets WM_CTLCOLORSTATIC / WM_CTLCOLOREDIT / WM_CTLCOLORBTN /
// WM_CTLCOLORLISTBOX (wParam the DC, lParam the control); the brush it
// returns becomes the control's background and the DC's text colour its text
// colour. Before a dialog or plain window paints, it gets WM_ERASEBKGND with
// a DC over its painter (its WM_PAINT follows). Installed when the Qt
// application starts; UI thread. The macros are in MessageMap.h.
//
//   BEGIN_MESSAGE_MAP(CDlgAutoCheck, CDialog)
//       ON_WM_CTLCOLOR()       // HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
//       ON_WM_ERASEBKGND()     // BOOL OnEraseBkgnd(CDC* dc)
//   END_MESSAGE_MAP()

#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"

namespace mfc {

// Installs the paint filter on the running Qt application (done by itself
// when the application starts; idempotent).
MFC_API void InstallControlColours();

}  // namespace mfc
