#pragma once

// Message maps: one small table per class, one row per handled message, so a
// class's map reads like the message-map table of its design:
//
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_WM_TIMER()                                   // WM_TIMER -> OnTimer
//       ON_BN_CLICKED(1002, &CMyDlg::StartSearch)       // WM_COMMAND 1002 BN_CLICKED
//       ON_NOTIFY(NM_DBLCLK, 1000, &CMyDlg::OnOpen)     // WM_NOTIFY 1000 NM_DBLCLK
//       ON_MESSAGE(WM_USER + 0x100, &CMyDlg::OnFound)   // any message
//   END_MESSAGE_MAP()
//
// Each row holds the message, the notification code, the control id range and
// a thunk that calls the handler with the arguments its signature wants. A
// class's map is searched first, then its base classes' maps. Every message
// macro of the layer is here; each row's comment names its handler's form.

#include "platform/mfc/CRect.h"
#include "platform/mfc/WinUser.h"

class CCmdTarget;
class CWnd;
class CDC;
using CScrollBar = CWnd;

// WM_CTLCOLOR* kinds of OnCtlColor.
constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

namespace mfc {

// The object of a window and of a device context for the thunks (FromHandle).
MFC_API CWnd* WindowFromHandle(HWND hwnd);
MFC_API CDC* DcFromHandle(HDC hdc);

// The id of reflected rows (no control has it).
constexpr UINT kReflectId = 0xFFFFFFFFu;

using MsgThunk = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
    UINT message;  // WM_COMMAND, WM_NOTIFY or the message itself
    UINT code;     // notification code of WM_COMMAND and WM_NOTIFY rows
    UINT id;       // first control id of WM_COMMAND and WM_NOTIFY rows
    UINT lastId;   // last control id (ranges)
    MsgThunk thunk;
};

struct MessageMap {
    const MessageMap* (*base)();     // the base class's map, null at the root
    const MessageMapEntry* entries;  // ends with a row whose thunk is null
};

template <typename T>
struct MemberOf;
template <typename C, typename R, typename... A>
struct MemberOf<R (C::*)(A...)> {
    using Class = C;
};

template <auto M>
auto* Target(CCmdTarget* t) {
    return static_cast<typename MemberOf<decltype(M)>::Class*>(t);
}

