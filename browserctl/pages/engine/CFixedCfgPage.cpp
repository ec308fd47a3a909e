#include "browserctl/pages/engine/CFixedCfgPage.h"

#include <cstring>

#include "bedrock/Logging.h"
#include "browserctl/pages/engine/DescriptionUi.h"
#include "browserctl/pages/engine/FieldBinder.h"
#include "browserctl/pages/engine/FormCopies.h"
#include "browserctl/pages/frame/CDlgConfig.h"

using namespace pages;

CFixedCfgPage::CFixedCfgPage(const PageDescription* description)
    : CDialog(description ? static_cast<UINT>(description->dialogId) : 0),
      m_description(description) {
    if (m_description) {
        for (const RecordSpec& r : m_description->records) {
            m_records.emplace_back(static_cast<size_t>(r.size), 0);
        }
        m_answered.assign(m_records.size(), 0);
    }
}

CFixedCfgPage::~CFixedCfgPage() = default;

void CFixedCfgPage::SetDeviceInfo(const uint8_t* info52, uint8_t channels) {
    if (info52) {
        std::memcpy(m_info, info52, sizeof(m_info));
    } else {
        std::memset(m_info, 0, sizeof(m_info));
    }
    m_channels = channels;
}

IPageControl* CFixedCfgPage::Control() const {
    return m_control ? m_control : m_owner ? m_owner->GetControl() : nullptr;
}

int CFixedCfgPage::Login() const {
    return m_control || !m_owner ? m_login : m_owner->GetLogin();
}

// ---- Records ----

uint8_t* CFixedCfgPage::RecordData(int index) {
    if (!m_description || index < 0 || index >= m_description->records.count) {
        return nullptr;
    }
    Slot slot = m_description->records[index].slot;
    if (slot != Slot::Page && m_owner) {
        return m_owner->SharedRecord(slot).first;
    }
    return m_records[static_cast<size_t>(index)].data();
}

int CFixedCfgPage::RecordSize(int index) const {
    if (!m_description || index < 0 || index >= m_description->records.count) {
        return 0;
    }
    return m_description->records[index].size;
}

const uint8_t* CFixedCfgPage::RecordBytes(int index) const {
    return const_cast<CFixedCfgPage*>(this)->RecordData(index);
}

size_t CFixedCfgPage::RecordLength(int index) const {
    return static_cast<size_t>(RecordSize(index));
}

bool CFixedCfgPage::Answered(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_answered.size() &&
           m_answered[static_cast<size_t>(index)] != 0;
}

uint8_t CFixedCfgPage::InfoByte(int n) const {
    if (n >= 0 && n < kInfoBytes) {
        return m_info[n];
    }
    return n == kInfoBytes ? m_channels : 0;
}

bool CFixedCfgPage::Newer() const {
    if (!m_description) {
        return false;
    }
    switch (m_description->formRule) {
        case FormRule::Ability53:
            return m_newer;
        case FormRule::RightsMode:
            return m_rightsMode;
        default:
            return false;
    }
}

int CFixedCfgPage::Selection(int control) const {
    CWnd* c = GetDlgItem(control);
    return c ? static_cast<int>(c->SendMessage(CB_GETCURSEL)) : -1;
}

bool CFixedCfgPage::Checked(int control) const {
    CWnd* c = GetDlgItem(control);
    return c && c->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

CString CFixedCfgPage::ControlText(int control) const {
    CString text;
    if (CWnd* c = GetDlgItem(control)) {
        c->GetWindowText(text);
    }
    return text;
}

bool CFixedCfgPage::RecordActive(int index) const {
    const RecordSpec& r = m_description->records[index];
    return InActiveForm(r.form, Newer()) && (!r.when || r.when(*this));
}

int CFixedCfgPage::ReadRecord(int index) {
    const RecordSpec& r = m_description->records[index];
    uint8_t* buffer = RecordData(index);
    std::memset(buffer, 0, static_cast<size_t>(r.size));
    IPageControl* control = Control();
    const int login = Login();
    const int type = static_cast<int>(r.id);
    int returned = 0;
    int result = -1;
    if (control) {
        switch (r.source) {
            case Source::Adapter:
                result = control->AdapterGetDevConfig(login, r.id, r.channel, buffer, r.size,
                                                      &returned, kReadWaitMs);
                break;
            case Source::Engine:
                result = control->GetDevConfig(login, r.id, r.channel, buffer, r.size, &returned,
                                               nullptr, 0, kReadWaitMs);
                break;
            case Source::Ability:
                result = control->QueryDevAbility(login, type, buffer, r.size, &returned);
                break;
            case Source::State:
                result = control->QueryDevState(login, type, buffer, r.size, &returned);
                break;
        }
    }
    m_answered[static_cast<size_t>(index)] = result == 1;
    return result == 1 ? 1 : -1;
}

int CFixedCfgPage::WriteRecord(int index) {
    const RecordSpec& r = m_description->records[index];
    int result = Control()
                     ? Control()->SetDevConfig(Login(), r.id, r.channel, RecordData(index), r.size)
                     : -1;
    if (result != 1) {
        ORLEX_LOG_WARNING(m_description->className << ": write of command " << r.id << " failed");
    }
    return result == 1 ? 1 : -1;
}

void CFixedCfgPage::AskNewer() {
    if (m_description && m_description->formRule == FormRule::Ability53 && !m_newer &&
        Control()) {
        uint8_t answer = 0;
        int returned = 0;
        m_newer = Control()->QueryDevAbility(Login(), 53, &answer, 1, &returned) == 1 && answer != 0;
    }
}

// ---- Start ----

BOOL CFixedCfgPage::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_description) {
        return TRUE;
    }
    if (m_description->translateDialog && Control()) {
        Control()->TranslateDialog(*this);
    }
    ApplyTexts(*this, Control(), m_description->texts);
    FillCombos(*this, Control(), m_description->combos);
    BuildLists(*this, Control(), m_description->columns, m_description->rows);
    SetUpSliders(*this, m_description->sliders);
    OpeningReads();
    ApplyRules(*this, m_description->rules, *this, RuleMoment::Opening);
    OnOpening();
    Refresh();
    return TRUE;
}

