#pragma once

// Window messages between the device engine and the control's windows.

#include "platform/mfc/WinUser.h"

// Posted to the main panel: wParam 1 alarm, 2 record, 3 listen, 6 all alarms
// off, 33 audio button; lParam pane in the high 16 bits, on/off in the low.
constexpr UINT WM_PANE_STATE = WM_USER + 1;
// Sent to the main panel after CCtl::SetLanguage: apply the texts again.
constexpr UINT WM_LANG_CHANGED = WM_USER + 5;
// Posted to the main panel by the disconnect and reconnect notices.
constexpr UINT WM_DEVICE_DISCONNECTED = WM_USER + 12;
constexpr UINT WM_DEVICE_RECONNECTED = WM_USER + 13;
// Sent to the control's window for pane notifications (wParam 2, lParam pane).
constexpr UINT WM_SDK_NOTIFY = WM_USER + 100;
