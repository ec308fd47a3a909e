#include "browserctl/pages/system/SysPageControls.h"

namespace syspages {

void AddComboItem(CWnd* combo, const char* text, int data) {
    if (!combo) {
        return;
    }
    const auto at = combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    combo->SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(data));
}

int ComboPosition(CWnd* combo) {
    return combo ? static_cast<int>(combo->SendMessage(CB_GETCURSEL)) : -1;
}

CRect ChildRect(CWnd& dialog, int id) {
    CRect r;
    if (CWnd* c = dialog.GetDlgItem(id)) {
        c->GetWindowRect(&r);
        dialog.ScreenToClient(&r);
    }
    return r;
}

void MoveChildTop(CWnd& dialog, int id, int top) {
    if (CWnd* c = dialog.GetDlgItem(id)) {
        const CRect r = ChildRect(dialog, id);
        c->MoveWindow(r.left, top, r.Width(), r.Height());
    }
}

void MoveChildLeft(CWnd& dialog, int id, int left) {
    if (CWnd* c = dialog.GetDlgItem(id)) {
        const CRect r = ChildRect(dialog, id);
        c->MoveWindow(left, r.top, r.Width(), r.Height());
    }
}

int MediumTextId(uint8_t medium) {
    switch (medium) {
        case 0:
            return 810;
        case 1:
            return 809;
        case 3:
            return 808;
        case 4:
            return 807;
        case 5:
            return 806;
        default:
            return 272;
    }
}

}  // namespace syspages