// void Handler()
template <auto M>
LRESULT VoidThunk(CCmdTarget* t, WPARAM, LPARAM) {
    (Target<M>(t)->*M)();
    return 0;
}
// void Handler(UINT id): command ranges
template <auto M>
LRESULT RangeThunk(CCmdTarget* t, WPARAM w, LPARAM) {
    (Target<M>(t)->*M)(static_cast<UINT>(LOWORD(w)));
    return 0;
}
// void Handler(NMHDR*, LRESULT*)
template <auto M>
LRESULT NotifyThunk(CCmdTarget* t, WPARAM, LPARAM l) {
    LRESULT result = 0;
    (Target<M>(t)->*M)(reinterpret_cast<NMHDR*>(l), &result);
    return result;
}
// void Handler(UINT id, NMHDR*, LRESULT*)
template <auto M>
LRESULT NotifyRangeThunk(CCmdTarget* t, WPARAM, LPARAM l) {
    LRESULT result = 0;
    auto* hdr = reinterpret_cast<NMHDR*>(l);
    (Target<M>(t)->*M)(static_cast<UINT>(hdr->idFrom), hdr, &result);
    return result;
}
// LRESULT Handler(WPARAM, LPARAM)
template <auto M>
LRESULT MessageThunk(CCmdTarget* t, WPARAM w, LPARAM l) {
    return static_cast<LRESULT>((Target<M>(t)->*M)(w, l));
}
// void OnTimer(UINT_PTR)
template <auto M>
LRESULT TimerThunk(CCmdTarget* t, WPARAM w, LPARAM) {
    (Target<M>(t)->*M)(static_cast<UINT_PTR>(w));
    return 0;
}
// void OnSysCommand(UINT, LPARAM)
template <auto M>
LRESULT SysCommandThunk(CCmdTarget* t, WPARAM w, LPARAM l) {
    (Target<M>(t)->*M)(static_cast<UINT>(w), l);
    return 0;
}
// void OnSize(UINT, int, int)
template <auto M>
LRESULT SizeThunk(CCmdTarget* t, WPARAM w, LPARAM l) {
    (Target<M>(t)->*M)(static_cast<UINT>(w), static_cast<int>(LOWORD(l)),
                       static_cast<int>(HIWORD(l)));
    return 0;
}
// void OnKeyDown(UINT ch, UINT repeat, UINT flags), OnChar likewise
template <auto M>
LRESULT KeyThunk(CCmdTarget* t, WPARAM w, LPARAM l) {
    (Target<M>(t)->*M)(static_cast<UINT>(w), static_cast<UINT>(LOWORD(l)),
                       static_cast<UINT>(HIWORD(l)));
    return 0;
}
// HICON OnQueryDragIcon()
template <auto M>
LRESULT HandleResultThunk(CCmdTarget* t, WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>((Target<M>(t)->*M)());
}
// The point of a mouse message (signed client co-ordinates).
inline CPoint PointOf(LPARAM l) {
    return CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l));
}
// void OnLButtonDown(UINT flags, CPoint) and the other mouse messages.
template <auto M>
LRESULT MouseThunk(CCmdTarget* t, WPARAM w, LPARAM l) {
    (Target<M>(t)->*M)(static_cast<UINT>(w), PointOf(l));
    return 0;
}
// BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint)
template <auto M>
LRESULT WheelThunk(CCmdTarget* t, WPARAM w, LPARAM l) {
    return static_cast<LRESULT>((Target<M>(t)->*M)(static_cast<UINT>(GET_KEYSTATE_WPARAM(w)),
                                                   GET_WHEEL_DELTA_WPARAM(w), PointOf(l)));
}
// void OnHScroll(UINT code, UINT pos, CScrollBar*)
template <auto M>
LRESULT ScrollThunk(CCmdTarget* t, WPARAM w, LPARAM l) {
    (Target<M>(t)->*M)(static_cast<UINT>(LOWORD(w)), static_cast<UINT>(HIWORD(w)),
                       WindowFromHandle(reinterpret_cast<HWND>(l)));
    return 0;
}
// void OnSetFocus(CWnd* other), OnKillFocus likewise (wParam)
template <auto M>
LRESULT FocusThunk(CCmdTarget* t, WPARAM w, LPARAM) {
    (Target<M>(t)->*M)(WindowFromHandle(reinterpret_cast<HWND>(w)));
    return 0;
}
// void OnCaptureChanged(CWnd* newCapture) (lParam)
template <auto M>
LRESULT WindowParamThunk(CCmdTarget* t, WPARAM, LPARAM l) {
    (Target<M>(t)->*M)(WindowFromHandle(reinterpret_cast<HWND>(l)));
    return 0;
}
// int OnCreate(LPCREATESTRUCT); -1 ends the creation
template <auto M>
LRESULT CreateThunk(CCmdTarget* t, WPARAM, LPARAM l) {
    return static_cast<LRESULT>((Target<M>(t)->*M)(reinterpret_cast<LPCREATESTRUCT>(l)));
}
// void OnShowWindow(BOOL show, UINT status)
template <auto M>
LRESULT ShowWindowThunk(CCmdTarget* t, WPARAM w, LPARAM l) {
    (Target<M>(t)->*M)(static_cast<BOOL>(w), static_cast<UINT>(l));
    return 0;
}
// void OnActivate(UINT state, CWnd* other, BOOL minimized)
template <auto M>
LRESULT ActivateThunk(CCmdTarget* t, WPARAM w, LPARAM l) {
    (Target<M>(t)->*M)(static_cast<UINT>(LOWORD(w)), WindowFromHandle(reinterpret_cast<HWND>(l)),
                       static_cast<BOOL>(HIWORD(w)));
    return 0;
}
// BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
template <auto M>
LRESULT SetCursorThunk(CCmdTarget* t, WPARAM w, LPARAM l) {
    return static_cast<LRESULT>((Target<M>(t)->*M)(WindowFromHandle(reinterpret_cast<HWND>(w)),
                                                   static_cast<UINT>(LOWORD(l)),
                                                   static_cast<UINT>(HIWORD(l))));
}
// void OnDrawItem(int id, LPDRAWITEMSTRUCT)
template <auto M>
LRESULT DrawItemThunk(CCmdTarget* t, WPARAM w, LPARAM l) {
    (Target<M>(t)->*M)(static_cast<int>(w), reinterpret_cast<LPDRAWITEMSTRUCT>(l));
    return TRUE;
}
// void OnMove(int x, int y)
template <auto M>
LRESULT MoveThunk(CCmdTarget* t, WPARAM, LPARAM l) {
    (Target<M>(t)->*M)(GET_X_LPARAM(l), GET_Y_LPARAM(l));
    return 0;
}
// HBRUSH OnCtlColor(CDC*, CWnd*, UINT ctlColor)
template <auto M, UINT kind>
LRESULT CtlColorThunk(CCmdTarget* t, WPARAM w, LPARAM l) {
    return reinterpret_cast<LRESULT>((Target<M>(t)->*M)(
        DcFromHandle(reinterpret_cast<HDC>(w)), WindowFromHandle(reinterpret_cast<HWND>(l)), kind));
}
// BOOL OnEraseBkgnd(CDC*)
template <auto M>
LRESULT EraseThunk(CCmdTarget* t, WPARAM w, LPARAM) {
    return static_cast<LRESULT>((Target<M>(t)->*M)(DcFromHandle(reinterpret_cast<HDC>(w))));
}

}  // namespace mfc