void CFixedCfgPage::OpeningReads() {
    for (int i = 0; i < m_description->records.count; ++i) {
        if (m_description->records[i].phase == Phase::Opening && RecordActive(i)) {
            ReadRecord(i);
        }
    }
}

void CFixedCfgPage::OnOK() {
    if (IsModal()) {
        CDialog::OnOK();
    }
}

void CFixedCfgPage::OnCancel() {
    if (IsModal()) {
        CDialog::OnCancel();
    }
}

// ---- Cycles ----

int CFixedCfgPage::Refresh() {
    if (!m_description) {
        return 0;
    }
    int writes = 1;
    return RunCycle(m_description->refresh, false, writes) == CycleEnd::Done ? 1 : 0;
}

int CFixedCfgPage::Save() {
    if (!m_description) {
        return 0;
    }
    int writes = 1;
    return RunCycle(m_description->save, true, writes) == CycleEnd::Done && writes == 1 ? 1 : 0;
}

CFixedCfgPage::CycleEnd CFixedCfgPage::RunCycle(const Cycle& cycle, bool saving, int& writes) {
    writes = 1;
    bool confirmed = false;
    for (const Step& step : cycle.steps) {
        if (!InActiveForm(step.form, Newer()) || (step.when && !step.when(*this)) ||
            (step.confirmed == Confirmed::Yes && !confirmed) ||
            (step.confirmed == Confirmed::NotAsked && confirmed)) {
            continue;
        }
        switch (step.op) {
            case Op::AskNewer:
                AskNewer();
                break;
            case Op::Begin:
                ReportProgress(1, 0);
                break;
            case Op::Read:
                if (!RecordActive(step.arg)) {
                    break;
                }
                if (ReadRecord(step.arg) != 1) {
                    if (saving ? m_description->disableSaveOnFailedReRead
                               : m_description->disableSaveOnFailedRead) {
                        SetSaveEnabled(false);
                    }
                    ReportProgress(3, saving ? -1 : cycle.failCode);
                    return CycleEnd::Stopped;
                }
                break;
            case Op::Progress:
                // The reads so far succeeded: a save button a failed refresh disabled comes back.
                if (!saving && m_description->disableSaveOnFailedRead) {
                    SetSaveEnabled(true);
                }
                ReportProgress(2, step.arg);
                if (step.pause > 0 && Control()) {
                    Control()->Pause(step.pause);
                }
                break;
            case Op::Show:
                ShowRecords();
                break;
            case Op::Gather:
                GatherRecords();
                break;
            case Op::Check:
                for (const Validation& v : m_description->validations) {
                    if (!v.ok(*this)) {
                        CWnd* box = m_owner ? static_cast<CWnd*>(m_owner) : this;
                        box->MessageBox(Text(v.textId, v.key), "", MB_OK);
                        return CycleEnd::Stopped;
                    }
                }
                break;
            case Op::Confirm: {
                CWnd* box = m_owner ? static_cast<CWnd*>(m_owner) : this;
                if (box->MessageBox(Text(step.arg), "", MB_YESNO) != IDYES) {
                    Refresh();
                    return CycleEnd::Stopped;
                }
                confirmed = true;
                break;
            }
            case Op::Write:
                if (RecordActive(step.arg) && WriteRecord(step.arg) != 1) {
                    writes = -1;
                }
                break;
            case Op::End:
                ReportProgress(3, saving ? writes : 0);
                break;
            case Op::CloseIE:
                if (writes == 1 && Control()) {
                    Control()->FireCloseIE(step.arg);
                    return CycleEnd::Done;
                }
                break;
            case Op::Refresh:
                Refresh();
                break;
            case Op::Stop:
                return CycleEnd::Stopped;
            case Op::Reboot:
                if (writes == 1 && Control()) {
                    Control()->RebootDevice(Login());
                }
                break;
            case Op::ToOlder:
            case Op::ToNewer:
                CopyForms(step.op == Op::ToOlder);
                break;
        }
    }
    return CycleEnd::Done;
}

