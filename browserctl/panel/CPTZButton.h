#pragma once

// A push button that drives a PTZ command while it is held down: the press
// confines the cursor to the button and sends the press command with speed 3,
// the release (button up, or the window's destruction, pressed or not) sends
// the release command with speed 0 and frees the cursor. Both go through the
// control's CCtl::PTZControl. Because the cursor cannot leave the button
// while it is held, a press always ends with its release command. The owner
// fills login, control, channel and the two commands before the button can
// be pressed. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/Mfc.h"

class IPageControl;

class KQ410_API CPTZButton : public CButton {
public:
    // The speed sent with the press command, and with the release command.
    static constexpr int kPressSpeed = 3;
    static constexpr int kReleaseSpeed = 0;

    CPTZButton() = default;

    // The device and the control (borrowed; it outlives the button's window).
    void SetTarget(IPageControl* control, int login, int channel) {
        m_control = control;
        m_login = login;
        m_channel = channel;
    }
    void SetChannel(int channel) { m_channel = channel; }
    void SetCommands(int pressCommand, int releaseCommand) {
        m_pressCommand = pressCommand;
        m_releaseCommand = releaseCommand;
    }

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // The release command, and the cursor freed.
    void Release();

    int m_login = 0;
    IPageControl* m_control = nullptr;
    int m_channel = 0;
    int m_pressCommand = 0;
    int m_releaseCommand = 0;
};