// Declares the map of a class (in its body).
#define DECLARE_MESSAGE_MAP()                            \
protected:                                               \
    static const ::mfc::MessageMap* GetThisMessageMap(); \
    const ::mfc::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                 \
    const ::mfc::MessageMap* theClass::GetMessageMap() const { \
        return GetThisMessageMap();                            \
    }                                                          \
    const ::mfc::MessageMap* theClass::GetThisMessageMap() {   \
        using ThisClass = theClass;                            \
        using TheBaseClass = baseClass;                        \
        static_assert(sizeof(ThisClass*) > 0, "");             \
        static const ::mfc::MessageMapEntry kEntries[] = {
#define END_MESSAGE_MAP()                                                               \
    { 0, 0, 0, 0, nullptr }                                                             \
    }                                                                                   \
    ;                                                                                   \
    static const ::mfc::MessageMap kMap = {&TheBaseClass::GetThisMessageMap, kEntries}; \
    return &kMap;                                                                       \
    }

// WM_COMMAND rows.
#define ON_COMMAND(id, fn) \
    {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), &::mfc::VoidThunk<fn>},
#define ON_COMMAND_RANGE(first, last, fn) \
    {WM_COMMAND, 0, static_cast<UINT>(first), static_cast<UINT>(last), &::mfc::RangeThunk<fn>},
#define ON_CONTROL(code, id, fn)                                                        \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
     &::mfc::VoidThunk<fn>},
#define ON_CONTROL_RANGE(code, first, last, fn)                                              \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last), \
     &::mfc::RangeThunk<fn>},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)

// WM_NOTIFY rows.
#define ON_NOTIFY(code, id, fn)                                                        \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
     &::mfc::NotifyThunk<fn>},
#define ON_NOTIFY_RANGE(code, first, last, fn)                                              \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last), \
     &::mfc::NotifyRangeThunk<fn>},

// Any message, handler LRESULT (WPARAM, LPARAM).
#define ON_MESSAGE(message, fn) {static_cast<UINT>(message), 0, 0, 0, &::mfc::MessageThunk<fn>},

