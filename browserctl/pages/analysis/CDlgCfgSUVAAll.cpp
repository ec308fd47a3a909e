#include "browserctl/pages/analysis/CDlgCfgSUVAAll.h"

#include <algorithm>
#include <cstring>

#include "browserctl/pages/alarm/AlarmPageSupport.h"
#include "browserctl/pages/alarm/AlarmSchedule.h"
#include "browserctl/pages/alarm/CDlgYuntaiPeizhi.h"
#include "browserctl/pages/analysis/CDlgCfgSUVA.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/FieldCodec.h"
#include "browserctl/pages/engine/PageItems.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgConfig.h"

using namespace pages;
using namespace pages::analysis;

namespace {

constexpr RecordSpec kRecords[] = {
    EngineRecord("video analysis", kCmdSuva, static_cast<int>(sizeof(SDK_SUVA_CFG)))};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgCfgSUVAAll", CDlgCfgSUVAAll::IDD)
        .Records(kRecords)
        .Buttons(CDlgCfgSUVAAll::kSave, CDlgCfgSUVAAll::kRefresh);
PAGES_CHECK_DESCRIPTION(kDescription);

constexpr int kBoxStyle = 0x50011003;  // visible child, tab stop, push-like auto check box

// The i32 fields of a slot bound to controls: (control, kind, offset).
struct SlotBinding {
    int control;
    int kind;
    int offset;
};
constexpr SlotBinding kSlotBindings[] = {
    {CDlgCfgSUVAAll::kSensitivity, kBindCombo, 8},
    {CDlgCfgSUVAAll::kEnable, kBindCheck, 4},
    {CDlgCfgSUVAAll::kOutputWord, kBindCheck, 648 + 164},
    {CDlgCfgSUVAAll::kPrompt, kBindCheck, 648 + 172},
    {CDlgCfgSUVAAll::kMail, kBindCheck, 648 + 176},
    {CDlgCfgSUVAAll::kRecordWord, kBindCheck, 648 + 152},
    {CDlgCfgSUVAAll::kPtzWord, kBindCheck, 648 + 168},
    {CDlgCfgSUVAAll::kTourWord, kBindCheck, 648 + 156},
    {CDlgCfgSUVAAll::kBuzzer, kBindCheck, 648 + 184},
    {CDlgCfgSUVAAll::kSnapshotWord, kBindCheck, 648 + 160},
    {CDlgCfgSUVAAll::kDebounce, kBindText, 648 + 212},
    {CDlgCfgSUVAAll::kOutputDelay, kBindText, 648 + 20},
    {CDlgCfgSUVAAll::kRecordDelay, kBindText, 648 + 4},
};

constexpr const char* kSensitivityKeys[] = {"strZuiDi",   "strJiaoDi", "LevleMiddle",
                                            "strJiaoGao", "strHenGao", "strZuiGao"};

// The flag box each row stands beside.
constexpr int kRowFlag[] = {CDlgCfgSUVAAll::kOutputWord, CDlgCfgSUVAAll::kRecordWord,
                            CDlgCfgSUVAAll::kTourWord, CDlgCfgSUVAAll::kSnapshotWord};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCfgSUVAAll, CDescribedCfgPage)
ON_CBN_SELCHANGE(CDlgCfgSUVAAll::kChannelCombo, &CDlgCfgSUVAAll::OnChannelChanged)
ON_BN_CLICKED(CDlgCfgSUVAAll::kCopy, &CDlgCfgSUVAAll::OnCopy)
ON_BN_CLICKED(CDlgCfgSUVAAll::kRegions, &CDlgCfgSUVAAll::OnRegions)
ON_BN_CLICKED(CDlgCfgSUVAAll::kScheduleButton, &CDlgCfgSUVAAll::OnSchedule)
ON_BN_CLICKED(CDlgCfgSUVAAll::kPtzButton, &CDlgCfgSUVAAll::OnPtzLink)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgCfgSUVAAll::CDlgCfgSUVAAll(bool withTemplate) : CDescribedCfgPage(kDescription, withTemplate) {}

CDlgCfgSUVAAll::~CDlgCfgSUVAAll() = default;

const pages::PageDescription& CDlgCfgSUVAAll::PageDescription() {
    return kDescription;
}

const uint8_t* CDlgCfgSUVAAll::DeviceInfo() const {
    return m_owner != nullptr ? m_owner->GetDeviceInfo() : nullptr;
}

