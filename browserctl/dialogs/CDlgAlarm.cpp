#include "browserctl/dialogs/CDlgAlarm.h"

#include <cstring>

#include "browserctl/control/CKQ410Ctrl.h"
#include "browserctl/dialogs/DialogTexts.h"
#include "platform/mfc/CFileDialog.h"

namespace {

// The filter's bytes in order, by the check that holds each.
constexpr int kFilterChecks[CDlgAlarm::kFilterBytes] = {
    CDlgAlarm::kListen,   CDlgAlarm::kVideoLoss,   CDlgAlarm::kMotion,   CDlgAlarm::kBlind,
    CDlgAlarm::kExternal, CDlgAlarm::kEncoder,     CDlgAlarm::kDiskFull, CDlgAlarm::kDiskError,
    CDlgAlarm::kDecoder,  CDlgAlarm::kIntelligent, CDlgAlarm::kInfrared};

// The controls the row layout moves, kept at their template places.
constexpr int kMoved[] = {CDlgAlarm::kDecoder,    CDlgAlarm::kPrompt,    CDlgAlarm::kActionGroup,
                          CDlgAlarm::kSoundGroup, CDlgAlarm::kSound,     CDlgAlarm::kSoundLabel,
                          CDlgAlarm::kSoundFile,  CDlgAlarm::kBrowse,    CDlgAlarm::kVideoLoss,
                          CDlgAlarm::kDiskError,  CDlgAlarm::kOpenVideo, CDlgAlarm::kSnapshot};
// The sound group and what it holds move together.
constexpr int kSoundRows[] = {CDlgAlarm::kSoundGroup, CDlgAlarm::kSound, CDlgAlarm::kSoundLabel,
                              CDlgAlarm::kSoundFile, CDlgAlarm::kBrowse};

constexpr UINT WM_ALARM_DIALOG_QUERY = WM_USER + 14;
constexpr const char* kSoundFilter = "wav Files (*.wav)|*.wav|All Files (*.*)|*.*||";

}  // namespace

BEGIN_MESSAGE_MAP(CDlgAlarm, CDialog)
ON_BN_CLICKED(CDlgAlarm::kListen, &CDlgAlarm::OnListenClicked)
ON_CONTROL_RANGE(BN_CLICKED, CDlgAlarm::kVideoLoss, CDlgAlarm::kDiskError,
                 &CDlgAlarm::OnFilterClicked)
ON_CONTROL_RANGE(BN_CLICKED, CDlgAlarm::kDecoder, CDlgAlarm::kIntelligent,
                 &CDlgAlarm::OnFilterClicked)
ON_CONTROL_RANGE(BN_CLICKED, CDlgAlarm::kInfrared, CDlgAlarm::kInfrared,
                 &CDlgAlarm::OnFilterClicked)
ON_BN_CLICKED(CDlgAlarm::kOpenVideo, &CDlgAlarm::OnOpenVideoClicked)
ON_BN_CLICKED(CDlgAlarm::kSnapshot, &CDlgAlarm::OnSnapshotClicked)
ON_BN_CLICKED(CDlgAlarm::kRecord, &CDlgAlarm::OnRecordClicked)
ON_BN_CLICKED(CDlgAlarm::kPrompt, &CDlgAlarm::OnPromptClicked)
ON_BN_CLICKED(CDlgAlarm::kSound, &CDlgAlarm::OnSoundClicked)
ON_BN_CLICKED(CDlgAlarm::kBrowse, &CDlgAlarm::OnBrowse)
END_MESSAGE_MAP()

CDlgAlarm::CDlgAlarm() = default;

CDlgAlarm::~CDlgAlarm() = default;

void CDlgAlarm::SetAbility41(const uint8_t (&record)[24]) {
    std::memcpy(m_ability41, record, sizeof m_ability41);
    m_ability41Known = 1;
}

CListCtrl* CDlgAlarm::AlarmList() {
    return GetSafeHwnd() ? static_cast<CListCtrl*>(GetDlgItem(kList)) : nullptr;
}