// Window messages with their standard handlers.
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, &::mfc::TimerThunk<&ThisClass::OnTimer>},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, &::mfc::VoidThunk<&ThisClass::OnClose>},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, &::mfc::VoidThunk<&ThisClass::OnDestroy>},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, &::mfc::VoidThunk<&ThisClass::OnPaint>},
#define ON_WM_SYSCOMMAND() \
    {WM_SYSCOMMAND, 0, 0, 0, &::mfc::SysCommandThunk<&ThisClass::OnSysCommand>},
#define ON_WM_QUERYDRAGICON() \
    {WM_QUERYDRAGICON, 0, 0, 0, &::mfc::HandleResultThunk<&ThisClass::OnQueryDragIcon>},
#define ON_WM_SIZE() {WM_SIZE, 0, 0, 0, &::mfc::SizeThunk<&ThisClass::OnSize>},
#define ON_WM_KEYDOWN() {WM_KEYDOWN, 0, 0, 0, &::mfc::KeyThunk<&ThisClass::OnKeyDown>},
#define ON_WM_KEYUP() {WM_KEYUP, 0, 0, 0, &::mfc::KeyThunk<&ThisClass::OnKeyUp>},
#define ON_WM_CHAR() {WM_CHAR, 0, 0, 0, &::mfc::KeyThunk<&ThisClass::OnChar>},
// int OnCreate(LPCREATESTRUCT)
#define ON_WM_CREATE() {WM_CREATE, 0, 0, 0, &::mfc::CreateThunk<&ThisClass::OnCreate>},
// void OnShowWindow(BOOL show, UINT status)
#define ON_WM_SHOWWINDOW() \
    {WM_SHOWWINDOW, 0, 0, 0, &::mfc::ShowWindowThunk<&ThisClass::OnShowWindow>},
// void OnActivate(UINT state, CWnd* other, BOOL minimized)
#define ON_WM_ACTIVATE() {WM_ACTIVATE, 0, 0, 0, &::mfc::ActivateThunk<&ThisClass::OnActivate>},
// void OnMove(int x, int y)
#define ON_WM_MOVE() {WM_MOVE, 0, 0, 0, &::mfc::MoveThunk<&ThisClass::OnMove>},
// void OnSetFocus(CWnd* previous), void OnKillFocus(CWnd* next)
#define ON_WM_SETFOCUS() {WM_SETFOCUS, 0, 0, 0, &::mfc::FocusThunk<&ThisClass::OnSetFocus>},
#define ON_WM_KILLFOCUS() {WM_KILLFOCUS, 0, 0, 0, &::mfc::FocusThunk<&ThisClass::OnKillFocus>},

// Mouse: void OnXxx(UINT flags, CPoint client point)
#define ON_WM_MOUSEMOVE() {WM_MOUSEMOVE, 0, 0, 0, &::mfc::MouseThunk<&ThisClass::OnMouseMove>},
#define ON_WM_LBUTTONDOWN() \
    {WM_LBUTTONDOWN, 0, 0, 0, &::mfc::MouseThunk<&ThisClass::OnLButtonDown>},
#define ON_WM_LBUTTONUP() {WM_LBUTTONUP, 0, 0, 0, &::mfc::MouseThunk<&ThisClass::OnLButtonUp>},
#define ON_WM_LBUTTONDBLCLK() \
    {WM_LBUTTONDBLCLK, 0, 0, 0, &::mfc::MouseThunk<&ThisClass::OnLButtonDblClk>},
#define ON_WM_RBUTTONDOWN() \
    {WM_RBUTTONDOWN, 0, 0, 0, &::mfc::MouseThunk<&ThisClass::OnRButtonDown>},
#define ON_WM_RBUTTONUP() {WM_RBUTTONUP, 0, 0, 0, &::mfc::MouseThunk<&ThisClass::OnRButtonUp>},
#define ON_WM_RBUTTONDBLCLK() \
    {WM_RBUTTONDBLCLK, 0, 0, 0, &::mfc::MouseThunk<&ThisClass::OnRButtonDblClk>},