SDK_SUVA_CHANNEL& CDlgCfgSUVAAll::Slot() {
    auto* cfg = reinterpret_cast<SDK_SUVA_CFG*>(m_editCopy);
    return cfg->channels[std::clamp(m_selected, 0, kSuvaSlots - 1)];
}

uint32_t& CDlgCfgSUVAAll::MaskOf(Row row) {
    alarm::SDK_EVENT_HANDLER_EX& h = Slot().handler;
    switch (row) {
        case kOutputs:
            return h.outputMask;
        case kRecords:
            return h.recordMask;
        case kTours:
            return h.tourMask;
        default:
            return h.snapshotMask;
    }
}

void CDlgCfgSUVAAll::InitPage() {
    CDescribedCfgPage::InitPage();  // command 700, channel -1, its two copies
    const uint8_t* info = DeviceInfo();
    m_channels = info != nullptr ? info[52] : 0;
    m_outputs = info != nullptr ? info[49] : 0;
    m_digitalChannels = alarm::DigitalChannelCount(m_control, m_login);
    m_slots = SuvaSlotCount(m_channels, m_digitalChannels);
    m_selected = 0;
    SetNumberRange(kDebounce, 0, 600);
    SetNumberRange(kOutputDelay, 10, 300);
    SetNumberRange(kRecordDelay, 10, 300);
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(kChannelCombo))) {
        list->ResetContent();
        const CString channelText = LangText("strTongdao");
        for (int c = 0; c < m_slots; ++c) {
            CString item;
            item.Format("%s%02d", channelText.GetString(), c + 1);
            list->SetItemData(list->AddString(item), static_cast<DWORD_PTR>(c));
        }
        list->SetCurSel(0);
    }
    CString levels[6];
    int data[6];
    for (int i = 0; i < 6; ++i) {
        levels[i] = LangText(kSensitivityKeys[i]);
        data[i] = i + 1;
    }
    FillCombo(kSensitivity, levels, 6, 0, data);
    BuildChannelBoxes();
    AdjustForDeviceKind();
}

void CDlgCfgSUVAAll::BuildChannelBoxes() {
    CWnd* anchor = GetDlgItem(kPtzButton);
    if (anchor == nullptr) {
        return;
    }
    CRect a;
    anchor->GetWindowRect(&a);
    ScreenToClient(&a);
    const int counts[] = {std::min(m_outputs, 32), m_slots, m_slots, std::min(m_channels, 32)};
    int id = kFirstBoxId;
    for (int row = 0; row < kRowCount; ++row) {
        m_boxes[row].clear();
        CWnd* flag = GetDlgItem(kRowFlag[row]);
        if (flag == nullptr) {
            continue;
        }
        CRect f;
        flag->GetWindowRect(&f);
        ScreenToClient(&f);
        for (int k = 0; k < counts[row]; ++k) {
            CString caption;
            caption.Format("%d", k + 1);
            auto box = std::make_unique<CButton>();
            box->Create(caption, kBoxStyle, SuvaBoxRect(a.left, f.bottom - 22, k), this, id++);
            box->SetFont(GetFont());
            m_boxes[row].push_back(std::move(box));
        }
    }
}

void CDlgCfgSUVAAll::AdjustForDeviceKind() {
    const uint8_t* info = DeviceInfo();
    const int kind = info != nullptr ? info[51] : 100;
    const auto enableTours = [this](bool on) {
        for (auto& box : m_boxes[kTours]) {
            box->EnableWindow(on ? TRUE : FALSE);
        }
    };
    switch (kind) {
        case 100:
            break;
        case 101:
            EnableItem(*this, kPrompt, false);
            EnableItem(*this, 516, false);
            enableTours(false);
            break;
        case 102:
            EnableItem(*this, kPrompt, false);
            enableTours(false);
            break;
        case 103:
            for (int id :
                 {static_cast<int>(kRecordWord), static_cast<int>(kRecordDelay), 465, 457, 466}) {
                EnableItem(*this, id, false);
            }
            for (auto& box : m_boxes[kRecords]) {
                box->EnableWindow(FALSE);
            }
            break;
        case 104:
            EnableItem(*this, kPrompt, false);
            EnableItem(*this, 516, false);
            break;
        default:
            EnableItem(*this, 516, true);
            EnableItem(*this, kPrompt, true);
            enableTours(true);
            break;
    }
}

