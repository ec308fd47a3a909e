#include "browserctl/pages/engine/CfgControls.h"

#include <cstring>

#include "bedrock/CodePage.h"
#include "browserctl/core/EditLimits.h"
#include "browserctl/pages/engine/FieldCodec.h"
#include "platform/mfc/Mfc.h"

int ComboSelectByData(int value, CWnd* combo) {
    if (!combo) {
        return 0;
    }
    int count = static_cast<int>(combo->SendMessage(CB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(combo->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(i))) == value) {
            combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(i));
            return 1;
        }
    }
    return 0;
}

int ComboGetSelData(CWnd* combo) {
    if (!combo) {
        return -1;
    }
    int sel = static_cast<int>(combo->SendMessage(CB_GETCURSEL));
    if (sel < 0) {
        return -1;
    }
    return static_cast<int>(combo->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(sel)));
}

void SliderSetRangePos(int minimum, int maximum, int position, CWnd* slider) {
    if (!slider) {
        return;
    }
    slider->SendMessage(TBM_SETRANGEMIN, FALSE, minimum);
    slider->SendMessage(TBM_SETRANGEMAX, FALSE, maximum);
    if (position >= minimum && position <= maximum) {
        slider->SendMessage(TBM_SETPOS, TRUE, position);
    }
}

void TruncateEditText(int limit, CWnd* edit) {
    if (!edit || limit < 1) {
        return;
    }
    CString text;
    edit->GetWindowText(text);
    if (ORLEX::toAnsi(text.str()).size() <= static_cast<size_t>(limit)) {
        return;
    }
    std::string cut = pages::EncodeCut(text, true, static_cast<size_t>(limit));
    edit->SetWindowText(CString(ORLEX::fromAnsi(cut)));
}

void ClampEditNumber(int minimum, int maximum, CWnd* edit) {
    if (edit) {
        ClampEditValue(*edit, minimum, maximum);
    }
}

void CStringToAnsi(char* buffer, int size, const CString& text) {
    if (!buffer || size <= 0) {
        return;
    }
    std::memset(buffer, 0, static_cast<size_t>(size));
    std::string bytes = pages::EncodeCut(text, true, static_cast<size_t>(size) - 1);
    std::memcpy(buffer, bytes.data(), bytes.size());
}

CString AnsiToCString(const char* ansi) {
    return ansi ? CString(ORLEX::fromAnsi(ansi)) : CString();
}