#define ON_WM_MBUTTONDOWN() \
    {WM_MBUTTONDOWN, 0, 0, 0, &::mfc::MouseThunk<&ThisClass::OnMButtonDown>},
#define ON_WM_MBUTTONUP() {WM_MBUTTONUP, 0, 0, 0, &::mfc::MouseThunk<&ThisClass::OnMButtonUp>},
#define ON_WM_MBUTTONDBLCLK() \
    {WM_MBUTTONDBLCLK, 0, 0, 0, &::mfc::MouseThunk<&ThisClass::OnMButtonDblClk>},
#define ON_WM_MOUSEHOVER() {WM_MOUSEHOVER, 0, 0, 0, &::mfc::MouseThunk<&ThisClass::OnMouseHover>},
// void OnMouseLeave()
#define ON_WM_MOUSELEAVE() {WM_MOUSELEAVE, 0, 0, 0, &::mfc::VoidThunk<&ThisClass::OnMouseLeave>},
// BOOL OnMouseWheel(UINT flags, short delta, CPoint screen point)
#define ON_WM_MOUSEWHEEL() {WM_MOUSEWHEEL, 0, 0, 0, &::mfc::WheelThunk<&ThisClass::OnMouseWheel>},
// BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
#define ON_WM_SETCURSOR() {WM_SETCURSOR, 0, 0, 0, &::mfc::SetCursorThunk<&ThisClass::OnSetCursor>},
// void OnCaptureChanged(CWnd* newCapture)
#define ON_WM_CAPTURECHANGED() \
    {WM_CAPTURECHANGED, 0, 0, 0, &::mfc::WindowParamThunk<&ThisClass::OnCaptureChanged>},
// void OnHScroll(UINT code, UINT pos, CScrollBar*), OnVScroll likewise
#define ON_WM_HSCROLL() {WM_HSCROLL, 0, 0, 0, &::mfc::ScrollThunk<&ThisClass::OnHScroll>},
#define ON_WM_VSCROLL() {WM_VSCROLL, 0, 0, 0, &::mfc::ScrollThunk<&ThisClass::OnVScroll>},

// Drawing and colours.
// void OnDrawItem(int id, LPDRAWITEMSTRUCT)
#define ON_WM_DRAWITEM() {WM_DRAWITEM, 0, 0, 0, &::mfc::DrawItemThunk<&ThisClass::OnDrawItem>},
// BOOL OnEraseBkgnd(CDC*)
#define ON_WM_ERASEBKGND() {WM_ERASEBKGND, 0, 0, 0, &::mfc::EraseThunk<&ThisClass::OnEraseBkgnd>},
// HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor)
#define ON_WM_CTLCOLOR()                                                                          \
    {WM_CTLCOLORSTATIC, 0, 0, 0, &::mfc::CtlColorThunk<&ThisClass::OnCtlColor, CTLCOLOR_STATIC>}, \
        {WM_CTLCOLOREDIT, 0, 0, 0, &::mfc::CtlColorThunk<&ThisClass::OnCtlColor, CTLCOLOR_EDIT>}, \
        {WM_CTLCOLORBTN, 0, 0, 0, &::mfc::CtlColorThunk<&ThisClass::OnCtlColor, CTLCOLOR_BTN>},   \
        {WM_CTLCOLORLISTBOX, 0, 0, 0,                                                             \
         &::mfc::CtlColorThunk<&ThisClass::OnCtlColor, CTLCOLOR_LISTBOX>},                        \
        {WM_CTLCOLORDLG, 0, 0, 0, &::mfc::CtlColorThunk<&ThisClass::OnCtlColor, CTLCOLOR_DLG>},

// A control's own notification (reflected, before its parent sees it):
// void Handler(NMHDR*, LRESULT*)
#define ON_NOTIFY_REFLECT(code, fn)                                            \
    {WM_NOTIFY, static_cast<UINT>(code), ::mfc::kReflectId, ::mfc::kReflectId, \
     &::mfc::NotifyThunk<fn>},
