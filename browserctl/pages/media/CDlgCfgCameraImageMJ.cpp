#include "browserctl/pages/media/CDlgCfgCameraImageMJ.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "bedrock/ByteOrder.h"
#include "bedrock/Logging.h"
#include "browserctl/pages/engine/CfgControls.h"
#include "browserctl/pages/engine/DescriptionCheck.h"

namespace {

using namespace pages;

constexpr int kRecord = 0;
constexpr uint32_t kCmdFactory = 0x80000261;
constexpr int kFactorySize = 34, kSensorType = 1, kSensorWithoutOsd = 29;
constexpr int kOn = 2, kOff = 3;
constexpr int kFrequencyOffset = 15;

constexpr int kClose = 969, kRefresh = 309, kExposureMode = 982, kWhiteBalance = 1155,
              kAutoShutter = 1159, kFrequency = 1161, kAperture = 1108, kShutter = 1105,
              kRed = 1103, kBlue = 1104;
// The controls written at once when they change (the frequency asks first).
constexpr int kLive[] = {982,  990,  1103, 1104, 1105, 1106, 1108, 1112, 1113, 1115,
                         1116, 1150, 1151, 1152, 1153, 1154, 1155, 1156, 1159, 1163};
constexpr int kSliders[] = {1103, 1104, 1105, 1106, 1108, 1115};
// The camera OSD and exposure-compensation rows, which the sensor of type 29 lacks.
constexpr int kWithoutOsd[] = {1240, 1112, 1119, 1116, 1241, 1158, 1115, 1242};

constexpr RecordSpec kRecords[] = {
    EngineRecord("camera module", CDlgCfgCameraImageMJ::kCommand, CDlgCfgCameraImageMJ::kRecordSize)
        .OnChannel(-1)};

constexpr Binding kBindings[] = {
    CheckPair(1150, I8(kRecord, 0), kOff, kOn),
    CheckPair(1112, I8(kRecord, 1), kOff, kOn),
    CheckPair(1113, I8(kRecord, 2), kOff, kOn),
    Combo(990, I8(kRecord, 3)),
    CheckPair(1154, I8(kRecord, 4), kOff, kOn),
    CheckPair(1153, I8(kRecord, 5), kOff, kOn),
    CheckPair(1156, I8(kRecord, 6), kOff, kOn),
    CheckPair(1151, I8(kRecord, 7), kOff, kOn),
    Slider(1106, U8(kRecord, 8)),
    CheckPair(1116, I8(kRecord, 9), kOff, kOn),
    Slider(1115, U8(kRecord, 10)),
    Combo(kExposureMode, I8(kRecord, 11)),
    Slider(kAperture, I8(kRecord, 12)),
    CheckPair(kAutoShutter, I8(kRecord, 13), kOff, kOn),
    Slider(kShutter, I8(kRecord, 14)),
    Combo(kFrequency, I8(kRecord, 15)),
    Combo(kWhiteBalance, I8(kRecord, 16)),
    CheckPair(1163, I8(kRecord, 18), kOff, kOn),
    CheckPair(1152, I8(kRecord, 19), kOff, kOn),
    Slider(kRed, I32(kRecord, 20)),
    Slider(kBlue, I32(kRecord, 24)),
};

constexpr ComboItem kIllumination[] = {ItemKey("OFF", 1), ItemKey("ON", 2), ItemKey("Auto", 3)};
constexpr ComboItem kExposureModes[] = {ItemKey("strZidong", 0), ItemKey("strShoudong", 1),
                                        ItemKey("Shutter Priority", 2), ItemKey("AV mode", 3)};
constexpr ComboItem kFrequencies[] = {ItemKey("50HZ", 0), ItemKey("60HZ", 1)};
constexpr ComboItem kWhiteBalances[] = {ItemKey("Manual_Setup", 0), ItemKey("Auto", 1),
                                        ItemKey("Indoor", 2),       ItemKey("Outdoor", 3),
                                        ItemKey("ATW", 4),          ItemKey("ONE PUSH", 5)};
constexpr ComboFill kCombos[] = {
    ComboItems(kWhiteBalance, kWhiteBalances), ComboItems(990, kIllumination),
    ComboItems(kExposureMode, kExposureModes), ComboItems(kFrequency, kFrequencies)};

constexpr SliderSpec kSliderSpecs[] = {{1106, 1160, 0, 15},      {1115, 1158, 0, 14},
                                       {kAperture, 1120, 0, 17}, {kShutter, 1157, 0, 21},
                                       {kRed, 1121, 0, 255},     {kBlue, 1122, 0, 255}};

// The list's position stands for the mode (its items' data are their positions).
bool ApertureAdjustable(const PageFacts& f) {
    return f.Selection(kExposureMode) == 1 || f.Selection(kExposureMode) == 3;
}
bool ShutterAdjustable(const PageFacts& f) {
    const int mode = f.Selection(kExposureMode);
    return !f.Checked(kAutoShutter) && mode != 0 && mode != 3;
}
bool GainsAdjustable(const PageFacts& f) {
    return f.Selection(kWhiteBalance) == 0;
}
constexpr ControlRule kRules[] = {
    EnableWhile(ApertureAdjustable, kAperture).OnChangeOf(kExposureMode),
    EnableWhile(ShutterAdjustable, kShutter).OnChangeOf(kExposureMode),
    EnableWhile(ShutterAdjustable, kShutter).OnChangeOf(kAutoShutter),
    EnableWhile(GainsAdjustable, kRed, kBlue).OnChangeOf(kWhiteBalance),
};

constexpr PageDescription kDescription =
    PageDescription("CDlgCfgCameraImageMJ", CDlgCfgCameraImageMJ::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Combos(kCombos)
        .Sliders(kSliderSpecs)
        .Rules(kRules)
        .Buttons(0, kRefresh)
        .Translated();
PAGES_CHECK_DESCRIPTION(kDescription);

template <size_t N>
bool Contains(const int (&ids)[N], int id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// The right the configuration window needs: in mask mode (ability 40) bit 0
// of ability 51's mask; in name mode the window opens for every login.
bool MayConfigure(IPageControl& control, int login) {
    uint8_t mode = 0;
    int returned = 0;
    if (control.QueryDevAbility(login, 40, &mode, 1, &returned) != 1 || mode == 0) {
        return true;
    }
    uint8_t rights[32] = {};
    returned = 0;
    if (control.QueryDevAbility(login, 51, rights, sizeof rights, &returned) != 1) {
        return false;
    }
    return (ORLEX::Bytes::loadLE32(rights + 12) & 0x1u) != 0;
}

}  // namespace

CDlgCfgCameraImageMJ::CDlgCfgCameraImageMJ() : CDescribedCfgPage(kDescription, true) {}

const pages::PageDescription& CDlgCfgCameraImageMJ::PageDescription() {
    return kDescription;
}

int CDlgCfgCameraImageMJ::ShowCameraCfgDlg(IPageControl* control, int login, CWnd* parent) {
    if (!control || !MayConfigure(*control, login)) {
        ORLEX_LOG_WARNING("camera module dialog: login " << login << " may not configure");
        return 0;
    }
    CDlgCfgCameraImageMJ dialog;
    dialog.SetControl(control);
    dialog.SetLogin(login);
    dialog.m_pParentWnd = parent;
    dialog.m_destroying = false;
    dialog.DoModal();
    return 0;
}

void CDlgCfgCameraImageMJ::InitPage() {
    CDescribedCfgPage::InitPage();
    uint8_t factory[kFactorySize] = {};
    int returned = 0;
    if (m_control &&
        m_control->AdapterGetDevConfig(m_login, kCmdFactory, -1, factory, kFactorySize, &returned,
                                       kReadWaitMs) == 1 &&
        factory[kSensorType] == kSensorWithoutOsd) {
        for (int id : kWithoutOsd) {
            EnableControl(id, FALSE);
        }
    }
}

void CDlgCfgCameraImageMJ::LiveWrite(int controlId) {
    ReadControl(controlId);
    if (m_destroying || !m_editCopy || !m_deviceCopy ||
        std::memcmp(m_editCopy, m_deviceCopy, kRecordSize) == 0) {
        return;
    }
    ORLEX_LOG_DEBUG("Save-----");
    if (SetConfig(m_editCopy, kCommand, kRecordSize, 0) == 1) {
        std::memcpy(m_deviceCopy, m_editCopy, kRecordSize);
        return;
    }
    // The device copy keeps what the device has: the next change sends this one again.
    MessageBox(LangText("SaveFail"), LangText("Save"), MB_OK | MB_ICONERROR);
}

void CDlgCfgCameraImageMJ::OnFrequencyChange() {
    auto* list = static_cast<CComboBox*>(GetDlgItem(kFrequency));
    if (!list || !m_editCopy || !m_deviceCopy || list->GetCurSel() < 0) {
        return;
    }
    const auto chosen = static_cast<int8_t>(list->GetItemData(list->GetCurSel()));
    const auto stored = static_cast<int8_t>(m_deviceCopy[kFrequencyOffset]);
    if (chosen == stored) {
        return;
    }
    if (MessageBox(LangText("NeedRebootSet"), LangText("strTishi"),
                   MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
        ComboSelectByData(stored, list);
        return;
    }
    m_editCopy[kFrequencyOffset] = static_cast<uint8_t>(chosen);
    if (SetConfig(m_editCopy, kCommand, kRecordSize, 0) != 1) {
        m_editCopy[kFrequencyOffset] = static_cast<uint8_t>(stored);
        MessageBox(LangText("SaveFail"), LangText("Save"), MB_OK | MB_ICONERROR);
        ComboSelectByData(stored, list);
        return;
    }
    std::memcpy(m_deviceCopy, m_editCopy, kRecordSize);
    if (m_control) {
        m_control->FireCloseIE(3);
    }
}

BOOL CDlgCfgCameraImageMJ::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (GetSafeHwnd()) {
        const int id = static_cast<int>(nID);
        if (id == kClose && nCode == BN_CLICKED) {
            EndDialog(IDCANCEL);
            return TRUE;
        }
        if (id == kFrequency && nCode == CBN_SELCHANGE) {
            OnFrequencyChange();
            return TRUE;
        }
        // Checks and lists go out as they change; sliders when their thumb comes to rest.
        if (Contains(kLive, id) && !Contains(kSliders, id) &&
            (nCode == BN_CLICKED || nCode == CBN_SELCHANGE)) {
            LiveWrite(id);
        }
    }
    return CDescribedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDlgCfgCameraImageMJ::OnHScroll(UINT code, UINT position, CScrollBar* scroll) {
    CDescribedCfgPage::OnHScroll(code, position, scroll);
    // A drag sends TB_THUMBTRACK while it moves; its release and every key step end with
    // TB_ENDTRACK: one write per value the user settles on.
    if (scroll && code == TB_ENDTRACK && Contains(kSliders, scroll->GetDlgCtrlID())) {
        LiveWrite(scroll->GetDlgCtrlID());
    }
}

LRESULT CDlgCfgCameraImageMJ::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        m_destroying = true;
    }
    return CDescribedCfgPage::WindowProc(message, wParam, lParam);
}
