#pragma once

// The fixed identity of the control module: type library, interfaces,
// classes and ProgIDs, and the control's window messages.

#include "platform/com/Guid.h"
#include "platform/mfc/WinUser.h"

// Type library KQ410Lib 1.0, locale 0x409.
constexpr GUID LIBID_KQ410Lib = {
    0x5A3C1E20, 0x4B7D, 0x4E51, {0x9C, 0x2A, 0x61, 0x0D, 0x7F, 0x33, 0xA4, 0x10}};
constexpr IID IID_DKQ410DVR = {
    0x5A3C1E21, 0x4B7D, 0x4E51, {0x9C, 0x2A, 0x61, 0x0D, 0x7F, 0x33, 0xA4, 0x10}};
constexpr IID IID_DKQ410DVREvents = {
    0x5A3C1E22, 0x4B7D, 0x4E51, {0x9C, 0x2A, 0x61, 0x0D, 0x7F, 0x33, 0xA4, 0x10}};
constexpr CLSID CLSID_KQ410DVR = {
    0x5A3C1E23, 0x4B7D, 0x4E51, {0x9C, 0x2A, 0x61, 0x0D, 0x7F, 0x33, 0xA4, 0x10}};
constexpr CLSID CLSID_KQ410PropPage = {
    0x5A3C1E24, 0x4B7D, 0x4E51, {0x9C, 0x2A, 0x61, 0x0D, 0x7F, 0x33, 0xA4, 0x10}};

constexpr const char* kKQ410ProgId = "OCXControl.OCXControl.1";
constexpr const char* kKQ410PropPageProgId = "OCXControl.OCXControlPropPage.1";
constexpr const char* kKQ410TypeName = "Control";            // string 1
constexpr const char* kKQ410PropPageName = "Property Page";  // string 2
// Recompose on resize, cannot link inside, inside-out, activate when visible,
// set client site first.
constexpr DWORD kKQ410MiscStatus = 0x20191;

// The control window's messages.
constexpr UINT WM_PLAYBACK_POSITION = WM_USER + 6;  // wParam remote-playback handle, lParam float
constexpr UINT WM_UPGRADE_REPORT = WM_USER + 7;     // wParam login, lParam value
// Snapshot burst timers.
constexpr UINT_PTR kFirstBurstTimer = 1000;
constexpr UINT_PTR kLastBurstTimer = 1999;
// The linkage worker's post: one queued alarm record to link (UI thread).
constexpr UINT WM_ALARM_LINKAGE = WM_USER + 0x7A1;
