// Mouse capture, mouse tracking, key states and cursors (shapes, position,
// confinement) of the window functions. UI thread, like the input they
// belong to.

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QWidget>

#include "platform/mfc/WindowSystemState_p.h"

using mfc::FindRecord;
using mfc::System;
using mfc::TheSystem;
using mfc::WindowRecord;

namespace {

// The system cursors: their resource numbers and Qt's shapes.
struct SystemCursor {
    WORD id;
    Qt::CursorShape shape;
};
constexpr SystemCursor kCursors[] = {
    {32512, Qt::ArrowCursor},     {32513, Qt::IBeamCursor},     {32514, Qt::WaitCursor},
    {32515, Qt::CrossCursor},     {32516, Qt::UpArrowCursor},   {32642, Qt::SizeFDiagCursor},
    {32643, Qt::SizeBDiagCursor}, {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},
    {32646, Qt::SizeAllCursor},   {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor},
    {32650, Qt::BusyCursor},      {32651, Qt::WhatsThisCursor},
};

WORD CursorId(HCURSOR cursor) {
    return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(cursor));
}

HCURSOR CursorHandle(WORD id) {
    return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(id));
}

void SendCaptureChanged(HWND lost, HWND now) {
    if (IsWindow(lost)) {
        mfc::DeliverMessage(lost, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(now));
    }
}

}  // namespace

namespace mfc {

int CursorShapeOf(HCURSOR cursor) {
    for (const SystemCursor& c : kCursors) {
        if (c.id == CursorId(cursor)) {
            return c.shape;
        }
    }
    return Qt::ArrowCursor;
}

}  // namespace mfc

HWND GetCapture() {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetCapture(); });
    }
    System* sys = TheSystem();
    return sys && IsWindow(sys->capture) ? sys->capture : nullptr;
}

HWND SetCapture(HWND hwnd) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return SetCapture(hwnd); });
    }
    System* sys = TheSystem();
    WindowRecord* rec = FindRecord(hwnd);
    if (!sys || !rec || !rec->widget) {
        return nullptr;
    }
    HWND old = GetCapture();
    if (old == hwnd) {
        return old;
    }
    sys->capture = hwnd;
    SendCaptureChanged(old, hwnd);
    return old;
}

BOOL ReleaseCapture() {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return ReleaseCapture(); });
    }
    System* sys = TheSystem();
    if (!sys) {
        return FALSE;
    }
    HWND old = GetCapture();
    sys->capture = nullptr;
    SendCaptureChanged(old, nullptr);
    return TRUE;
}

HWND GetActiveWindow() {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetActiveWindow(); });
    }
    System* sys = TheSystem();
    return sys && IsWindow(sys->active) ? sys->active : nullptr;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return TrackMouseEvent(track); });
    }
    System* sys = TheSystem();
    if (!track || !sys || !FindRecord(track->hwndTrack)) {
        return FALSE;
    }
    HWND h = track->hwndTrack;
    if (track->dwFlags & TME_CANCEL) {
        if ((track->dwFlags & TME_LEAVE) && sys->leaveTracked == h) {
            sys->leaveTracked = nullptr;
        }
        if ((track->dwFlags & TME_HOVER) && sys->hoverTracked == h) {
            sys->hoverTracked = nullptr;
        }
        return TRUE;
    }
    if (track->dwFlags & TME_LEAVE) {
        if (sys->mouseWindow != h) {
            // Not over the window: the leave comes at once, as on Windows.
            PostMessage(h, WM_MOUSELEAVE, 0, 0);
        } else {
            sys->leaveTracked = h;
        }
    }
    if (track->dwFlags & TME_HOVER) {
        sys->hoverTracked = h;
        sys->hoverStart = sys->cursorPos;
        mfc::StartHoverWait(*sys);
    }
    return TRUE;
}

