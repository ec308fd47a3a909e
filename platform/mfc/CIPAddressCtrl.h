#pragma once

// IP address control ("SysIPAddress32"): four fields of 0..255 (a field may
// be blank). Addresses are host-order values (MAKEIPADDRESS: first field most
// significant). A field the user changed sends IPN_FIELDCHANGED (NMIPADDRESS
// with the field and its value, -1 when blank) as the user leaves it, and
// EN_CHANGE while typing. The window text is the dotted address.

#include "platform/mfc/CWnd.h"
#include "platform/mfc/CommCtrl.h"

class MFC_API CIPAddressCtrl : public CWnd {
public:
    // Creates the control as a child of parent (WS_CHILD is added).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_IPADDRESS, "", style, rect, parent, id);
    }
    using CWnd::Create;

    void SetAddress(DWORD address) { SendMessage(IPM_SETADDRESS, 0, static_cast<LPARAM>(address)); }
    void SetAddress(BYTE f0, BYTE f1, BYTE f2, BYTE f3) {
        SetAddress(MAKEIPADDRESS(f0, f1, f2, f3));
    }
    // The address (blank fields read 0); returns the number of non-blank fields.
    int GetAddress(DWORD& address) const {
        return static_cast<int>(SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)));
    }
    int GetAddress(BYTE& f0, BYTE& f1, BYTE& f2, BYTE& f3) const {
        DWORD a = 0;
        int n = GetAddress(a);
        f0 = static_cast<BYTE>(FIRST_IPADDRESS(a));
        f1 = static_cast<BYTE>(SECOND_IPADDRESS(a));
        f2 = static_cast<BYTE>(THIRD_IPADDRESS(a));
        f3 = static_cast<BYTE>(FOURTH_IPADDRESS(a));
        return n;
    }
    void ClearAddress() { SendMessage(IPM_CLEARADDRESS); }
    BOOL IsBlank() const { return static_cast<BOOL>(SendMessage(IPM_ISBLANK)); }
    void SetFieldFocus(WORD field) { SendMessage(IPM_SETFOCUS, field); }
};
