#include "browserctl/pages/engine/CDlgCfgBase.h"

#include <cstring>

#include "bedrock/Logging.h"
#include "browserctl/pages/engine/CfgControls.h"
#include "browserctl/pages/engine/FieldBinder.h"

BEGIN_MESSAGE_MAP(CDlgCfgBase, CDialog)
ON_WM_SIZE()
ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDlgCfgBase::CDlgCfgBase() = default;

CDlgCfgBase::CDlgCfgBase(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

CDlgCfgBase::~CDlgCfgBase() = default;

CString CDlgCfgBase::LangText(const char* key) const {
    return m_control ? m_control->GetLangString(key) : CString(key);
}

void CDlgCfgBase::PlaceProgressBar() {
    if (!m_progress.GetSafeHwnd()) {
        return;
    }
    CRect r;
    GetWindowRect(&r);
    m_progress.MoveWindow(10, r.Height() - 30, r.Width() - 20, 20);
}

BOOL CDlgCfgBase::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_control) {
        m_control->TranslateDialog(*this);
    }
    m_channel = -1;
    m_deviceCopy = nullptr;
    m_editCopy = nullptr;
    m_recordSize = 0;
    m_command = 0;
    if (!m_progress.GetSafeHwnd()) {
        m_progress.Create("msctls_progress32", "", WS_CHILD, CRect(0, 0, 10, 10), this,
                          kProgressBarId);
    }
    m_progress.SetRange(0, 100);
    PlaceProgressBar();
    m_ownProgress = 0;
    InitPage();
    LoadConfig();
    BindFields();
    ShowConfig();
    return TRUE;
}

void CDlgCfgBase::OnSize(UINT, int, int) {
    Default();
    PlaceProgressBar();
}

void CDlgCfgBase::OnHScroll(UINT, UINT, CScrollBar* scroll) {
    if (scroll) {
        auto it = m_sliderLabels.find(scroll->GetDlgCtrlID());
        CWnd* label = it != m_sliderLabels.end() ? GetDlgItem(it->second) : nullptr;
        if (label) {
            CString text;
            text.Format("%d", static_cast<int>(scroll->SendMessage(TBM_GETPOS)));
            label->SetWindowText(text);
        }
    }
    Default();
}

int CDlgCfgBase::LoadConfig() {
    if (!m_deviceCopy) {
        return 0;
    }
    if (m_recordSize > 0) {
        std::memset(m_deviceCopy, 0, static_cast<size_t>(m_recordSize));
    }
    int returned = 0;
    int r = m_control
                ? m_control->GetDevConfig(m_login, m_command, m_channel, m_deviceCopy, m_recordSize,
                                          &returned, m_queryBlock, m_querySize, kReadWaitMs)
                : -1;
    if (r != 1) {
        return 0;
    }
    if (m_editCopy && m_recordSize > 0) {
        std::memcpy(m_editCopy, m_deviceCopy, static_cast<size_t>(m_recordSize));
    }
    return 1;
}

int CDlgCfgBase::ShowConfig() {
    for (auto& [id, bind] : m_bindings) {
        pages::ShowBinding(*this, id, *bind);
    }
    UpdateSliderLabels();
    UpdateData(FALSE);
    return 1;
}

int CDlgCfgBase::ReadControl(int controlId) {
    UpdateData(TRUE);
    auto it = m_bindings.find(controlId);
    if (it == m_bindings.end()) {
        return 0;
    }
    pages::ReadBinding(*this, controlId, *it->second);
    return 1;
}

int CDlgCfgBase::ReadControls() {
    UpdateData(TRUE);
    for (auto& [id, bind] : m_bindings) {
        pages::ReadBinding(*this, id, *bind);
    }
    return 1;
}

int CDlgCfgBase::SaveConfig() {
    if (!m_deviceCopy || !m_editCopy) {
        return 1;
    }
    int r = m_control
                ? m_control->SetDevConfig(m_login, m_command, m_channel, m_editCopy, m_recordSize)
                : -1;
    if (r != 1) {
        return 0;
    }
    if (m_recordSize > 0) {
        std::memcpy(m_deviceCopy, m_editCopy, static_cast<size_t>(m_recordSize));
    }
    return 1;
}

void CDlgCfgBase::RestoreConfig() {
    if (!m_defaultRecord || !m_editCopy) {
        return;
    }
    if (m_recordSize > 0) {
        std::memcpy(m_editCopy, m_defaultRecord, static_cast<size_t>(m_recordSize));
    }
    ShowConfig();
}

int CDlgCfgBase::Save() {
    if (m_ownProgress) {
        SetProgress(50);
    }
    ReadControls();
    if (!Validate()) {
        if (m_ownProgress) {
            SetProgress(100);
            SetProgress(0);
        }
        return 0;
    }
    // A page without both copies has nothing to write: that is no success.
    int result = m_deviceCopy && m_editCopy ? SaveConfig() : 0;
    if (m_ownProgress) {
        SetProgress(100);
        SetProgress(0);
    }
    if (result == 1) {
        MessageBox(LangText("SaveSucess"), LangText("Save"), MB_OK);
    } else {
        MessageBox(LangText("SaveFail"), LangText("Save"), MB_OK | MB_ICONERROR);
    }
    return result;
}

int CDlgCfgBase::Refresh() {
    if (m_ownProgress) {
        SetProgress(50);
    }
    if (!LoadConfig() || !BindFields()) {
        if (m_ownProgress) {
            SetProgress(0);
        }
        return 0;
    }
    if (m_ownProgress) {
        SetProgress(100);
        SetProgress(0);
    }
    return ShowConfig();
}

