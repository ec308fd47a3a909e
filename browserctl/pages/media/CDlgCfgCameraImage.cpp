#include "browserctl/pages/media/CDlgCfgCameraImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/CfgControls.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

namespace {

using namespace pages;
using ORLEX::Bytes::loadLE32;

enum Record : int { kImage, kAbility };

constexpr uint32_t kCmdImage = 231, kCmdGain = 232, kCmdWdr = 0x80000260;
// The adapter's size of command 231: the page's fields lie in the first 24
// bytes, the rest goes back as read.
constexpr int kImageSize = 36;
constexpr int kGainSize = 8, kWdrSize = 24;
constexpr int kAbilityType = 129, kAbilitySize = 40;

// The ability.
constexpr int kFeatures = 0, kWithheldExposures = 4, kAeMax = 8, kBacklightMax = 12,
              kShutterMax = 16, kShutterMin = 20, kAntiFlickerModes = 24, kWhiteBalanceModes = 28;
constexpr uint32_t kMirror = 0x1, kFlip = 0x2, kExposure = 0x4, kAe = 0x8, kBacklight = 0x10,
                   kWhiteBalance = 0x20, kShading = 0x40, kBadPixel = 0x80, kAntiFlicker = 0x100,
                   kColourTemp = 0x200, kYuv = 0x400, kIrCut = 0x800, kPaa = 0x1000,
                   kColourBw = 0x2000, kResistance = 0x4000, kWideDynamic = 0x8000,
                   kSlowFrames = 0x10000, kWdrLevel = 0x20000, kBacklightComp = 0x40000,
                   kSdLoop = 0x80000, kWideDynamicLevel = 0x4000000;
constexpr uint32_t kAlways = 0;
constexpr uint32_t kManualWhiteBalance = 1u << 8;
constexpr int kManualSetup = 8;
constexpr int kExposureManual = 2;

// Controls.
constexpr int kMirrorBox = 981, kFlipBox = 982, kExposureList = 978, kWhiteBalanceList = 965,
              kShutterSlider = 1103, kShutterText = 1243, kWdrBox = 1216, kWdrEdit = 1217,
              kSlowFrameList = 974, kLevelBox = 1219, kLevelSlider = 1104, kLevelText = 1218,
              kRefreshButton = 309, kAeHint = 994, kBacklightHint = 995;
constexpr int kGainLabels[] = {1011, 1012, 1013};
constexpr int kGainEdits[] = {1099, 1100, 1101};

// Positions of the layout (pixels).
constexpr int kTop = 20, kStep = 28, kLabelX = 10, kControlX = 100, kHintX = 225, kShutterX = 92,
              kWdrEditX = 180, kLevelSliderX = 125, kLevelTextX = 255;
// Lists and edits sit a little higher than their labels, checks a little lower.
constexpr int kListDy = -3, kEditDy = -2, kCheckDy = 0;

// ---- The lists ----

struct Item {
    const char* key;  // language key, or the literal text
    int data;
    bool literal = false;
};
constexpr Item kExposureItems[] = {
    {"EXPOSURE_AUTO", 1}, {"EXPOSURE_MANUAL", 2}, {"EXPOSURE_TRAFFIC", 3}};
constexpr Item kWhiteBalanceItems[] = {
    {"WHITE_BALANCE_OFF", 0}, {"Auto", 1},         {"daytime", 2},
    {"evening", 3},           {"cloudy", 4},       {"office", 5},
    {"fluorescent", 6},       {"Incandescent", 7}, {"Manual_Setup", 8}};
constexpr Item kAntiFlickerItems[] = {{"50_indoor", 0},  {"50_outdoor", 1}, {"50_auto", 2},
                                      {"60_indoor", 3},  {"60_outdoor", 4}, {"60_auto", 5},
                                      {"50_fast", 6},    {"50_theatre", 7}, {"60_fast", 8},
                                      {"60_theatre", 9}, {"Close", 10}};
constexpr Item kColourTempItems[] = {{"ColdColor", 0}, {"NeuturalColor", 1}, {"WarmColor", 2}};
constexpr Item kYuvItems[] = {{"0~255", 0, true}, {"16~235", 1, true}};
constexpr Item kIrCutItems[] = {{"Auto", 0}, {"Open", 1}, {"Close", 2}};
constexpr Item kPaaItems[] = {{"LowPAA", 0}, {"HighPAA", 1}};
constexpr Item kColourBwItems[] = {{"ForceColor", 0}, {"ColorAuto", 1}, {"ForceBlack", 2}};
constexpr Item kResistanceItems[] = {{"LowLevel", 0}, {"HighLevel", 1}};
constexpr Item kWdrItems[] = {
    {"WDRDefault", 0}, {"WDRLEVEL1", 1}, {"WDRLEVEL2", 2}, {"WDRLEVEL3", 3}};
constexpr Item kBacklightCompItems[] = {{"BackLight0", 0}, {"BackLight1", 1}, {"BackLight2", 2},
                                        {"BackLight3", 3}, {"BackLight4", 4}, {"BackLight5", 5},
                                        {"BackLight6", 6}, {"BackLight7", 7}};
constexpr Item kSdLoopItems[] = {{"Close", 0}, {"Open", 1}};
constexpr Item kLightItems[] = {{"Close", 0}, {"strDi", 1}, {"strZhong", 2}, {"strGao", 3}};
constexpr Item kSlowFrameItems[] = {
    {"1", 1, true},   {"2", 2, true},   {"3", 3, true},   {"4", 4, true},   {"5", 5, true},
    {"6", 6, true},   {"7", 7, true},   {"8", 8, true},   {"9", 9, true},   {"10", 10, true},
    {"11", 11, true}, {"12", 12, true}, {"13", 13, true}, {"14", 14, true}, {"15", 15, true}};

// Which items a list offers.
enum class Offer { All, NotWithheld, ByBits };

struct ListSpec {
    int control;
    Span<Item> items;
    Offer offer;
    int abilityOffset;  // the mask of NotWithheld / ByBits
};
constexpr ListSpec kLists[] = {
    {kExposureList, kExposureItems, Offer::NotWithheld, kWithheldExposures},
    {kWhiteBalanceList, kWhiteBalanceItems, Offer::ByBits, kWhiteBalanceModes},
    {966, kAntiFlickerItems, Offer::ByBits, kAntiFlickerModes},
    {967, kColourTempItems, Offer::All, 0},
    {970, kYuvItems, Offer::All, 0},
    {968, kIrCutItems, Offer::All, 0},
    {971, kPaaItems, Offer::All, 0},
    {972, kColourBwItems, Offer::All, 0},
    {973, kResistanceItems, Offer::All, 0},
    {975, kWdrItems, Offer::All, 0},
    {976, kBacklightCompItems, Offer::All, 0},
    {977, kSdLoopItems, Offer::All, 0},
    {983, kLightItems, Offer::All, 0},
    {kSlowFrameList, kSlowFrameItems, Offer::All, 0},
};

// ---- The rows of command 231, in layout order ----

enum class Shape { Check, List, Edit, EditHint };

struct ImageRow {
    uint32_t bit;  // kAlways: every device
    int label;     // 0: none
    int control;
    Shape shape;
    int offset;
    int hint = 0;
};
constexpr ImageRow kRowsBeforeExposure[] = {
    {kMirror, 0, kMirrorBox, Shape::Check, 0},
    {kFlip, 0, kFlipBox, Shape::Check, 1},
};
constexpr ImageRow kRowsAfterExposure[] = {
    {kAe, 999, 307, Shape::EditHint, 3, kAeHint},
    {kBacklight, 1000, 308, Shape::EditHint, 4, kBacklightHint},
    {kShading, 1002, 310, Shape::Edit, 6},
    {kBadPixel, 1003, 311, Shape::Edit, 7},
    {kAntiFlicker, 1005, 966, Shape::List, 12},
    {kColourTemp, 1006, 967, Shape::List, 13},
    {kIrCut, 1007, 968, Shape::List, 15},
    {kYuv, 1008, 970, Shape::List, 14},
    {kPaa, 1009, 971, Shape::List, 16},
    {kColourBw, 1010, 972, Shape::List, 17},
    {kResistance, 1014, 973, Shape::List, 18},
};
constexpr ImageRow kRowsAfterWideDynamic[] = {
    {kWdrLevel, 1017, 975, Shape::List, 19},
    {kBacklightComp, 1018, 976, Shape::List, 20},
    {kSdLoop, 1019, 977, Shape::List, 21},
    {kAlways, 1022, 983, Shape::List, 22},
};
constexpr int kExposureOffset = 2, kWhiteBalanceOffset = 5, kShutterOffset = 8;

constexpr RecordSpec kRecords[] = {
    EngineRecord("camera image", kCmdImage, kImageSize).OnChannel(-1),
    Ability("camera image ability", kAbilityType, kAbilitySize),
};

constexpr TextSpec kTexts[] = {
    TextKey(kMirrorBox, "HorReverse"),
    TextKey(kFlipBox, "VerReverse"),
    TextKey(997, "ExposureType"),
    TextKey(998, "shutter"),
    TextKey(999, "AESensitivity"),
    TextKey(1000, "Backlight"),
    TextKey(1001, "WhiteBalanceMode"),
    TextKey(1002, "ShadeCorr"),
    TextKey(1003, "BadCorr"),
    TextKey(1005, "AntiFlicker"),
    TextKey(1006, "TempColor"),
    TextKey(1007, "IRCut"),
    TextKey(1008, "YUVRange"),
    TextKey(1009, "PAAModel"),
    TextKey(1010, "Color2WhiteBlack"),
    TextKey(1014, "MResistance"),
    TextKey(1015, "Wide Dynamic"),
    TextKey(1016, "SlowFrameRate"),
    TextKey(1017, "WDR"),
    TextKey(1018, "BKlightComp"),
    TextKey(1019, "SDLoopBackOut"),
    TextKey(1020, "Wide Dynamic"),
    TextKey(1022, "LightInhibition"),
    TextKey(1011, "R"),
    TextKey(1012, "G"),
    TextKey(1013, "B"),
    TextKey(CDlgCfgCameraImage::kSaveButton, "Save"),
    TextKey(kRefreshButton, "Refresh"),
};

constexpr PageDescription kDescription =
    PageDescription("CDlgCfgCameraImage", CDlgCfgCameraImage::IDD).Records(kRecords).Texts(kTexts);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgCameraImage>(CDlgCfgCameraImage::kPageId,
                                                         kDescription.className,
                                                         static_cast<UINT>(kDescription.dialogId),
                                                         &kDescription));

}  // namespace

