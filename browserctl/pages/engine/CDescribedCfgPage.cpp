#include "browserctl/pages/engine/CDescribedCfgPage.h"

#include <cstring>

#include "browserctl/pages/engine/CfgControls.h"
#include "browserctl/pages/engine/DescriptionUi.h"

using namespace pages;

CDescribedCfgPage::CDescribedCfgPage(const PageDescription& description, bool withTemplate)
    : CDlgCfgBase(withTemplate ? static_cast<UINT>(description.dialogId) : 0, nullptr),
      m_description(description) {
    for (const RecordSpec& r : description.records) {
        m_records.emplace_back(static_cast<size_t>(r.size), 0);
    }
    m_answered.assign(m_records.size(), 0);
}

void CDescribedCfgPage::InitPage() {
    if (m_description.records.count > 0) {
        const RecordSpec& r = m_description.records[0];
        m_command = r.id;
        m_channel = r.channel;
        m_recordSize = r.size;
        m_device.assign(static_cast<size_t>(r.size), 0);
        m_edit.assign(static_cast<size_t>(r.size), 0);
        m_deviceCopy = m_device.data();
        m_editCopy = m_edit.data();
    }
    m_ownProgress = m_description.ownProgress ? 1 : 0;
    if (m_description.translateDialog && m_control) {
        m_control->TranslateDialog(*this);
    }
    ApplyTexts(*this, m_control, m_description.texts);
    FillCombos(*this, m_control, m_description.combos);
    for (const SliderSpec& s : m_description.sliders) {
        SliderSetRangePos(s.minimum, s.maximum, s.minimum, GetDlgItem(s.slider));
        if (s.label != 0) {
            BindSliderLabel(s.slider, s.label);
        }
    }
    for (const EditRule& e : m_description.edits) {
        if (e.op == EditOp::AnsiLimitOnChange) {
            SetTextLimit(e.control, e.a);
        } else if (e.op == EditOp::ClampOnLeave) {
            SetNumberRange(e.control, e.a, e.b);
        }
    }
    // The records after the first: abilities and states asked once.
    for (int i = 1; i < m_description.records.count; ++i) {
        const RecordSpec& r = m_description.records[i];
        std::vector<uint8_t>& buffer = m_records[static_cast<size_t>(i)];
        std::fill(buffer.begin(), buffer.end(), 0);
        int returned = 0;
        int result = -1;
        if (m_control && r.source == Source::Ability) {
            result = m_control->QueryDevAbility(m_login, static_cast<int>(r.id), buffer.data(),
                                                r.size, &returned);
        } else if (m_control && r.source == Source::State) {
            result = m_control->QueryDevState(m_login, static_cast<int>(r.id), buffer.data(),
                                              r.size, &returned);
        }
        m_answered[static_cast<size_t>(i)] = result == 1;
    }
    ApplyRules(*this, m_description.rules, *this, RuleMoment::Opening);
}

int CDescribedCfgPage::BindFields() {
    for (const Binding& b : m_description.bindings) {
        if (b.field.record != 0 || !m_editCopy) {
            continue;  // page-base bindings edit the page's record only
        }
        int32_t pair[2] = {b.pairOff, b.pairOn};
        BindField(b.control, b.kind, m_editCopy + b.field.offset, b.field.type, b.field.size, 0, 0,
                  b.kind == kBindCheckPair ? pair : nullptr,
                  b.kind == kBindCheckPair ? static_cast<int>(sizeof(pair)) : 0);
        if (tagCfgFieldBind* bind = m_bindings[b.control].get()) {
            bind->linkControl = b.link;
            bind->minimum = b.minimum;
            bind->maximum = b.maximum;
        }
    }
    return 1;
}

int CDescribedCfgPage::ShowConfig() {
    int r = CDlgCfgBase::ShowConfig();
    ShowCells(*this, m_description.cells, *this);
    ApplyRules(*this, m_description.rules, *this, RuleMoment::AfterShow);
    return r;
}

int CDescribedCfgPage::Validate() {
    for (const Validation& v : m_description.validations) {
        if (!v.ok(*this)) {
            MessageBox(PageText(m_control, v.textId, v.key), "", MB_OK);
            return 0;
        }
    }
    return 1;
}

BOOL CDescribedCfgPage::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (GetSafeHwnd()) {
        int id = static_cast<int>(nID);
        for (const EditRule& e : m_description.edits) {
            if (e.control == id && e.op == EditOp::ClampOnChange && nCode == EN_CHANGE) {
                ApplyEditRules(*this, m_description.edits, id, nCode);
                break;
            }
        }
        if (IsRuleTrigger(m_description.rules, id) &&
            (nCode == CBN_SELCHANGE || nCode == BN_CLICKED || nCode == EN_CHANGE)) {
            ApplyRules(*this, m_description.rules, *this, RuleMoment::Trigger, id);
        }
    }
    if (CDlgCfgBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
        return TRUE;
    }
    if (nCode == BN_CLICKED && nID != 0) {
        if (static_cast<int>(nID) == m_description.saveButton) {
            Save();
            return TRUE;
        }
        if (static_cast<int>(nID) == m_description.refreshButton) {
            Refresh();
            return TRUE;
        }
    }
    return FALSE;
}

const uint8_t* CDescribedCfgPage::RecordBytes(int index) const {
    if (index == 0) {
        return m_editCopy;
    }
    return index > 0 && static_cast<size_t>(index) < m_records.size()
               ? m_records[static_cast<size_t>(index)].data()
               : nullptr;
}

size_t CDescribedCfgPage::RecordLength(int index) const {
    if (index == 0) {
        return m_editCopy ? static_cast<size_t>(m_recordSize) : 0;
    }
    return index > 0 && static_cast<size_t>(index) < m_records.size()
               ? m_records[static_cast<size_t>(index)].size()
               : 0;
}

bool CDescribedCfgPage::Answered(int index) const {
    return index > 0 && static_cast<size_t>(index) < m_answered.size() &&
           m_answered[static_cast<size_t>(index)] != 0;
}

uint8_t CDescribedCfgPage::InfoByte(int) const {
    return 0;
}

int CDescribedCfgPage::Selection(int control) const {
    CWnd* c = GetDlgItem(control);
    return c ? static_cast<int>(c->SendMessage(CB_GETCURSEL)) : -1;
}

bool CDescribedCfgPage::Checked(int control) const {
    CWnd* c = GetDlgItem(control);
    return c && c->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

CString CDescribedCfgPage::ControlText(int control) const {
    return GetControlText(control);
}
