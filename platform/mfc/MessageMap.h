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
// class's map is searched first, then its base classes' maps.

#include "platform/mfc/WinUser.h"

class CCmdTarget;

namespace mfc {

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
#define ON_WM_CHAR() {WM_CHAR, 0, 0, 0, &::mfc::KeyThunk<&ThisClass::OnChar>},