CDlgCfgCameraImage::CDlgCfgCameraImage() : CDescribedCfgPage(kDescription, false) {}

const pages::PageDescription& CDlgCfgCameraImage::PageDescription() {
    return kDescription;
}

bool CDlgCfgCameraImage::Offers(uint32_t bit) const {
    return bit == kAlways || (U32(kAbility, kFeatures) & bit) != 0;
}

bool CDlgCfgCameraImage::OffersGains() const {
    return Offers(kWhiteBalance) && (U32(kAbility, kWhiteBalanceModes) & kManualWhiteBalance) != 0;
}

bool CDlgCfgCameraImage::OffersWdr() const {
    return Offers(kWideDynamic) || Offers(kWideDynamicLevel);
}

void CDlgCfgCameraImage::InitPage() {
    CDescribedCfgPage::InitPage();  // the record, the texts, ability 129 (zeros when refused)
    FillLists();
    LayOut();
    if (Offers(kMirror) && !Offers(kFlip)) {
        if (CWnd* mirror = GetDlgItem(kMirrorBox)) {
            mirror->SetWindowText(LangText("MImage"));
        }
    }
    if (CWnd* shutter = GetDlgItem(kShutterSlider)) {
        shutter->SendMessage(TBM_SETRANGEMIN, FALSE,
                             static_cast<LPARAM>(U32(kAbility, kShutterMin)));
        shutter->SendMessage(TBM_SETRANGEMAX, FALSE,
                             static_cast<LPARAM>(U32(kAbility, kShutterMax)));
    }
    if (CWnd* level = GetDlgItem(kLevelSlider)) {
        level->SendMessage(TBM_SETRANGEMIN, FALSE, 0);
        level->SendMessage(TBM_SETRANGEMAX, FALSE, 100);
        level->EnableWindow(TRUE);
    }
    const int aeMax = static_cast<int>(std::min<uint32_t>(U32(kAbility, kAeMax), 255));
    const int backlightMax =
        static_cast<int>(std::min<uint32_t>(U32(kAbility, kBacklightMax), 255));
    const std::pair<int, int> hints[] = {{kAeHint, aeMax}, {kBacklightHint, backlightMax}};
    for (auto [hint, maximum] : hints) {
        CString text;
        text.Format("0~%d", maximum);
        if (CWnd* c = GetDlgItem(hint)) {
            c->SetWindowText(text);
        }
    }
    SetNumberRange(307, 0, aeMax);
    SetNumberRange(308, 0, backlightMax);
    for (int edit : kGainEdits) {
        SetNumberRange(edit, 0, 255);
    }
}

