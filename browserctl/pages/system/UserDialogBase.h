#pragma once

// What the user, group and password dialogs share: the control they take texts
// from, their own copy of the device's user table, the record they hand back on
// OK (both wiped when the dialog goes: they carry passwords), the boxes their
// checks show (caption "Error", OK) and the typing rules' text cuts. None of
// them talks to the device. UI thread only; each lives on the page's stack for
// one modal run.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "browserctl/pages/system/UserEdits.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CUserDialogBase : public CDialog {
public:
    CUserDialogBase(UINT idd, CWnd* parent) : CDialog(idd, parent) {}

    // control: borrowed, for texts (may be null); table: copied.
    void SetControl(IPageControl* control) { m_control = control; }
    void SetTable(const std::vector<uint8_t>& table) { m_table.Assign(table); }
    // The folder of the device-log text files (default: the module folder).
    void SetTextFolder(const std::string& folder) { m_textFolder = folder; }
    // The record built on OK (empty before).
    const std::vector<uint8_t>& Record() const { return m_record.bytes(); }

protected:
    CString Text(int id) const;
    // The caption and the controls' texts by text id ({control, text id} pairs).
    template <size_t N>
    void ApplyTexts(int captionId, const std::pair<int, int> (&texts)[N]) {
        SetWindowText(Text(captionId));
        for (const auto& [control, text] : texts) {
            SetDlgItemText(control, Text(text));
        }
    }
    // The typing limit of an edit, in characters.
    void LimitEdit(int id, int characters);
    // The check's text in a box captioned "Error"; the dialog stays open.
    void ShowCheck(int textId);
    // The text of an edit as typed (UTF-8).
    std::string EditText(int id);
    // Cuts an edit's text while its system code-page form has more than maxBytes bytes
    // (one character at a time), caret to the end; true when it was cut.
    bool CutToBytes(int id, size_t maxBytes);
    void Enable(int id, bool enabled);
    std::string TextFolder() const;

    IPageControl* m_control = nullptr;
    userpage::SecretBuffer m_table;
    userpage::SecretBuffer m_record;
    std::string m_textFolder;
};
