#pragma once

// Notification delivery of the common controls, with MFC's reflection: a
// control's own object sees its notification first through an
// ON_NOTIFY_REFLECT row of its message map; when it has none, the parent gets
// WM_NOTIFY as usual.
//
//   BEGIN_MESSAGE_MAP(CTabCtrlEx, CTabCtrl)
//       ON_NOTIFY_REFLECT(TCN_SELCHANGE, &CTabCtrlEx::OnSelChange)
//   END_MESSAGE_MAP()

#include "platform/mfc/CWnd.h"

namespace mfc {

// hdr (hwndFrom and idFrom filled in) to ctl's own reflected row, else to
// its parent as WM_NOTIFY; returns the handler's result. UI thread.
MFC_API LRESULT NotifyControl(HWND ctl, NMHDR& hdr);

}  // namespace mfc