void CDlgCfgCameraImage::FillLists() {
    for (const ListSpec& list : kLists) {
        const uint32_t mask = list.offer == Offer::All ? 0 : U32(kAbility, list.abilityOffset);
        std::vector<CString> texts;
        std::vector<int> data;
        for (int i = 0; i < list.items.count; ++i) {
            const Item& item = list.items[i];
            const bool offered = list.offer == Offer::All ||
                                 (list.offer == Offer::NotWithheld && (mask & (1u << i)) == 0) ||
                                 (list.offer == Offer::ByBits && (mask & (1u << item.data)) != 0);
            if (offered) {
                texts.push_back(item.literal ? CString(item.key) : LangText(item.key));
                data.push_back(item.data);
            }
        }
        if (auto* combo = static_cast<CComboBox*>(GetDlgItem(list.control))) {
            combo->ResetContent();
        }
        if (!texts.empty()) {
            FillCombo(list.control, texts.data(), static_cast<int>(texts.size()), 0, data.data());
        }
    }
}

void CDlgCfgCameraImage::LayOut() {
    int y = kTop;
    auto place = [this](int control, int x, int top) {
        if (CWnd* c = GetDlgItem(control)) {
            CRect r;
            c->GetWindowRect(&r);
            c->MoveWindow(x, top, r.Width(), r.Height());
            c->ShowWindow(SW_SHOW);
        }
    };
    auto rows = [&](Span<ImageRow> table) {
        for (const ImageRow& row : table) {
            if (!Offers(row.bit)) {
                continue;
            }
            if (row.label != 0) {
                place(row.label, kLabelX, y);
            }
            const int dy = row.shape == Shape::Check  ? kCheckDy
                           : row.shape == Shape::List ? kListDy
                                                      : kEditDy;
            place(row.control, kControlX, y + dy);
            if (row.hint != 0) {
                place(row.hint, kHintX, y);
            }
            y += kStep;
        }
    };
    rows(kRowsBeforeExposure);
    if (Offers(kExposure)) {
        place(997, kLabelX, y);
        place(kExposureList, kControlX, y + kListDy);
        y += kStep;
        place(998, kLabelX, y);
        place(kShutterSlider, kShutterX, y + kEditDy);
        place(kShutterText, kHintX, y);
        y += kStep;
    }
    rows(kRowsAfterExposure);
    if (Offers(kWideDynamic)) {
        place(1015, kLabelX, y);
        place(kWdrBox, kControlX, y + kCheckDy);
        place(kWdrEdit, kWdrEditX, y + kEditDy);
        y += kStep;
    }
    rows(kRowsAfterWideDynamic);
    if (Offers(kWideDynamicLevel)) {
        place(1020, kLabelX, y);
        place(kLevelBox, kControlX, y + kCheckDy);
        y += kStep;
        place(kLevelSlider, kLevelSliderX, y + kEditDy);
        place(kLevelText, kLevelTextX, y);
        y += kStep;
    }
    if (Offers(kWhiteBalance)) {
        place(1001, kLabelX, y);
        place(kWhiteBalanceList, kControlX, y + kListDy);
        y += kStep;
        if (OffersGains()) {
            for (size_t i = 0; i < 3; ++i) {
                place(kGainLabels[i], kLabelX, y);
                place(kGainEdits[i], kControlX, y + kEditDy);
                y += kStep;
            }
        }
    }
    place(kSaveButton, kControlX, y + 4);
    place(kRefreshButton, kControlX + 90, y + 4);
}