bool CDlgCfgBase::FieldInsideRecord(const uint8_t* p, int width) const {
    for (const uint8_t* record : {m_editCopy, m_deviceCopy}) {
        if (!record || m_recordSize <= 0) {
            continue;
        }
        if (p >= record && p < record + m_recordSize) {
            return width >= 0 && width <= (record + m_recordSize) - p;
        }
    }
    return true;  // a field outside the page's record is the page's own business
}

int CDlgCfgBase::BindField(int controlId, int kind, void* field, int type, int size, int, int,
                           const void* valuePair, int valuePairSize) {
    auto* p = static_cast<uint8_t*>(field);
    if (p && !FieldInsideRecord(p, pages::FieldWidth(type, size))) {
        ORLEX_LOG_ERROR("page binding of control " << controlId << " runs past the record of "
                                                   << m_recordSize << " bytes; not bound");
        return 0;
    }
    auto bind = std::make_unique<tagCfgFieldBind>();
    bind->kind = kind;
    bind->field.address = p;
    bind->field.type = type;
    bind->field.size = size;
    if (valuePair && valuePairSize > 0) {
        const auto* v = static_cast<const uint8_t*>(valuePair);
        bind->valuePair.assign(v, v + valuePairSize);
        bind->valuePairSize = valuePairSize;
    }
    m_bindings[controlId] = std::move(bind);
    return 1;
}

int CDlgCfgBase::SaveNoPrompt() {
    ReadControls();
    return SetConfig(m_deviceCopy, m_command, m_recordSize, m_channel);
}

int CDlgCfgBase::SetConfig(const void* buffer, uint32_t command, int size, int channel) {
    if (!buffer || size <= 0) {
        return 1;
    }
    int r = m_control ? m_control->SetDevConfig(m_login, command, channel, buffer, size) : -1;
    return r == 1 ? 1 : 0;
}

int CDlgCfgBase::EnableControl(int controlId, BOOL enable) {
    CWnd* c = GetDlgItem(controlId);
    if (!c) {
        return 0;
    }
    c->EnableWindow(enable);
    return 1;
}

CString CDlgCfgBase::GetControlText(int controlId) const {
    CString text;
    if (CWnd* c = GetDlgItem(controlId)) {
        c->GetWindowText(text);
    }
    return text;
}

int CDlgCfgBase::SetTextLimit(int controlId, int limit) {
    CWnd* c = GetDlgItem(controlId);
    if (!c) {
        return 0;
    }
    TruncateEditText(limit, c);
    m_textLimits[controlId] = limit;
    return 1;
}

int CDlgCfgBase::SetNumberRange(int controlId, int a, int b) {
    CWnd* c = GetDlgItem(controlId);
    if (!c) {
        return 0;
    }
    int lo = a < b ? a : b;
    int hi = a < b ? b : a;
    ClampEditNumber(lo, hi, c);
    m_numberRanges[controlId] = {lo, hi};
    return 1;
}

int CDlgCfgBase::FillCombo(int controlId, const CString* texts, int count, int,
                           const int* itemData) {
    CWnd* c = GetDlgItem(controlId);
    if (!c) {
        return 0;
    }
    for (int i = 0; texts && i < count; ++i) {
        int at = static_cast<int>(c->SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(i),
                                                 reinterpret_cast<LPARAM>(texts[i].GetString())));
        c->SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(at),
                       static_cast<LPARAM>(itemData ? itemData[i] : i));
    }
    c->SendMessage(CB_SETCURSEL, 0);
    return 1;
}

void CDlgCfgBase::BindSliderLabel(int sliderId, int labelId) {
    m_sliderLabels[sliderId] = labelId;
}

void CDlgCfgBase::UpdateSliderLabels() {
    for (const auto& [sliderId, labelId] : m_sliderLabels) {
        CWnd* slider = GetDlgItem(sliderId);
        CWnd* label = GetDlgItem(labelId);
        if (slider && label) {
            CString text;
            text.Format("%d", static_cast<int>(slider->SendMessage(TBM_GETPOS)));
            label->SetWindowText(text);
        }
    }
}

void CDlgCfgBase::SetProgress(int position) {
    if (!m_progress.GetSafeHwnd()) {
        return;
    }
    if (position <= 0) {
        m_progress.ShowWindow(SW_HIDE);
        return;
    }
    m_progress.ShowWindow(SW_SHOW);
    m_progress.SetPos(position);
    if (m_control) {
        m_control->Pause(kProgressPauseMs);
    }
}

BOOL CDlgCfgBase::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (nCode == EN_CHANGE) {
        auto it = m_textLimits.find(static_cast<int>(nID));
        if (it != m_textLimits.end()) {
            TruncateEditText(it->second, GetDlgItem(static_cast<int>(nID)));
        }
    } else if (nCode == EN_KILLFOCUS) {
        auto it = m_numberRanges.find(static_cast<int>(nID));
        if (it != m_numberRanges.end()) {
            ClampEditNumber(it->second.first, it->second.second, GetDlgItem(static_cast<int>(nID)));
        }
    }
    return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

const tagCfgFieldBind* CDlgCfgBase::FindBinding(int controlId) const {
    auto it = m_bindings.find(controlId);
    return it == m_bindings.end() ? nullptr : it->second.get();
}