void CFixedCfgPage::CopyForms(bool toOlder) {
    ApplyFormCopies(
        m_description->copies,
        [this](int index) {
            return std::make_pair(RecordData(index), static_cast<size_t>(RecordSize(index)));
        },
        toOlder ? CopyWay::ToOlder : CopyWay::ToNewer);
}

std::vector<std::pair<int, tagCfgFieldBind>> CFixedCfgPage::ActiveBindings(Direction skip) {
    std::vector<std::pair<int, tagCfgFieldBind>> out;
    for (const Binding& b : m_description->bindings) {
        if (b.direction == skip || !InActiveForm(b.form, Newer()) ||
            !RecordActive(b.field.record) || (b.when && !b.when(*this))) {
            continue;
        }
        tagCfgFieldBind bind;
        bind.kind = b.kind;
        bind.field.address = RecordData(b.field.record) + b.field.offset;
        bind.field.type = b.field.type;
        bind.field.size = b.field.size;
        if (b.kind == kBindCheckPair) {
            int32_t pair[2] = {b.pairOff, b.pairOn};
            bind.valuePair.resize(sizeof(pair));
            std::memcpy(bind.valuePair.data(), pair, sizeof(pair));
            bind.valuePairSize = static_cast<int>(sizeof(pair));
        }
        bind.linkControl = b.link;
        bind.minimum = b.minimum;
        bind.maximum = b.maximum;
        out.emplace_back(b.control, std::move(bind));
    }
    return out;
}

void CFixedCfgPage::ShowRecords() {
    for (auto& [control, bind] : ActiveBindings(Direction::SaveOnly)) {
        ShowBinding(*this, control, bind);
    }
    ShowCells(*this, m_description->cells, *this);
    ShowSliderLabels(*this, m_description->sliders);
    ApplyRules(*this, m_description->rules, *this, RuleMoment::AfterShow);
    AfterShow();
}

void CFixedCfgPage::GatherRecords() {
    BeforeGather();
    for (auto& [control, bind] : ActiveBindings(Direction::ShowOnly)) {
        ReadBinding(*this, control, bind);
    }
    AfterGather();
}

bool CFixedCfgPage::FieldAt(int record, size_t offset, int type, int size, tagCfgFieldBind& bind) {
    const int width = FieldWidth(type, size);
    if (!FieldFits(static_cast<size_t>(RecordSize(record)), static_cast<long>(offset), width) ||
        !RecordData(record)) {
        return false;
    }
    bind.field.address = RecordData(record) + offset;
    bind.field.type = type;
    bind.field.size = size;
    return true;
}

bool CFixedCfgPage::ShowFieldAt(int control, int kind, int record, size_t offset, int type,
                                int size) {
    tagCfgFieldBind bind;
    bind.kind = kind;
    return FieldAt(record, offset, type, size, bind) && ShowBinding(*this, control, bind) == 1;
}

bool CFixedCfgPage::ReadFieldAt(int control, int kind, int record, size_t offset, int type,
                                int size) {
    tagCfgFieldBind bind;
    bind.kind = kind;
    return FieldAt(record, offset, type, size, bind) && ReadBinding(*this, control, bind) == 1;
}

void CFixedCfgPage::SetSaveEnabled(bool enabled) {
    if (CWnd* save = GetDlgItem(m_description->saveButton)) {
        save->EnableWindow(enabled ? TRUE : FALSE);
    }
}

void CFixedCfgPage::ReportProgress(int code, int value) {
    if (m_owner && m_owner->GetSafeHwnd()) {
        m_owner->SendMessage(WM_CFG_PROGRESS, static_cast<WPARAM>(code),
                             static_cast<LPARAM>(value));
    }
}

CString CFixedCfgPage::Text(int textId, const char* key) const {
    return PageText(Control(), textId, key);
}

// ---- Messages ----

BOOL CFixedCfgPage::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (m_description && GetSafeHwnd()) {
        int id = static_cast<int>(nID);
        ApplyEditRules(*this, m_description->edits, id, nCode);
        if (IsRuleTrigger(m_description->rules, id) &&
            (nCode == CBN_SELCHANGE || nCode == BN_CLICKED || nCode == EN_CHANGE)) {
            ApplyRules(*this, m_description->rules, *this, RuleMoment::Trigger, id);
        }
    }
    if (CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
        return TRUE;
    }
    if (m_description && nCode == BN_CLICKED) {
        if (m_description->saveButton != 0 && static_cast<int>(nID) == m_description->saveButton) {
            Save();
            return TRUE;
        }
        if (m_description->refreshButton != 0 &&
            static_cast<int>(nID) == m_description->refreshButton) {
            Refresh();
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT CFixedCfgPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_description && m_description->startMessage != 0 &&
        message == m_description->startMessage) {
        if (m_description->startFocus != 0) {
            if (CWnd* c = GetDlgItem(m_description->startFocus)) {
                c->SetFocus();
            }
        } else {
            Refresh();
        }
        return 0;
    }
    if (m_description && message == WM_HSCROLL) {
        LRESULT r = CDialog::WindowProc(message, wParam, lParam);
        ShowSliderLabels(*this, m_description->sliders);
        return r;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
