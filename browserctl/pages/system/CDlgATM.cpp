#include "browserctl/pages/system/CDlgATM.h"

#include <cstring>
#include <string>

#include "browserctl/pages/engine/FieldCodec.h"
#include "browserctl/pages/engine/tagCfgFieldBind.h"

using namespace pages;

CDlgATM::CDlgATM(CWnd* parent) : CDlgCfgBase(IDD, parent) {}

void CDlgATM::InitPage() {
    m_editCopy = m_group;
    m_recordSize = kGroupBytes;
    m_command = 0;
    const CString position = LangText("disppos");
    const int data[] = {0};
    FillCombo(kPositionCombo, &position, 1, 0, data);
    for (int j = 0; j < 4; ++j) {
        SetTextLimit(1073 + 3 * j, 32);
    }
}

int CDlgATM::BindFields() {
    BindField(kPositionCombo, kBindCombo, m_group, kFieldI32, 4);
    for (int j = 0; j < 4; ++j) {
        uint8_t* field = m_group + 4 + 40 * j;
        BindField(1071 + 3 * j, kBindText, field, kFieldI32, 4);
        BindField(1072 + 3 * j, kBindText, field + 4, kFieldI32, 4);
        BindField(1073 + 3 * j, kBindText, field + 8, kFieldUtf8, 32);
    }
    return 1;
}

void StoreCardTitle(const CWnd& dialog, int control, uint8_t* field32) {
    CString text;
    if (CWnd* edit = dialog.GetDlgItem(control)) {
        edit->GetWindowText(text);
    }
    const std::string bytes = EncodeCut(text, false, 32);
    std::memset(field32, 0, 32);
    std::memcpy(field32, bytes.data(), bytes.size());
}

int CDlgATM::ReadControls() {
    const int r = CDlgCfgBase::ReadControls();
    for (int j = 0; j < 4; ++j) {
        StoreCardTitle(*this, 1073 + 3 * j, m_group + 4 + 40 * j + 8);
    }
    return r;
}

void CDlgATM::OnOK() {
    ReadControls();
    EndDialog(IDOK);
}

void CDlgATM::OnCancel() {
    EndDialog(IDCANCEL);
}
