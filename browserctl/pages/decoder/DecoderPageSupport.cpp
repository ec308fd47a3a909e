#include "browserctl/pages/decoder/DecoderPageSupport.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "browserctl/core/TextConvert.h"
#include "browserctl/pages/engine/FieldCodec.h"

namespace pages::decoder {

void ShowControl(CWnd& page, int id, bool shown) {
    if (CWnd* item = page.GetDlgItem(id)) {
        item->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
}

CRect ChildRect(CWnd& page, int id) {
    CRect rect(0, 0, 0, 0);
    if (CWnd* item = page.GetDlgItem(id)) {
        item->GetWindowRect(&rect);
        page.ScreenToClient(&rect);
    }
    return rect;
}

void SelectByData(CWnd& page, int id, int value) {
    auto* combo = static_cast<CComboBox*>(page.GetDlgItem(id));
    if (combo == nullptr) {
        return;
    }
    for (int i = 0; i < combo->GetCount(); ++i) {
        if (static_cast<int>(combo->GetItemData(i)) == value) {
            combo->SetCurSel(i);
            return;
        }
    }
}

int SelectedData(CWnd& page, int id) {
    auto* combo = static_cast<CComboBox*>(page.GetDlgItem(id));
    if (combo == nullptr) {
        return kNoSelection;
    }
    int sel = combo->GetCurSel();
    if (sel < 0 || sel >= combo->GetCount()) {
        return kNoSelection;
    }
    return static_cast<int>(combo->GetItemData(sel));
}

void FillKinds(CWnd& page, int id, const DecoderAbility& ability, const CString& ipc,
               const CString& onvif) {
    auto* combo = static_cast<CComboBox*>(page.GetDlgItem(id));
    if (combo == nullptr) {
        return;
    }
    combo->ResetContent();
    if (!ability.answered) {
        return;
    }
    if ((ability.kinds & 1) != 0) {
        combo->SetItemData(combo->AddString(ipc), 0);
    }
    if ((ability.kinds & 2) != 0) {
        combo->SetItemData(combo->AddString(onvif), 18);
    }
}

CString Utf8FieldText(const uint8_t* field, size_t size) {
    const char* text = reinterpret_cast<const char*>(field);
    CString out;
    StdUtf8ToCString(out, std::string(text, strnlen(text, size)));
    return out;
}

void StoreUtf8Field(const CString& text, uint8_t* field, size_t size, size_t maxBytes) {
    std::memset(field, 0, size);
    std::string bytes = EncodeCut(text, false, std::min(maxBytes, size));
    std::memcpy(field, bytes.data(), std::min(bytes.size(), size));
}

}  // namespace pages::decoder