LRESULT CDlgAlarm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ALARM_DIALOG_QUERY) {
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CDlgAlarm::OnInitDialog() {
    CDialog::OnInitDialog();
    KeepPlacement();
    if (m_owner != nullptr) {
        uint8_t ability[24] = {0};
        int returned = 0;
        m_ability41Known =
            m_owner->Engine().QueryDevAbility(m_login, 41, ability, sizeof ability, &returned) == 1
                ? 1
                : 0;
        std::memcpy(m_ability41, ability, sizeof m_ability41);
    }
    SetTexts();
    ShowItem(kInfrared, false);
    ShowItem(kEncoder, false);

    char filter[kFilterBytes] = {0};
    if (m_owner != nullptr) {
        m_owner->Engine().GetAlarmTypeFilter(filter);
    }
    for (int i = 0; i < kFilterBytes; ++i) {
        CheckDlgButton(kFilterChecks[i], filter[i] != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    if (m_owner != nullptr) {
        CheckDlgButton(kOpenVideo, m_owner->GetLinkSwitch(CKQ410Ctrl::kLinkOpenVideo));
        CheckDlgButton(kPrompt, m_owner->GetLinkSwitch(CKQ410Ctrl::kLinkShowAlarm));
        CheckDlgButton(kSound, m_owner->GetLinkSwitch(CKQ410Ctrl::kLinkSound));
        SetDlgItemText(kSoundFile, m_owner->GetAlarmSoundFile());
    }
    // Snapshot and record start unchecked whatever the switches hold.
    CheckDlgButton(kSnapshot, BST_UNCHECKED);
    CheckDlgButton(kRecord, BST_UNCHECKED);
    ShowItem(kIntelligent, IntelligentOffered());
    ArrangeAlarmRows();
    SetTimer(1, 1000);
    if (IsDlgButtonChecked(kListen) == 0) {
        EnableLinkage(false);
    }
    return TRUE;
}

void CDlgAlarm::SetTexts() {
    auto text = [this](const char* key) { return ControlTextOfKey(m_owner, key); };
    SetWindowText(text("strBaojing"));
    const bool storage = StorageKind();
    const struct {
        int id;
        const char* key;
    } items[] = {
        {kListen, "str_JIANTINGBAOJING"},
        {kVideoLoss, "strSPDS"},
        {kMotion, "str_DONGTAIJIANCE"},
        {kBlind, "str_SHIPINZHEDANG"},
        {kExternal, "str_WAIBUBAOJING"},
        {kEncoder, "str_BIANMAQIBAOJING"},
        {kDiskFull, storage ? "str_CUNCHUQIMAN" : "str_YINGPANMAN"},
        {kDiskError, storage ? "str_CUNCHUQICUOWU" : "str_YINGPANCUOWU"},
        {kDecoder, "str_JIEMAQIBAOJING"},
        {kIntelligent, "torelAlarm"},
        {kInfrared, "str_HONGWAIJIANCE"},
        {kOpenVideo, "str_DAKAISHIPIN"},
        {kPrompt, "strTishi"},
        {kSnapshot, "tipSnapshot"},
        {kRecord, "tipRecord"},
        {kSound, "str_BOFANGBAOJINGSHENGYIN"},
        {kSoundLabel, "str_SHENGYINWENJIAN"},
        {kTypeGroup, "str_BAOJINGLEIXING"},
        {kActionGroup, "strCaozuo"},
        {kSoundGroup, "str_BAOJINGSHENGYIN"},
    };
    for (const auto& item : items) {
        SetDlgItemText(item.id, text(item.key));
    }
    SetDlgItemText(kBrowse, "...");

    CListCtrl* list = AlarmList();
    if (list == nullptr) {
        return;
    }
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CRect client;
    list->GetClientRect(&client);
    const CString lastColumn = text("str_BAOJINGDUANKOU") + "/" + text("str_TONGDAOXUHAO") + "/" +
                               text(storage ? "str_CUNCHUQIXUHAO" : "str_YINGPANXUHAO");
    list->InsertColumn(0, text("strShijian"), LVCFMT_LEFT, 120);
    list->InsertColumn(1, text("str_SHEBEIMINGCHENG"), LVCFMT_LEFT, client.Width() / 5);
    list->InsertColumn(2, text("str_BAOJINGLEIXING"), LVCFMT_LEFT, 90);
    list->InsertColumn(3, text("strZhuangtai"), LVCFMT_LEFT, 50);
    list->InsertColumn(4, lastColumn, LVCFMT_LEFT, 140);
}

bool CDlgAlarm::IntelligentOffered() {
    if (m_owner == nullptr) {
        return false;
    }
    CCtl& engine = m_owner->Engine();
    int returned = 0;
    uint8_t analysis[1] = {0};
    if (engine.QueryDevAbility(m_login, 53, analysis, sizeof analysis, &returned) == 1 &&
        analysis[0] != 0) {
        uint8_t record[24] = {0};
        return engine.QueryDevAbility(m_login, 43, record, sizeof record, &returned) == 1 &&
               record[0] != 0;
    }
    uint8_t value[4] = {0};
    return engine.QueryDevAbility(m_login, 33, value, sizeof value, &returned) == 1 &&
           (value[0] | value[1] | value[2] | value[3]) != 0;
}

void CDlgAlarm::KeepPlacement() {
    m_placedCount = 0;
    for (int id : kMoved) {
        CWnd* item = GetDlgItem(id);
        CRect rect;
        if (item != nullptr) {
            item->GetWindowRect(&rect);
            ScreenToClient(&rect);
        }
        m_placed[m_placedCount++] = {id, rect};
    }
}

CRect CDlgAlarm::Placed(int id) const {
    for (int i = 0; i < m_placedCount; ++i) {
        if (m_placed[i].id == id) {
            return m_placed[i].rect;
        }
    }
    return CRect();
}

void CDlgAlarm::Place(int id, const CRect& rect) {
    if (CWnd* item = GetDlgItem(id)) {
        item->MoveWindow(&rect);
    }
}

void CDlgAlarm::ShowItem(int id, bool show) {
    if (CWnd* item = GetDlgItem(id)) {
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
}

void CDlgAlarm::ArrangeAlarmRows() {
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    for (int i = 0; i < m_placedCount; ++i) {
        Place(m_placed[i].id, m_placed[i].rect);
    }
    const SDK_DEVICEINFO* held =
        m_owner != nullptr ? m_owner->Engine().GetDeviceInfo(m_login) : nullptr;
    const bool noMotion = held != nullptr && held->deviceType == 103;
    ShowItem(kMotion, !noMotion);
    ShowItem(kBlind, !noMotion);

    if (m_ability41Known != 0 && m_ability41[8] == 1) {
        // A decoder: its external and decoder alarms.
        for (int id : {static_cast<int>(kVideoLoss), static_cast<int>(kDiskFull),
                       static_cast<int>(kDiskError), static_cast<int>(kOpenVideo)}) {
            ShowItem(id, !noMotion);
        }
        ShowItem(kExternal, true);
        ShowItem(kDecoder, true);
        // The prompt takes open video's place (only when that row is hidden:
        // the two would cover each other otherwise).
        if (noMotion) {
            Place(kPrompt, Placed(kOpenVideo));
        }
    } else {
        for (int id : {static_cast<int>(kVideoLoss), static_cast<int>(kExternal),
                       static_cast<int>(kDiskFull), static_cast<int>(kDiskError)}) {
            ShowItem(id, true);
        }
        const int digital = m_ability41[0] | (m_ability41[1] << 8);
        const int channels = m_deviceInfo.channels;
        if (digital > 0 && channels > 0) {
            CRect below = Placed(kDiskError);
            below.OffsetRect(0, 25);
            Place(kDecoder, below);
            ShowItem(kDecoder, true);
        } else if (digital > 0) {
            ShowItem(kVideoLoss, false);
            Place(kDecoder, Placed(kVideoLoss));
            ShowItem(kDecoder, true);
        } else {
            ShowItem(kDecoder, false);
        }
        ShowItem(kOpenVideo, true);
    }

    const CRect snapshot = Placed(kSnapshot);
    CRect actions = Placed(kActionGroup);
    actions.bottom = snapshot.bottom + 2;
    Place(kActionGroup, actions);
    const int shift = snapshot.bottom + 4 - Placed(kSoundGroup).top;
    for (int id : kSoundRows) {
        CRect rect = Placed(id);
        rect.OffsetRect(0, shift);
        Place(id, rect);
    }
    ShowItem(kSnapshot, true);
    ShowItem(kRecord, false);
}

void CDlgAlarm::ReadFilter() {
    char filter[kFilterBytes] = {0};
    for (int i = 0; i < kFilterBytes; ++i) {
        filter[i] = IsDlgButtonChecked(kFilterChecks[i]) != 0 ? 1 : 0;
    }
    if (m_owner != nullptr) {
        m_owner->Engine().SetAlarmTypeFilter(filter);
    }
}

void CDlgAlarm::EnableLinkage(bool enable) {
    for (int id : {static_cast<int>(kOpenVideo), static_cast<int>(kPrompt),
                   static_cast<int>(kSnapshot), static_cast<int>(kRecord)}) {
        if (CWnd* item = GetDlgItem(id)) {
            item->EnableWindow(enable ? TRUE : FALSE);
        }
    }
}

void CDlgAlarm::OnFilterClicked(UINT /*id*/) {
    ReadFilter();
}

void CDlgAlarm::OnListenClicked() {
    ReadFilter();
    EnableLinkage(IsDlgButtonChecked(kListen) != 0);
}

void CDlgAlarm::OnOpenVideoClicked() {
    const bool on = IsDlgButtonChecked(kOpenVideo) != 0;
    if (m_owner == nullptr) {
        return;
    }
    m_owner->SetLinkSwitch(CKQ410Ctrl::kLinkOpenVideo, on);
    if (!on) {
        CheckDlgButton(kSnapshot, BST_UNCHECKED);
        CheckDlgButton(kRecord, BST_UNCHECKED);
        m_owner->SetLinkSwitch(CKQ410Ctrl::kLinkSnapshot, false);
        m_owner->SetLinkSwitch(CKQ410Ctrl::kLinkRecord, false);
    }
}

void CDlgAlarm::OnSnapshotClicked() {
    const bool on = IsDlgButtonChecked(kSnapshot) != 0;
    if (m_owner == nullptr) {
        return;
    }
    m_owner->SetLinkSwitch(CKQ410Ctrl::kLinkSnapshot, on);
    if (on) {
        CheckDlgButton(kOpenVideo, BST_CHECKED);
        m_owner->SetLinkSwitch(CKQ410Ctrl::kLinkOpenVideo, true);
    }
}

void CDlgAlarm::OnRecordClicked() {
    const bool on = IsDlgButtonChecked(kRecord) != 0;
    if (m_owner == nullptr) {
        return;
    }
    m_owner->SetLinkSwitch(CKQ410Ctrl::kLinkRecord, on);
    if (on) {
        CheckDlgButton(kOpenVideo, BST_CHECKED);
        m_owner->SetLinkSwitch(CKQ410Ctrl::kLinkOpenVideo, true);
    }
}

void CDlgAlarm::OnPromptClicked() {
    if (m_owner != nullptr) {
        m_owner->SetLinkSwitch(CKQ410Ctrl::kLinkShowAlarm, IsDlgButtonChecked(kPrompt) != 0);
    }
}

void CDlgAlarm::OnSoundClicked() {
    if (m_owner != nullptr) {
        m_owner->SetLinkSwitch(CKQ410Ctrl::kLinkSound, IsDlgButtonChecked(kSound) != 0);
    }
}

void CDlgAlarm::OnBrowse() {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kSoundFilter,
                       this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    const CString path = dialog.GetPathName();
    if (m_owner != nullptr) {
        m_owner->SetAlarmSoundFile(path);
    }
    SetDlgItemText(kSoundFile, path);
}
