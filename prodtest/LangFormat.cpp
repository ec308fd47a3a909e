#include "prodtest/LangFormat.h"

#include "platform/mfc/Mfc.h"
#include "prodtest/LangText.h"

std::string FillLangText(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            char kind = text[i + 1];
            if (kind == '%') {
                out += '%';
                ++i;
                continue;
            }
            if ((kind == 's' || kind == 'd') && next < values.size()) {
                out += values[next++];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

void LoadLangCaptions(CWnd& dialog, const std::string& section,
                      const std::vector<LangCaption>& captions) {
    if (ReadLanguageSetting().empty()) {
        return;
    }
    CString title;
    dialog.GetWindowText(title);
    dialog.SetWindowText(GetLangTextOr(section, "caption", title.str()).c_str());
    for (const LangCaption& c : captions) {
        CString text;
        dialog.GetDlgItemText(c.id, text);
        dialog.SetDlgItemText(c.id, GetLangTextOr(section, c.key, text.str()).c_str());
    }
}
