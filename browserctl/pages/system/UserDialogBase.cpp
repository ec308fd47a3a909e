#include "browserctl/pages/system/UserDialogBase.h"

#include "browserctl/core/EngineUtils.h"
#include "browserctl/core/TextConvert.h"

CString CUserDialogBase::Text(int id) const {
    return m_control ? m_control->GetLangTextById(id) : CString();
}

void CUserDialogBase::ShowCheck(int textId) {
    MessageBox(Text(textId), "Error", MB_OK);
}

std::string CUserDialogBase::EditText(int id) {
    CString text;
    GetDlgItemText(id, text);
    return text.str();
}

bool CUserDialogBase::CutToBytes(int id, size_t maxBytes) {
    CString text;
    GetDlgItemText(id, text);
    std::string ansi;
    CStringToStdAnsi(text, ansi);
    if (ansi.size() <= maxBytes) {
        return false;
    }
    while (text.GetLength() > 0) {
        text = text.Left(text.GetLength() - 1);
        CStringToStdAnsi(text, ansi);
        if (ansi.size() <= maxBytes) {
            break;
        }
    }
    SetDlgItemText(id, text);
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(id))) {
        edit->SetSel(text.GetLength(), text.GetLength());
    }
    return true;
}

void CUserDialogBase::LimitEdit(int id, int characters) {
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(id))) {
        edit->LimitText(characters);
    }
}

void CUserDialogBase::Enable(int id, bool enabled) {
    if (CWnd* c = GetDlgItem(id)) {
        c->EnableWindow(enabled ? TRUE : FALSE);
    }
}

std::string CUserDialogBase::TextFolder() const {
    std::string folder = m_textFolder;
    if (folder.empty()) {
        GetModuleFolder(folder);
    }
    return folder;
}
