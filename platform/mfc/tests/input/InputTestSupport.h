#pragma once

// Shared pieces of the input tests: a canvas window (a plain window of a
// registered class, as the panels' custom-drawn controls are) that logs what
// reaches it, inside the settings dialog of the sample resources.

#include <string>
#include <vector>

#include "platform/mfc/CButton.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/tests/UiTestSupport.h"

namespace inputtest {

// A window that logs its messages: "create", "paint", "move x,y", "down x,y"...
class CCanvas : public CWnd {
public:
    std::vector<std::string> log;
    std::vector<CPoint> moves;
    bool captureOnPress = false;
    HCURSOR cursor = nullptr;  // set by OnSetCursor when not null
    UINT lastFlags = 0;
    short lastKeyShift = 0;
    DWORD lastMessagePos = 0;
    int wheelDelta = 0;

    // A child canvas of parent at rect (client pixels).
    bool CreateIn(CWnd& parent, const RECT& rect, UINT id = 3000) {
        return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "canvas", WS_CHILD | WS_VISIBLE, rect,
                        &parent, id) != FALSE;
    }
    bool Has(const std::string& entry) const {
        for (const auto& e : log) {
            if (e == entry) {
                return true;
            }
        }
        return false;
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : log) {
            n += e.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

protected:
    static std::string At(const char* what, CPoint p) {
        return std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y);
    }
    int OnCreate(LPCREATESTRUCT cs) {
        log.push_back(std::string("create ") + (cs && cs->lpszName ? cs->lpszName : ""));
        return CWnd::OnCreate(cs);
    }
    void OnPaint() {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(200, 30, 30));
        log.push_back("paint");
    }
    BOOL OnEraseBkgnd(CDC*) {
        log.push_back("erase");
        return TRUE;
    }
    void OnMouseMove(UINT flags, CPoint p) {
        lastFlags = flags;
        moves.push_back(p);
        log.push_back(At("move", p));
    }
    void OnLButtonDown(UINT flags, CPoint p) {
        lastFlags = flags;
        lastKeyShift = ::GetKeyState(VK_SHIFT);
        lastMessagePos = ::GetMessagePos();
        log.push_back(At("down", p));
        if (captureOnPress) {
            SetCapture();
        }
    }
    void OnLButtonUp(UINT flags, CPoint p) {
        lastFlags = flags;
        log.push_back(At("up", p));
        if (captureOnPress && GetCapture() == this) {
            ::ReleaseCapture();
        }
    }
    void OnLButtonDblClk(UINT, CPoint p) { log.push_back(At("dblclk", p)); }
    void OnMButtonDown(UINT, CPoint p) { log.push_back(At("mdown", p)); }
    void OnMButtonUp(UINT, CPoint p) { log.push_back(At("mup", p)); }
    void OnRButtonDown(UINT, CPoint p) { log.push_back(At("rdown", p)); }
    BOOL OnMouseWheel(UINT flags, short delta, CPoint) {
        lastFlags = flags;
        wheelDelta += delta;
        log.push_back("wheel");
        return TRUE;
    }
    void OnMouseLeave() { log.push_back("leave"); }
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
        log.push_back("setcursor");
        if (cursor && hitTest == HTCLIENT) {
            ::SetCursor(cursor);
            return TRUE;
        }
        return CWnd::OnSetCursor(wnd, hitTest, message);
    }
    void OnCaptureChanged(CWnd* now) {
        log.push_back(now ? "capture lost to a window" : "capture released");
    }

    DECLARE_MESSAGE_MAP()
};

// The settings dialog (105) with a canvas at (10, 90)-(150, 170) of its client area.
class InputTest : public uitest::UiTest {
protected:
    void SetUp() override {
        uitest::UiTest::SetUp();
        ASSERT_TRUE(driver.OpenModeless(dlg, 105));
        dlg.MoveWindow(0, 0, 400, 300);
        ASSERT_TRUE(canvas.CreateIn(dlg, CRect(10, 90, 150, 170)));
        driver.PumpUntilIdle();
        canvas.log.clear();
        canvas.moves.clear();
    }
    CDialog dlg{105};
    CCanvas canvas;
};

}  // namespace inputtest