int CDlgCfgSUVAAll::BindFields() {
    if (m_editCopy == nullptr) {
        return 1;
    }
    auto* slot = reinterpret_cast<uint8_t*>(&Slot());
    for (const SlotBinding& b : kSlotBindings) {
        BindField(b.control, b.kind, slot + b.offset, kFieldI32, 4);
    }
    return 1;
}

int CDlgCfgSUVAAll::ShowConfig() {
    if (m_editCopy != nullptr) {
        for (int row = 0; row < kRowCount; ++row) {
            const uint32_t mask = MaskOf(static_cast<Row>(row));
            const auto& boxes = m_boxes[row];
            for (size_t k = 0; k < boxes.size(); ++k) {
                boxes[k]->SetCheck(((mask >> k) & 1U) != 0 ? BST_CHECKED : BST_UNCHECKED);
            }
        }
    }
    return CDescribedCfgPage::ShowConfig();
}

int CDlgCfgSUVAAll::ReadControls() {
    const int r = CDescribedCfgPage::ReadControls();
    if (m_editCopy != nullptr) {
        for (int row = 0; row < kRowCount; ++row) {
            uint32_t mask = 0;
            const auto& boxes = m_boxes[row];
            for (size_t k = 0; k < boxes.size(); ++k) {
                if (boxes[k]->GetCheck() == BST_CHECKED) {
                    mask |= 1U << k;
                }
            }
            MaskOf(static_cast<Row>(row)) = mask;
        }
    }
    return r;
}

int CDlgCfgSUVAAll::Save() {
    ReadControls();
    const int result =
        m_editCopy != nullptr ? SetConfig(m_editCopy, kCmdSuva, m_recordSize, -1) : 0;
    if (result == 1) {
        std::memcpy(m_deviceCopy, m_editCopy, static_cast<size_t>(m_recordSize));
    }
    if (CWnd* parent = GetParent()) {
        parent->SendMessage(WM_CFG_PROGRESS, 3, result == 1 ? 1 : -1);
    }
    return result;
}

void CDlgCfgSUVAAll::OnChannelChanged() {
    ReadControls();
    auto* list = static_cast<CComboBox*>(GetDlgItem(kChannelCombo));
    const int sel = list != nullptr ? list->GetCurSel() : -1;
    m_selected = sel >= 0 && sel < m_slots ? sel : 0;
    BindFields();
    ShowConfig();
}

void CDlgCfgSUVAAll::OnCopy() {
    if (m_editCopy == nullptr) {
        return;
    }
    ReadControls();
    CopySuvaSlot(*reinterpret_cast<SDK_SUVA_CFG*>(m_editCopy), m_selected, m_slots);
    Save();
}

void CDlgCfgSUVAAll::OnRegions() {
    if (m_editCopy == nullptr) {
        return;
    }
    CDlgCfgSUVA editor(this);
    editor.SetControl(m_control);
    editor.SetLogin(m_login);
    editor.m_channel = m_selected;
    std::memcpy(editor.m_regions.bytes.data(), Slot().regions, kSuvaRegionsSize);
    if (editor.DoModal() == IDOK) {
        std::memcpy(Slot().regions, editor.m_regions.bytes.data(), kSuvaRegionsSize);
    }
}

void CDlgCfgSUVAAll::OnSchedule() {
    if (m_editCopy != nullptr) {
        alarm::EditSchedule(this, m_control, Slot().schedule);
    }
}

void CDlgCfgSUVAAll::OnPtzLink() {
    if (m_editCopy == nullptr) {
        return;
    }
    uint8_t info[CDlgConfig::kDeviceInfoBytes] = {};
    if (const uint8_t* i = DeviceInfo()) {
        std::memcpy(info, i, sizeof info);
    }
    CDlgYuntaiPeizhi::Edit(this, m_control, info, static_cast<uint8_t>(m_channels), m_owner,
                           m_digitalChannels, Slot().handler.ptz);
}

void CDlgCfgSUVAAll::OnDestroy() {
    for (auto& row : m_boxes) {
        row.clear();
    }
    CDescribedCfgPage::OnDestroy();
}

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgSUVAAll>(CDlgCfgSUVAAll::kPageId, "CDlgCfgSUVAAll",
                                                     CDlgCfgSUVAAll::IDD, &kDescription));
