#pragma once

// The PTZ push button of the device pages: while the operator holds the left
// mouse button on it, the page's device moves (or zooms, focuses, opens the
// iris); releasing stops the movement and hands the focus back to the
// scanner field (WM_RESUME_SCAN to the page). Each page holds fourteen, made
// in the order of the command table, so their indexes are 0 to 13. The
// button reaches the device only through QELSDK_PTZControl.
//
// UI thread.

#include "platform/mfc/Mfc.h"

// Posted to the page by the PTZ buttons and the checks: put the focus back
// on the scanner field. Both parameters 0.
constexpr UINT WM_RESUME_SCAN = WM_USER + 1001;

// The number of live PTZ buttons (the next button's index).
extern int g_PtzButtonCount;

// What a PTZ button needs of the page it sits on (configuration, engineering
// and preview pages).
class IPtzButtonPage {
public:
    virtual ~IPtzButtonPage() = default;
    // The page's login handle, 0 when not logged in.
    virtual int GetLoginHandle() const = 0;
    // The selection index of the page's speed combo (1005) plus 1; 0 without a selection.
    virtual int GetPtzSpeed() const = 0;
};

// One command as the button sent it.
struct PtzCommand {
    int handle = 0;
    int channel = 0;
    int command = 0;
    int stop = 0;
    int speed = 0;
    int result = 0;  // QELSDK_PTZControl's result
};

class CQelPTZButton : public CButton {
public:
    // Takes g_PtzButtonCount as its index and counts itself.
    CQelPTZButton();
    ~CQelPTZButton() override;
    CQelPTZButton(const CQelPTZButton&) = delete;
    CQelPTZButton& operator=(const CQelPTZButton&) = delete;

    int Index() const { return m_index; }
    // The PTZ command of a button index (0..13), 0 for any other index.
    static int CommandOfIndex(int index);
    // The control a device page binds the button of index 0..13 to (the same
    // ids on every page: 1021 up, 1020 down, ...), 0 for any other index.
    static int ControlOfIndex(int index);

    // Logs the command (debug level) and sends it with QELSDK_PTZControl.
    void SendPtzCommand(int handle, int channel, int command, int stop, int speed);
    // The result of the last command sent, so a check can tell "not sent"
    // (camclient's -1) from "not moved"; 0 before any command.
    int LastResult() const { return m_last.result; }
    const PtzCommand& LastCommand() const { return m_last; }
    // The number of commands this button sent.
    int SentCount() const { return m_sent; }

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // The page the button sits on, when g_PageMode names a device page; null otherwise.
    IPtzButtonPage* Page() const;

    int m_index;
    PtzCommand m_last;
    int m_sent = 0;
};
