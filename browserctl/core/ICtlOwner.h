#pragma once

// The control as its device engine sees it. The control object implements
// it and hands itself to its CCtl; tests use a recording owner. Every
// function is called on the control's UI thread.

#include "browserctl/core/CtlRecords.h"
#include "platform/mfc/CString.h"
#include "platform/win32/WinTypes.h"

class ICtlOwner {
public:
    virtual ~ICtlOwner() = default;

    // The control's window and the main panel's window (null before they exist).
    virtual HWND GetControlWindow() const = 0;
    virtual HWND GetPanelWindow() const = 0;

    // Script event OnWndPlay: pane + 1, channel + 1 (-1 for a local file), 1 start or 0
    // stop, play type (1 live, 2 local file, 3 remote playback), two words and two texts
    // (the control fires 0, 0 and "" in place of par1, par2 and text2).
    virtual void FireOnWndPlay(int wnd, int channel, int playOrStop, int playType, int par1,
                               int par2, const CString& text1, const CString& text2) = 0;
    // Script event OnWndSelect when a pane becomes selected.
    virtual void FireOnWndSelect(int wnd, int channel, int playOrStop, int playType, int par1,
                                 int par2, const CString& text1, const CString& text2) = 0;
    // An alarm record of the dispatcher; the caller owns it before and after the call.
    virtual void OnAlarm(const tagAlarmEventForDVR* record) = 0;
    // Script events OnDisConn and OnReConn with the login handle.
    virtual void FireOnDisConn(int login) = 0;
    virtual void FireOnReConn(int login) = 0;
    // The control's video decryption record of (login, channel): 1 copied, 0 none.
    virtual int FindVideoPassword(int login, int channel, tagVideoPassword* out) = 0;
    // The main panel's play-button state of a pane: its video started or stopped.
    virtual void SetPlayButtonState(int /*pane*/, bool /*playing*/) {}
    // Draws the overlays on a local file's picture (player port, its device
    // context). Called on the player's drawing thread, not the UI thread.
    virtual void DrawLocalPicture(int /*port*/, HDC /*dc*/) {}
};