short GetKeyState(int vk) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetKeyState(vk); });
    }
    System* sys = TheSystem();
    if (!sys) {
        return 0;
    }
    bool down = false;
    switch (vk) {
        case VK_SHIFT:
            down = sys->modifiers & Qt::ShiftModifier;
            break;
        case VK_CONTROL:
            down = sys->modifiers & Qt::ControlModifier;
            break;
        case VK_MENU:
            down = sys->modifiers & Qt::AltModifier;
            break;
        case VK_LBUTTON:
            down = sys->buttons & Qt::LeftButton;
            break;
        case VK_RBUTTON:
            down = sys->buttons & Qt::RightButton;
            break;
        case VK_MBUTTON:
            down = sys->buttons & Qt::MiddleButton;
            break;
        default:
            break;
    }
    return down ? static_cast<short>(0x8000) : 0;
}

short GetAsyncKeyState(int vk) {
    return GetKeyState(vk);
}

HCURSOR LoadCursor(HINSTANCE, LPCSTR name) {
    auto id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    if (reinterpret_cast<std::uintptr_t>(name) > 0xFFFF) {
        return nullptr;  // cursor files by name are not part of the subset
    }
    for (const SystemCursor& c : kCursors) {
        if (c.id == id) {
            return CursorHandle(id);
        }
    }
    // A cursor resource: an icon picture of the script (drawn as the cursor).
    return id != 0 ? CursorHandle(id) : nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return SetCursor(cursor); });
    }
    System* sys = TheSystem();
    if (!sys) {
        return nullptr;
    }
    HCURSOR old = std::exchange(sys->cursor, cursor);
    HWND h = IsWindow(sys->capture) ? sys->capture : sys->cursorWindow;
    if (WindowRecord* rec = FindRecord(h)) {
        if (rec->widget) {
            if (cursor) {
                rec->widget->setCursor(
                    QCursor(static_cast<Qt::CursorShape>(mfc::CursorShapeOf(cursor))));
            } else {
                rec->widget->setCursor(QCursor(Qt::BlankCursor));
            }
        }
    }
    return old;
}

HCURSOR GetCursor() {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetCursor(); });
    }
    System* sys = TheSystem();
    return sys ? sys->cursor : nullptr;
}

BOOL GetCursorPos(LPPOINT point) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetCursorPos(point); });
    }
    System* sys = TheSystem();
    if (!point || !sys) {
        return FALSE;
    }
    *point = sys->cursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return SetCursorPos(x, y); });
    }
    System* sys = TheSystem();
    if (!sys) {
        return FALSE;
    }
    if (sys->clipping) {
        x = std::clamp<int>(x, sys->clip.left, std::max(sys->clip.left, sys->clip.right - 1));
        y = std::clamp<int>(y, sys->clip.top, std::max(sys->clip.top, sys->clip.bottom - 1));
    }
    sys->cursorPos = POINT{x, y};
    if (QGuiApplication::primaryScreen()) {
        QCursor::setPos(x, y);
    }
    return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return ClipCursor(rect); });
    }
    System* sys = TheSystem();
    if (!sys) {
        return FALSE;
    }
    if (!rect) {
        sys->clipping = false;
        sys->clipForPress = false;
        return TRUE;
    }
    RECT r = *rect;
    if (r.right < r.left) {
        std::swap(r.left, r.right);
    }
    if (r.bottom < r.top) {
        std::swap(r.top, r.bottom);
    }
    sys->clip = r;
    sys->clipping = true;
    sys->clipForPress = sys->buttons != Qt::NoButton;
    // The cursor moves inside at once.
    SetCursorPos(sys->cursorPos.x, sys->cursorPos.y);
    return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetClipCursor(rect); });
    }
    System* sys = TheSystem();
    if (!rect || !sys) {
        return FALSE;
    }
    if (sys->clipping) {
        *rect = sys->clip;
        return TRUE;
    }
    // Not confined: the whole screen.
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect g = screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
    *rect = RECT{g.left(), g.top(), g.right() + 1, g.bottom() + 1};
    return TRUE;
}
