#include "browserctl/pages/engine/FieldBinder.h"

#include <arpa/inet.h>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/CfgControls.h"
#include "platform/mfc/Mfc.h"

namespace pages {

namespace {

// kind 7's pair {unchecked, checked}; missing bytes read 0.
int PairValue(const tagCfgFieldBind& b, int index) {
    uint32_t v = 0;
    ORLEX::Bytes::loadLE32(b.valuePair.data(), b.valuePair.size(), static_cast<size_t>(index) * 4,
                           v);
    return static_cast<int32_t>(v);
}

uint32_t NetworkField(const tagCfgField& f) {
    pages::FieldRef r = f.Ref();
    if (!r.Valid() || FieldWidth(f.type, f.size) != 4) {
        return 0;
    }
    return ORLEX::Bytes::loadBE32(r.Bytes());
}

int StoreNetworkField(tagCfgField& f, uint32_t hostOrder) {
    pages::FieldRef r = f.Ref();
    if (!r.Valid() || FieldWidth(f.type, f.size) != 4) {
        return 0;
    }
    ORLEX::Bytes::storeBE32(r.Bytes(), hostOrder);
    return 1;
}

int ValidSelection(const CWnd& combo) {
    int sel = static_cast<int>(combo.SendMessage(CB_GETCURSEL));
    int count = static_cast<int>(combo.SendMessage(CB_GETCOUNT));
    return sel >= 0 && sel < count ? sel : -1;
}

}  // namespace

CString DottedAddress(uint32_t a) {
    CString s;
    s.Format("%u.%u.%u.%u", (a >> 24) & 0xFF, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
    return s;
}

uint32_t ParseDottedAddress(const CString& text) {
    return ntohl(inet_addr(text.GetString()));
}

int ShowBinding(CDialog& dialog, int controlId, const tagCfgFieldBind& b) {
    CWnd* c = dialog.GetDlgItem(controlId);
    const tagCfgField& f = b.field;
    if (!c) {
        return b.kind == kBindText || b.kind == kBindCheck || b.kind == kBindCombo ? 1 : 0;
    }
    switch (b.kind) {
        case kBindText:
        case kBindTextKeep:
            c->SetWindowText(f.ToText());
            return 1;
        case kBindCheck:
            c->SendMessage(BM_SETCHECK, static_cast<WPARAM>(f.ToInt()));
            return 1;
        case kBindCombo:
            ComboSelectByData(f.ToInt(), static_cast<CComboBox*>(c));
            return 1;
        case kBindComboValue:
            ComboSelectByData(f.ToInt(), static_cast<CComboBox*>(c));
            return 1;
        case kBindIpAddress:
            c->SendMessage(IPM_SETADDRESS, 0, static_cast<LPARAM>(ParseDottedAddress(f.ToText())));
            return 1;
        case kBindIpNumber:
            c->SendMessage(IPM_SETADDRESS, 0, static_cast<LPARAM>(NetworkField(f)));
            return 1;
        case kBindSlider:
            c->SendMessage(TBM_SETPOS, TRUE, f.ToInt());
            return 1;
        case kBindRadio:
            if (f.ToInt() == b.compare) {
                c->SendMessage(BM_SETCHECK, BST_CHECKED);
            }
            return 1;
        case kBindCheckPair:
            c->SendMessage(BM_SETCHECK, f.ToInt() == PairValue(b, 1) ? BST_CHECKED : BST_UNCHECKED);
            return 1;
        case kBindCheckNonZero:
            c->SendMessage(BM_SETCHECK, f.ToInt() != 0 ? BST_CHECKED : BST_UNCHECKED);
            return 1;
        case kBindComboPosition: {
            int v = f.ToInt();
            int count = static_cast<int>(c->SendMessage(CB_GETCOUNT));
            c->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(v >= 0 && v < count ? v : -1));
            return 1;
        }
        case kBindComboSwitch:
            c->SendMessage(CB_SETCURSEL, f.ToInt() != 0 ? 1 : 0);
            return 1;
        default:
            return 0;
    }
}

int ReadBinding(CDialog& dialog, int controlId, tagCfgFieldBind& b) {
    CWnd* c = dialog.GetDlgItem(controlId);
    tagCfgField& f = b.field;
    if (b.kind == kBindCombo) {
        dialog.UpdateData(TRUE);
    }
    if (!c) {
        switch (b.kind) {
            case kBindText:
                return f.FromText(CString());
            case kBindCheck:
                return f.FromInt(0);
            case kBindCombo:
                return f.FromInt(-1);
            default:
                return 0;
        }
    }
    switch (b.kind) {
        case kBindText:
        case kBindTextKeep: {
            CString text;
            c->GetWindowText(text);
            return f.FromText(text);
        }
        case kBindCheck:
            return f.FromInt(static_cast<int>(c->SendMessage(BM_GETCHECK)));
        case kBindCombo:
            return f.FromInt(ComboGetSelData(static_cast<CComboBox*>(c)));
        case kBindIpAddress:
        case kBindIpNumber: {
            DWORD a = 0;
            c->SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&a));
            return b.kind == kBindIpAddress ? f.FromText(DottedAddress(a))
                                            : StoreNetworkField(f, a);
        }
        case kBindSlider:
            return f.FromInt(static_cast<int>(c->SendMessage(TBM_GETPOS)));
        case kBindRadio:
            return c->SendMessage(BM_GETCHECK) == BST_CHECKED ? f.FromInt(b.compare) : 1;
        case kBindCheckPair:
            return f.FromInt(PairValue(b, c->SendMessage(BM_GETCHECK) == BST_CHECKED ? 1 : 0));
        case kBindCheckNonZero:
            return f.FromInt(c->SendMessage(BM_GETCHECK) == BST_CHECKED ? 1 : 0);
        case kBindComboValue: {
            int sel = ValidSelection(*c);
            return sel < 0 ? 1
                           : f.FromInt(static_cast<int>(
                                 c->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(sel))));
        }
        case kBindComboPosition: {
            int sel = ValidSelection(*c);
            return sel < 0 ? 1 : f.FromInt(sel);
        }
        case kBindComboSwitch: {
            if (ValidSelection(*c) != 1) {
                return f.FromInt(0);
            }
            CString text;
            dialog.GetDlgItemText(b.linkControl, text);
            int v = ParseDecimal(text.GetString());
            v = v < b.minimum ? b.minimum : v > b.maximum ? b.maximum : v;
            return f.FromInt(v);
        }
        default:
            return 0;
    }
}

}  // namespace pages
