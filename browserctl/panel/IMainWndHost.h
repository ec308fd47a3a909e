#pragma once

// The control as its main panel sees it. The control object implements it and
// hands itself to its panel before creating the panel's window; tests use a
// host of their own. Every function is called on the control's UI thread.

#include "platform/win32/WinTypes.h"

class CCtl;

class IMainWndHost {
public:
    virtual ~IMainWndHost() = default;

    // The control's device engine; it lives as long as the host.
    virtual CCtl& GetEngine() = 0;

    // The script method FullScreen: toggles full screen of the panel
    // (full-screen button, double click in split 1). 1.
    virtual long FullScreen() = 0;

    // Logs the device out and queues a logout record (WM_USER+9 of the panel).
    // 1 when the engine logged it out and a record was queued, else 0.
    virtual long LogoutDevice(long login) = 0;

    // Fires the queued login and logout results (the panel's 10 ms timer).
    virtual void DrainLoginQueue() = 0;

    // Runs the engine's message drain and fires the queued event notices
    // (the panel's 1000 ms timer).
    virtual void DrainNotices() = 0;

    // Script event OnPBLEnd (a local file ended; the panel always passes 1).
    virtual void FireOnPBLEnd(long par) = 0;
    // Script event OnDisconnect with the login handle of a lost device.
    virtual void FireOnDisconnect(long login) = 0;

    // The configuration window while ShowDlgConfig runs it, else null.
    virtual HWND GetPopupWindow() const = 0;
    // Forgets the configuration window (after the panel posted WM_CLOSE to it).
    virtual void ForgetPopupWindow() = 0;

    // The login-id property iID; 0 while no device is logged in.
    virtual long GetiID() const = 0;

    // The engine binding: hands the panel's windows (panes, buttons and
    // titles by control id, item 306) to the engine and sets its disconnect
    // and reconnect callbacks. Called once from the panel's initialisation.
    virtual void BindEngine(HWND panel) = 0;
};