int CDlgCfgCameraImage::LoadConfig() {
    if (OffersGains()) {
        std::memset(m_gainDevice, 0, sizeof m_gainDevice);
        std::memset(m_gainEdit, 0, sizeof m_gainEdit);
        int returned = 0;
        if (m_control && m_control->GetDevConfig(m_login, kCmdGain, -1, m_gainDevice, kGainSize,
                                                 &returned, nullptr, 0, kReadWaitMs) == 1) {
            std::memcpy(m_gainEdit, m_gainDevice, sizeof m_gainEdit);
        }
    }
    if (OffersWdr()) {
        std::memset(m_wdr, 0, sizeof m_wdr);
        int returned = 0;
        if (m_control && m_control->GetDevConfig(m_login, kCmdWdr, -1, m_wdr, kWdrSize, &returned,
                                                 nullptr, 0, kReadWaitMs) != 1) {
            std::memset(m_wdr, 0, sizeof m_wdr);
        }
        m_loadedLevelSwitch = m_wdr[9];
        // The check shows the device's switch again: nothing waits for a restart.
        m_rebootPending = false;
        CString text;
        text.Format("%d", m_wdr[10]);
        if (CWnd* label = GetDlgItem(kLevelText)) {
            label->SetWindowText(text);
        }
        EnableControl(kLevelSlider, m_loadedLevelSwitch != 0 ? TRUE : FALSE);
        if (CWnd* box = GetDlgItem(kLevelBox)) {
            box->SendMessage(BM_SETCHECK, m_loadedLevelSwitch != 0 ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    return CDescribedCfgPage::LoadConfig();
}

int CDlgCfgCameraImage::BindFields() {
    auto bindRows = [this](Span<ImageRow> table) {
        for (const ImageRow& row : table) {
            if (Offers(row.bit)) {
                // Lists that offer only the device's items give back only a valid choice:
                // a stored value the list lacks stays as read.
                const int kind = row.shape == Shape::Check  ? kBindCheck
                                 : row.shape == Shape::List ? kBindComboValue
                                                            : kBindText;
                BindField(row.control, kind, m_editCopy + row.offset, kFieldU8, 1);
            }
        }
    };
    bindRows(kRowsBeforeExposure);
    bindRows(kRowsAfterExposure);
    bindRows(kRowsAfterWideDynamic);
    if (Offers(kExposure)) {
        BindField(kExposureList, kBindComboValue, m_editCopy + kExposureOffset, kFieldU8, 1);
        BindField(kShutterSlider, kBindSlider, m_editCopy + kShutterOffset, kFieldI32, 4);
    }
    if (Offers(kWhiteBalance)) {
        BindField(kWhiteBalanceList, kBindComboValue, m_editCopy + kWhiteBalanceOffset, kFieldU8,
                  1);
    }
    if (OffersGains()) {
        for (size_t i = 0; i < 3; ++i) {
            BindField(kGainEdits[i], kBindText, m_gainEdit + 1 + i, kFieldU8, 1);
        }
    }
    if (Offers(kWideDynamic)) {
        BindField(kWdrBox, kBindCheck, m_wdr + 0, kFieldI32, 4);
        BindField(kWdrEdit, kBindText, m_wdr + 4, kFieldI32, 4);
    }
    if (Offers(kSlowFrames) && OffersWdr()) {
        BindField(kSlowFrameList, kBindComboValue, m_wdr + 8, kFieldU8, 1);
    }
    if (Offers(kWideDynamicLevel)) {
        BindField(kLevelSlider, kBindSlider, m_wdr + 10, kFieldU8, 1);
    }
    EnableShutter(m_editCopy ? m_editCopy[kExposureOffset] : -1);
    return 1;
}

void CDlgCfgCameraImage::EnableShutter(int exposure) {
    EnableControl(kShutterSlider, exposure == kExposureManual ? TRUE : FALSE);
}

int CDlgCfgCameraImage::ShowConfig() {
    // A stored value a list lacks shows no item (and goes back as read), not the last one shown.
    for (const ListSpec& list : kLists) {
        if (auto* combo = static_cast<CComboBox*>(GetDlgItem(list.control))) {
            combo->SetCurSel(-1);
        }
    }
    const int r = CDescribedCfgPage::ShowConfig();
    ShowWhiteBalanceRule();
    // As shown: a loaded type the list does not offer leaves the shutter disabled.
    EnableShutter(ComboGetSelData(GetDlgItem(kExposureList)));
    if (Offers(kWideDynamicLevel)) {
        CString text;
        text.Format("%d", m_wdr[10]);
        if (CWnd* label = GetDlgItem(kLevelText)) {
            label->SetWindowText(text);
        }
    }
    if (Offers(kExposure) && m_editCopy) {
        ShowShutterText(static_cast<int32_t>(loadLE32(m_editCopy + kShutterOffset)));
    }
    return r;
}

void CDlgCfgCameraImage::ShowShutterText(int value) {
    CString text;
    text.Format("(1/%d)%s", value, static_cast<const char*>(LangText("strMiao")));
    if (CWnd* label = GetDlgItem(kShutterText)) {
        label->SetWindowText(text);
    }
}

void CDlgCfgCameraImage::ShowWhiteBalanceRule() {
    if (!OffersGains()) {
        return;
    }
    const int show =
        ComboGetSelData(GetDlgItem(kWhiteBalanceList)) == kManualSetup ? SW_SHOW : SW_HIDE;
    for (size_t i = 0; i < 3; ++i) {
        for (int control : {kGainLabels[i], kGainEdits[i]}) {
            if (CWnd* c = GetDlgItem(control)) {
                c->ShowWindow(show);
            }
        }
    }
}

int CDlgCfgCameraImage::SaveConfig() {
    if (CDescribedCfgPage::SaveConfig() != 1) {
        return 0;  // the record itself was refused: nothing else is written
    }
    int result = 1;
    if (OffersGains()) {
        m_gainEdit[0] = m_editCopy[kWhiteBalanceOffset];
        if (SetConfig(m_gainEdit, kCmdGain, kGainSize, -1) == 1) {
            std::memcpy(m_gainDevice, m_gainEdit, sizeof m_gainDevice);
        } else {
            result = 0;
        }
    }
    if (OffersWdr()) {
        if (Offers(kWideDynamicLevel)) {
            m_wdr[10] = static_cast<uint8_t>(std::clamp(
                std::atoi(static_cast<const char*>(GetControlText(kLevelText))), 0, 255));
            CWnd* box = GetDlgItem(kLevelBox);
            m_wdr[9] = box && box->SendMessage(BM_GETCHECK) == BST_CHECKED ? 1 : 0;
        }
        if (SetConfig(m_wdr, kCmdWdr, kWdrSize, -1) != 1) {
            result = 0;
        }
    }
    return result;
}

void CDlgCfgCameraImage::OnHScroll(UINT code, UINT position, CScrollBar* scroll) {
    if (scroll) {
        const int id = scroll->GetDlgCtrlID();
        const int pos = static_cast<int>(scroll->SendMessage(TBM_GETPOS));
        if (id == kShutterSlider && pos != 0) {
            ShowShutterText(pos);
        } else if (id == kLevelSlider && pos != 0) {
            CString text;
            text.Format("%d", pos);
            if (CWnd* label = GetDlgItem(kLevelText)) {
                label->SetWindowText(text);
            }
        }
    }
    CDescribedCfgPage::OnHScroll(code, position, scroll);
}

void CDlgCfgCameraImage::OnWdrLevelSwitch() {
    CWnd* box = GetDlgItem(kLevelBox);
    const int state = box && box->SendMessage(BM_GETCHECK) == BST_CHECKED ? 1 : 0;
    m_rebootPending = state != (m_loadedLevelSwitch != 0 ? 1 : 0);
    EnableControl(kLevelSlider, m_rebootPending ? TRUE : FALSE);
    if (m_rebootPending &&
        MessageBox(LangText("NeedRebootSet"), LangText("effectting after reboot"),
                   MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
        return;
    }
    if (box) {
        box->SendMessage(BM_SETCHECK, m_loadedLevelSwitch != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    m_rebootPending = false;
    EnableControl(kLevelSlider, m_loadedLevelSwitch != 0 ? TRUE : FALSE);
}

void CDlgCfgCameraImage::OnSaveButton() {
    const int saved = Save();
    // The restart closes the window only when every write went through.
    if (m_rebootPending && saved == 1 && m_control) {
        m_control->FireCloseIE(3);
        return;
    }
    Refresh();
}

BOOL CDlgCfgCameraImage::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (GetSafeHwnd()) {
        const int id = static_cast<int>(nID);
        if (nCode == BN_CLICKED && id == kSaveButton) {
            OnSaveButton();
            return TRUE;
        }
        if (nCode == BN_CLICKED && id == kRefreshButton) {
            Refresh();
            return TRUE;
        }
        if (nCode == CBN_SELCHANGE && id == kExposureList) {
            EnableShutter(ComboGetSelData(GetDlgItem(kExposureList)));
            return TRUE;
        }
        if (nCode == CBN_SELCHANGE && id == kWhiteBalanceList) {
            ShowWhiteBalanceRule();
            return TRUE;
        }
        if (nCode == BN_CLICKED && id == kWdrBox) {
            EnableControl(kLevelSlider, GetDlgItem(kWdrBox)->SendMessage(BM_GETCHECK) == BST_CHECKED
                                            ? TRUE
                                            : FALSE);
            return TRUE;
        }
        if (nCode == BN_CLICKED && id == kLevelBox) {
            OnWdrLevelSwitch();
            return TRUE;
        }
    }
    return CDescribedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
