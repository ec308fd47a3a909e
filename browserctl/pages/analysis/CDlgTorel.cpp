#include "browserctl/pages/analysis/CDlgTorel.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bedrock/Logging.h"
#include "browserctl/pages/analysis/CDlgTorelIP.h"
#include "browserctl/pages/analysis/DlgSearchTorel.h"
#include "browserctl/pages/engine/DescriptionUi.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/media/SnapshotCapture.h"
#include "platform/win32/ShellExecute.h"

using namespace pages::analysis;

namespace pages::analysis {

int32_t UnitsToSeconds(int32_t units) {
    return static_cast<int32_t>(static_cast<float>(units) * 3.0f / 25.0f + 0.5f);
}

int32_t SecondsToUnits(int32_t seconds) {
    return static_cast<int32_t>(static_cast<float>(seconds) * 25.0f / 3.0f + 0.5f);
}

}  // namespace pages::analysis

namespace {

constexpr int kMaxArmChannel = 31;
constexpr int kTabCount = 8;
constexpr int kRegionTabs = 7;  // tracking .. lost object

// One rule of box 412 (item data = index): its label, read and write codes;
// rules 1..8 are the tabs 0..7 with their enable box and mask bit.
struct RuleRow {
    int labelId;
    const char* labelKey;
    uint16_t readCode;
    uint16_t writeCode;
    int enableTextId;
    const char* enableKey;
    uint32_t maskBit;
};
constexpr RuleRow kRules[] = {
    {158, "strPutong", kTorelReadGeneral, kTorelWriteGeneral, 0, nullptr, 0},
    {318, "strTrace", kTorelReadTracking, kTorelWriteTracking, 679, "strQYGZJC", 0x01},
    {319, "strLimitOut", kTorelReadCrossLine, kTorelWriteCrossLine, 684, "strQYYXJC", 0x02},
    {320, "strInBreak", kTorelReadCrossNet, kTorelWriteCrossNet, 686, "strQYRQJC", 0x04},
    {322, "strStemAgainst", kTorelReadConverse, kTorelWriteConverse, 687, "strQYNXJC", 0x10},
    {321, "strWander", kTorelReadWander, kTorelWriteWander, 689, "strQYPHJC", 0x08},
    {323, "strLeave", kTorelReadStatic, kTorelWriteStatic, 691, "strQYYLJC", 0x20},
    {324, "strLost", kTorelReadLost, kTorelWriteLost, 697, "strQYYSJC", 0x40},
    {325, "strSprayPaint", kTorelReadSpray, kTorelWriteSpray, 698, "strQYPTJC", 0x80},
};

// Every control that belongs to some tab; a tab shows its own (kTabControls).
constexpr int kRuleControls[] = {759, 760, 761, 762, 763, 764, 765, 766, 734, 736, 737,
                                 735, 738, 739, 740, 742, 741, 743, 745, 744, 746, 748,
                                 747, 749, 751, 750, 752, 754, 753, 755, 756, 757, 758};
struct TabControls {
    int ids[20];
};
constexpr TabControls kTabControls[kTabCount] = {
    {{759, 734, 736, 737}},
    {{760, 738, 739}},
    {{761, 738, 739}},
    {{762, 738, 739, 740, 742, 741}},
    {{763, 738, 739, 743, 745, 744}},
    {{764, 735, 746, 748, 747, 749, 751, 750, 752, 754, 753, 755, 756}},
    {{765, 735, 746, 748, 747, 749, 751, 750, 755, 756}},
    {{766, 735, 746, 748, 747, 749, 751, 750, 757, 758}},
};

// The number edits and their ranges (748 depends on the tab).
struct EditRange {
    int id;
    int spin;
    int minimum;
    int maximum;
};
EditRange RangeOf(int id, int tab) {
    switch (id) {
        case CDlgTorel::kAngle:
            return {id, CDlgTorel::kAngleSpin, 15, 60};
        case CDlgTorel::kDuration:
            return {id, CDlgTorel::kDurationSpin, 30, 600};
        case CDlgTorel::kDecision:
            return tab == CDlgTorel::kSpray ? EditRange{id, CDlgTorel::kDecisionSpin, 5, 300}
                                            : EditRange{id, CDlgTorel::kDecisionSpin, 30, 1800};
        case CDlgTorel::kDelay:
            return {id, CDlgTorel::kDelaySpin, 0, 300};
        case CDlgTorel::kGray:
            return {id, CDlgTorel::kGraySpin, 0, 255};
        default:
            return {0, 0, 0, 0};
    }
}
constexpr int kNumberEdits[] = {CDlgTorel::kAngle, CDlgTorel::kDuration, CDlgTorel::kDecision,
                                CDlgTorel::kDelay, CDlgTorel::kGray};

int SwatchId(int index) {
    return index == 0 ? CDlgTorel::kSwatch0 : 769 + index;
}

template <typename T>
T* Item(CWnd& page, int id) {
    return static_cast<T*>(page.GetDlgItem(id));
}

// Host-order address of the address control <-> network order.
uint32_t ControlAddress(CWnd& page) {
    DWORD host = 0;
    if (auto* c = Item<CIPAddressCtrl>(page, CDlgTorel::kModuleIp)) {
        c->GetAddress(host);
    }
    return htonl(host);
}
void SetControlAddress(CWnd& page, uint32_t networkOrder) {
    if (auto* c = Item<CIPAddressCtrl>(page, CDlgTorel::kModuleIp)) {
        c->SetAddress(ntohl(networkOrder));
    }
}
std::string Dotted(uint32_t networkOrder) {
    const auto* b = reinterpret_cast<const uint8_t*>(&networkOrder);
    char text[20];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    return text;
}

void SetNumber(CWnd& page, int id, int value) {
    CString text;
    text.Format("%d", value);
    page.SetDlgItemText(id, text);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgTorel, CFixedCfgPage)
ON_WM_PAINT()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_CTLCOLOR()
ON_WM_HSCROLL()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_BN_CLICKED(CDlgTorel::kRefresh, &CDlgTorel::ReloadChannels)
ON_BN_CLICKED(CDlgTorel::kSaveIp, &CDlgTorel::OnSaveModuleIP)
ON_BN_CLICKED(CDlgTorel::kSearchIp, &CDlgTorel::OnSearchModule)
ON_BN_CLICKED(CDlgTorel::kModuleAddress, &CDlgTorel::OnModuleAddress)
ON_BN_CLICKED(CDlgTorel::kOpenWeb, &CDlgTorel::OnOpenModuleWeb)
ON_BN_CLICKED(CDlgTorel::kCapture, &CDlgTorel::CaptureBackground)
ON_BN_CLICKED(CDlgTorel::kRead, &CDlgTorel::OnReadParams)
ON_BN_CLICKED(CDlgTorel::kWrite, &CDlgTorel::OnWriteParams)
ON_BN_CLICKED(CDlgTorel::kArm, &CDlgTorel::OnStartAnalysis)
ON_BN_CLICKED(CDlgTorel::kDisarm, &CDlgTorel::OnStopAll)
ON_BN_CLICKED(CDlgTorel::kDelete, &CDlgTorel::OnDeleteRegion)
ON_CBN_SELCHANGE(CDlgTorel::kChannel, &CDlgTorel::OnChannelSelChange)
ON_CBN_SELCHANGE(CDlgTorel::kColor, &CDlgTorel::OnColorSelChange)
ON_NOTIFY(TCN_SELCHANGE, CDlgTorel::kTabs, &CDlgTorel::OnTabSelChange)
ON_CONTROL_RANGE(BN_CLICKED, 759, 766, &CDlgTorel::OnEnableBox)
ON_CONTROL_RANGE(BN_CLICKED, 734, 737, &CDlgTorel::OnCheckBox)
ON_CONTROL_RANGE(BN_CLICKED, 719, 719, &CDlgTorel::OnCheckBox)
ON_CONTROL_RANGE(BN_CLICKED, 723, 723, &CDlgTorel::OnCheckBox)
ON_CONTROL_RANGE(EN_CHANGE, 742, 754, &CDlgTorel::OnEditChanged)
ON_CONTROL_RANGE(EN_KILLFOCUS, 742, 754, &CDlgTorel::OnEditKillFocus)
END_MESSAGE_MAP()

CDlgTorel::CDlgTorel(CWnd* parent)
    : CFixedCfgPage(nullptr),
      m_transport(std::make_unique<TorelTransport>(m_torelSettings)),
      m_record(std::make_unique<SDK_ANALYSIS_CFG>()) {
    m_nIDTemplate = IDD;
    m_pParentWnd = parent;
    std::memset(m_record.get(), 0, sizeof(SDK_ANALYSIS_CFG));
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
    m_black = std::make_unique<Gdiplus::SolidBrush>(Gdiplus::Color(0xFF000000u));
    for (int i = 0; i < kSAColorCount; ++i) {
        const SARgb c = SAColor(i);
        m_swatchBrushes[i].CreateSolidBrush(RGB(c.r, c.g, c.b));
    }
}

CDlgTorel::~CDlgTorel() {
    m_outline.reset();
    m_surface.graphics.reset();
    m_surface.background.reset();
    m_canvasBitmap.reset();
    m_black.reset();
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
}

void CDlgTorel::SetTorelSettings(const TorelSettings& settings) {
    m_torelSettings = settings;
    m_transport = std::make_unique<TorelTransport>(settings);
}

// ---- Opening ----

BOOL CDlgTorel::OnInitDialog() {
    CFixedCfgPage::OnInitDialog();
    SetTexts();
    m_tracking.ClearRegions();
    m_crossLine.ClearRegions();
    m_crossNet.ClearRegions();
    m_converse.ClearRegions();
    m_wander.ClearRegions();
    m_static.ClearRegions();
    m_lost.ClearRegions();
    for (int tab = 0; tab < kRegionTabs; ++tab) {
        RegionRule(tab)->selected = -1;
        RegionRule(tab)->selectionActive = false;
    }
    m_queue.clear();
    ResetDrawing();
    PrepareCanvas();

    FillDefaultChannels();
    ReloadChannels();
    OnChannelChange();

    if (auto* box = Item<CComboBox>(*this, kRuleType)) {
        box->ResetContent();
        for (int i = 0; i < 9; ++i) {
            const int row = box->AddString(Text(kRules[i].labelId, kRules[i].labelKey) +
                                           Text(257, "strCanshu"));
            box->SetItemData(row, static_cast<DWORD_PTR>(i));
        }
        box->SetCurSel(0);
    }
    if (auto* box = Item<CComboBox>(*this, kArmScope)) {
        box->ResetContent();
        box->AddString(Text(670, "strSelAli"));
        box->AddString(Text(669, "strAllAli"));
        box->SetCurSel(0);
    }
    if (auto* tabs = Item<CTabCtrl>(*this, kTabs)) {
        tabs->DeleteAllItems();
        for (int t = 0; t < kTabCount; ++t) {
            tabs->InsertItem(
                t, Text(kRules[t + 1].labelId, kRules[t + 1].labelKey) + Text(257, "strCanshu"));
        }
    }
    const struct {
        int id;
        int minimum;
        int maximum;
    } sliders[] = {{kSensitivity, 0, kSensitivityCount - 1},
                   {kMinSize, 0, kMinSizeCount - 1},
                   {kThreshold, 1, 16},
                   {kArea, 1, 16},
                   {kDamage, 1, 16}};
    for (const auto& s : sliders) {
        if (auto* slider = Item<CSliderCtrl>(*this, s.id)) {
            slider->SetRange(s.minimum, s.maximum, TRUE);
        }
    }
    for (int id : kNumberEdits) {
        const EditRange r = RangeOf(id, kStatic);
        if (auto* spin = Item<CSpinButtonCtrl>(*this, r.spin)) {
            spin->SetRange32(r.minimum, r.maximum);
        }
    }
    if (auto* box = Item<CComboBox>(*this, kColor)) {
        box->ResetContent();
        for (int i = 0; i < kSAColorCount; ++i) {
            CString n;
            n.Format("%d", i);
            box->AddString(n);
        }
        box->SetCurSel(0);
    }
    if (auto* tabs = Item<CTabCtrl>(*this, kTabs)) {
        tabs->SetCurSel(0);
    }
    ShowGeneral();
    OnTabChange();
    // The boxes open checked; their rules follow them, so that a box never
    // shows a rule enabled that ignores the canvas.
    for (int t = 0; t < kTabCount; ++t) {
        CheckDlgButton(kEnableFirst + t, BST_CHECKED);
        if (DetectInfo* rule = RegionRule(t)) {
            rule->enabled = true;
        } else {
            m_spray.enabled = true;
        }
    }
    OnColorChange();
    CaptureBackground();
    return TRUE;
}

void CDlgTorel::SetTexts() {
    SetDlgItemText(kChannelLabel, Text(128, "strTongdao"));
    SetDlgItemText(kRefresh, Text(410, "ctlRefresh"));
    SetDlgItemText(kSaveIp, Text(409, "ctlSave") + "IP");
    SetDlgItemText(kSearchIp, Text(872, "strSousuo") + "IP");
    SetDlgItemText(kModuleAddress, Text(870, "torelModIP"));
    SetDlgItemText(kOpenWeb, Text(279, "strDakai"));
    SetDlgItemText(kCapture, Text(141, "strZhuaTu"));
    SetDlgItemText(kRead, Text(671, "strRead"));
    SetDlgItemText(kWrite, Text(672, "strBufang"));
    SetDlgItemText(kArm, Text(673, "strQidong"));
    SetDlgItemText(kDisarm, Text(171, "strTingzhi") + Text(195, "strQuanbu"));
    SetDlgItemText(kDelete, Text(675, "strShanchupo"));
    SetDlgItemText(kSensitivityLabel, Text(164, "strLMD"));
    SetDlgItemText(kMinSizeLabel, Text(676, "strZXWTCC"));
    SetDlgItemText(kNoise, Text(677, "strKQZSXC"));
    SetDlgItemText(kOverlay, Text(678, "strDJFXJG"));
    SetDlgItemText(kColorLabel, Text(683, "strYS"));
    for (int t = 0; t < kTabCount; ++t) {
        SetDlgItemText(kEnableFirst + t, Text(kRules[t + 1].enableTextId, kRules[t + 1].enableKey));
    }
    SetDlgItemText(kAlarmOnly, Text(680, "strZXSBJNR"));
    SetDlgItemText(kShowTrail, Text(681, "strKQGZGJXS"));
    SetDlgItemText(kShowBox, Text(682, "strKQGZWKXS"));
    SetDlgItemText(kThresholdLabel, Text(685, "strBJFZ"));
    SetDlgItemText(kAngleLabel, Text(688, "strFXJ"));
    SetDlgItemText(kDurationLabel, Text(690, "strZXCXSJ"));
    SetDlgItemText(kDecisionLabel, Text(694, "strPJSJ"));
    SetDlgItemText(kDelayLabel, Text(693, "strYCSJ"));
    SetDlgItemText(kGrayLabel, Text(695, "strHDFZ"));
    SetDlgItemText(kAreaLabel, Text(696, "strMJFZ"));
    SetDlgItemText(kDamageLabel, Text(699, "strPHCD"));
    SetDlgItemText(kAutoCancel, Text(692, "strZDQXBJ"));
}

// The canvas is a fixed 720 x 576 picture, drawn stretched onto its window.
void CDlgTorel::PrepareCanvas() {
    m_surface.graphics.reset();
    m_canvasBitmap = std::make_unique<Gdiplus::Bitmap>(kCanvasWidth, kCanvasHeight);
    m_surface.width = kCanvasWidth;
    m_surface.height = kCanvasHeight;
    m_surface.graphics = std::make_unique<Gdiplus::Graphics>(m_canvasBitmap.get());
}

void CDlgTorel::FillDefaultChannels() {
    auto* box = Item<CComboBox>(*this, kChannel);
    if (box == nullptr) {
        return;
    }
    box->ResetContent();
    const CString label = Text(128, "strTongdao");
    for (int c = 1; c <= m_channels; ++c) {
        CString item;
        item.Format("%s %02d", label.GetString(), c);
        box->AddString(item);
    }
    box->SetCurSel(0);
}

// ---- Channels and the device record ----

int CDlgTorel::SelectedChannel() const {
    auto* box = static_cast<CComboBox*>(GetDlgItem(kChannel));
    return box != nullptr ? box->GetCurSel() : -1;
}

bool CDlgTorel::ReadAnalysisRecord() {
    if (Control() == nullptr) {
        return false;
    }
    int returned = 0;
    const int result = Control()->AdapterGetDevConfig(Login(), kCmdAnalysis, -1, m_record.get(),
                                                      static_cast<int>(sizeof(SDK_ANALYSIS_CFG)),
                                                      &returned, kReadWaitMs);
    return result == 1 && returned == static_cast<int>(sizeof(SDK_ANALYSIS_CFG));
}

void CDlgTorel::ReloadChannels() {
    if (Control() == nullptr) {
        return;
    }
    uint32_t analysisChannels = 0;
    int returned = 0;
    if (Control()->QueryDevAbility(Login(), static_cast<int>(kAbilityAnalysisChannels),
                                   &analysisChannels, sizeof analysisChannels, &returned) != 1) {
        return;
    }
    if (auto* box = Item<CComboBox>(*this, kChannel)) {
        const int previous = box->GetCurSel();
        box->ResetContent();
        const CString label = Text(128, "strTongdao");
        const uint32_t count = std::min<uint32_t>(m_channels, analysisChannels);
        for (uint32_t c = 1; c <= count; ++c) {
            CString item;
            item.Format("%s %u", label.GetString(), c);
            box->AddString(item);
        }
        box->SetCurSel(previous >= 0 && previous < box->GetCount() ? previous : 0);
    }
    if (ReadAnalysisRecord()) {
        OnChannelChange();
    }
}

void CDlgTorel::OnChannelSelChange() {
    OnChannelChange();
}

void CDlgTorel::OnChannelChange() {
    const int channel = SelectedChannel();
    if (!AnalysisEntryValid(*m_record, channel)) {
        SetControlAddress(*this, 0);
        SetNumber(*this, kPort, 0);
        return;
    }
    SetControlAddress(*this, m_record->channels[channel].moduleAddress);
    SetNumber(*this, kPort, m_torelSettings.port);
    SetEndpointFromControls();
    CaptureBackground();
}

void CDlgTorel::SetEndpointFromControls() {
    CString port;
    GetDlgItemText(kPort, port);
    const long value = std::strtol(port.str().c_str(), nullptr, 10);
    m_transport->SetEndpoint(Dotted(ControlAddress(*this)),
                             static_cast<uint16_t>(value > 0 && value <= 65535 ? value : 0));
}

// ---- Module commands ----

void CDlgTorel::QueueCommand(uint16_t code, const TorelParameters& params) {
    SACommandInfo info;
    info.code = code;
    info.params = params;
    m_queue.push_back(info);
}

bool CDlgTorel::SendNextCommand() {
    if (m_queue.empty()) {
        return false;
    }
    const SACommandInfo info = m_queue.front();
    m_queue.pop_front();
    const auto frame = BuildTorelFrame(static_cast<uint16_t>(info.code), info.params, m_sequence);
    if (!frame) {
        ORLEX_LOG_WARNING("analysis module: command " << info.code << " has no frame");
        return false;
    }
    return Transact(frame->bytes, frame->sequence);
}

bool CDlgTorel::Transact(const TorelBytes& frame, uint32_t sequence) {
    TorelBytes reply;
    if (!m_transport->Exchange(frame, sequence, reply)) {
        return false;
    }
    const auto parsed = ParseTorelReply(reply);
    if (!parsed) {
        ORLEX_LOG_WARNING("analysis module: malformed reply (" << reply.size() << " bytes)");
        return false;
    }
    OnReply(parsed->code, parsed->body);
    return true;
}

void CDlgTorel::ReportTimeout() {
    if (m_transport->timedOut()) {
        MessageBox(Text(707, "strSaNoFlect"), "", MB_OK);
        m_transport->ClearTimedOut();
    }
}

void CDlgTorel::OnReadParams() {
    auto* box = Item<CComboBox>(*this, kRuleType);
    const int sel = box != nullptr ? box->GetCurSel() : -1;
    if (sel < 0) {
        return;
    }
    const auto rule = static_cast<size_t>(box->GetItemData(sel));
    if (rule >= std::size(kRules)) {
        return;
    }
    QueueCommand(kRules[rule].readCode, std::monostate{});
    SendNextCommand();
    ReportTimeout();
}

void CDlgTorel::OnWriteParams() {
    auto* box = Item<CComboBox>(*this, kRuleType);
    const int sel = box != nullptr ? box->GetCurSel() : -1;
    if (sel < 0) {
        return;
    }
    ClampVisibleEdits();
    const auto rule = static_cast<size_t>(box->GetItemData(sel));
    if (rule >= std::size(kRules)) {
        return;
    }
    if (rule == 0) {
        QueueCommand(kTorelWriteGeneral, &m_video);
        SendNextCommand();
        QueueCommand(kTorelWriteKeyed, &m_video);
    } else {
        QueueCommand(kRules[rule].writeCode, RuleParameters(static_cast<int>(rule) - 1));
    }
    SendNextCommand();
    ReportTimeout();
}

TorelParameters CDlgTorel::RuleParameters(int tab) const {
    switch (tab) {
        case kTracking:
            return &m_tracking;
        case kCrossLine:
            return &m_crossLine;
        case kCrossNet:
            return &m_crossNet;
        case kConverse:
            return &m_converse;
        case kWander:
            return &m_wander;
        case kStatic:
            return &m_static;
        case kLost:
            return &m_lost;
        case kSpray:
            return &m_spray;
        default:
            return std::monostate{};
    }
}

bool CDlgTorel::DecodeRule(uint16_t code, const TorelBytes& body, int& tab) {
    switch (code) {
        case kTorelReadTracking:
            tab = kTracking;
            return DecodeTracking(body, m_tracking);
        case kTorelReadCrossLine:
            tab = kCrossLine;
            return DecodeCrossLine(body, m_crossLine);
        case kTorelReadCrossNet:
            tab = kCrossNet;
            return DecodeCrossNet(body, m_crossNet);
        case kTorelReadConverse:
            tab = kConverse;
            return DecodeConverse(body, m_converse);
        case kTorelReadWander:
            tab = kWander;
            return DecodeWander(body, m_wander);
        case kTorelReadStatic:
            tab = kStatic;
            return DecodeStatic(body, m_static);
        case kTorelReadLost:
            tab = kLost;
            return DecodeLost(body, m_lost);
        case kTorelReadSpray:
            tab = kSpray;
            return DecodeSpray(body, m_spray);
        default:
            return false;
    }
}

void CDlgTorel::OnReply(uint16_t code, const TorelBytes& body) {
    if (code == kTorelReadGeneral) {
        if (DecodeGeneral(body, m_video)) {
            ShowGeneral();
            QueueCommand(kTorelReadKeyed, std::monostate{});
            SendNextCommand();
        }
        return;
    }
    if (code == kTorelReadKeyed) {
        if (DecodeKeyed(body, m_video)) {
            ShowGeneral();
        }
        return;
    }
    int tab = -1;
    if (DecodeRule(code, body, tab)) {
        if (DetectInfo* rule = RegionRule(tab)) {
            rule->selected = -1;
            rule->selectionActive = false;
        }
        ShowRule(tab, true);
    }
}

// ---- Showing values ----

void CDlgTorel::ShowGeneral() {
    CheckDlgButton(kNoise, m_video.noiseReduction != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kOverlay, m_video.overlayResults != 0 ? BST_CHECKED : BST_UNCHECKED);
    if (auto* s = Item<CSliderCtrl>(*this, kSensitivity)) {
        s->SetPos(m_video.sensitivity);
    }
    if (auto* s = Item<CSliderCtrl>(*this, kMinSize)) {
        s->SetPos(m_video.minObjectSize);
    }
}

int CDlgTorel::CurrentTab() const {
    auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs));
    const int t = tabs != nullptr ? tabs->GetCurSel() : 0;
    return t >= 0 && t < kTabCount ? t : 0;
}

DetectInfo* CDlgTorel::RegionRule(int tab) {
    return const_cast<DetectInfo*>(static_cast<const CDlgTorel*>(this)->RegionRule(tab));
}

const DetectInfo* CDlgTorel::RegionRule(int tab) const {
    switch (tab) {
        case kTracking:
            return &m_tracking;
        case kCrossLine:
            return &m_crossLine;
        case kCrossNet:
            return &m_crossNet;
        case kConverse:
            return &m_converse;
        case kWander:
            return &m_wander;
        case kStatic:
            return &m_static;
        case kLost:
            return &m_lost;
        default:
            return nullptr;
    }
}

bool CDlgTorel::RuleEnabled(int tab) const {
    const DetectInfo* rule = RegionRule(tab);
    return rule != nullptr ? rule->enabled : m_spray.enabled;
}

int* CDlgTorel::RuleColor(int tab) {
    DetectInfo* rule = RegionRule(tab);
    return rule != nullptr ? &rule->colorIndex : &m_spray.colorIndex;
}

void CDlgTorel::ShowRule(int tab, bool enabled) {
    if (tab < 0 || tab >= kTabCount) {
        return;
    }
    if (DetectInfo* rule = RegionRule(tab)) {
        rule->enabled = enabled;
    } else {
        m_spray.enabled = enabled;
    }
    CheckDlgButton(kEnableFirst + tab, enabled ? BST_CHECKED : BST_UNCHECKED);
    if (tab == CurrentTab()) {
        const int color = std::clamp(*RuleColor(tab), 0, kSAColorCount - 1);
        if (auto* box = Item<CComboBox>(*this, kColor)) {
            box->SetCurSel(color);
        }
        ShowSwatch(color);
        m_updating = true;
        auto slider = [&](int id, int value) {
            if (auto* s = Item<CSliderCtrl>(*this, id)) {
                s->SetPos(value);
            }
        };
        auto check = [&](int id, bool on) { CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); };
        switch (tab) {
            case kTracking:
                check(kAlarmOnly, m_tracking.alarmOnly != 0);
                check(kShowTrail, m_tracking.showTrail != 0);
                check(kShowBox, m_tracking.showBox != 0);
                break;
            case kCrossLine:
                slider(kThreshold, m_crossLine.alarmThreshold);
                break;
            case kCrossNet:
                slider(kThreshold, m_crossNet.alarmThreshold);
                break;
            case kConverse:
                slider(kThreshold, m_converse.alarmThreshold);
                SetNumber(*this, kAngle, m_converse.angleTolerance);
                break;
            case kWander:
                slider(kThreshold, m_wander.alarmThreshold);
                SetNumber(*this, kDuration, UnitsToSeconds(m_wander.minDuration));
                break;
            case kStatic:
                SetNumber(*this, kDecision, UnitsToSeconds(m_static.decisionTime));
                SetNumber(*this, kDelay, UnitsToSeconds(m_static.delayTime));
                SetNumber(*this, kGray, m_static.grayThreshold);
                slider(kArea, m_static.areaThreshold);
                check(kAutoCancel, m_static.autoCancel);
                break;
            case kLost:
                SetNumber(*this, kDecision, UnitsToSeconds(m_lost.decisionTime));
                SetNumber(*this, kDelay, UnitsToSeconds(m_lost.delayTime));
                slider(kArea, m_lost.areaThreshold);
                check(kAutoCancel, m_lost.autoCancel);
                break;
            case kSpray:
                SetNumber(*this, kDecision, UnitsToSeconds(m_spray.decisionTime));
                SetNumber(*this, kDelay, UnitsToSeconds(m_spray.delayTime));
                check(kAutoCancel, m_spray.autoCancel);
                slider(kDamage, m_spray.damageLevel);
                break;
            default:
                break;
        }
        m_updating = false;
        if (tab >= kStatic) {
            const BOOL on = IsDlgButtonChecked(kAutoCancel) == BST_CHECKED;
            for (int id : {kDelayLabel, kDelay, kDelaySpin}) {
                if (CWnd* w = GetDlgItem(id)) {
                    w->EnableWindow(on);
                }
            }
        }
    }
    if (tab < kRegionTabs) {
        ResetDrawing();
        RequestRedraw();
    }
}

void CDlgTorel::ShowSwatch(int index) {
    for (int i = 0; i < kSAColorCount; ++i) {
        if (CWnd* w = GetDlgItem(SwatchId(i))) {
            w->ShowWindow(i == index ? SW_SHOW : SW_HIDE);
        }
    }
}

void CDlgTorel::ShowTabControls(int tab) {
    for (int id : kRuleControls) {
        const auto& own = kTabControls[tab].ids;
        const bool shown = std::find(std::begin(own), std::end(own), id) != std::end(own);
        if (CWnd* w = GetDlgItem(id)) {
            w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
        }
    }
    const EditRange decision = RangeOf(kDecision, tab);
    if (auto* spin = Item<CSpinButtonCtrl>(*this, kDecisionSpin)) {
        spin->SetRange32(decision.minimum, decision.maximum);
    }
}

void CDlgTorel::OnTabSelChange(NMHDR* /*header*/, LRESULT* result) {
    OnTabChange();
    if (result != nullptr) {
        *result = 0;
    }
}

void CDlgTorel::OnTabChange() {
    const int tab = CurrentTab();
    ShowTabControls(tab);
    ShowRule(tab, RuleEnabled(tab));
}

void CDlgTorel::OnEnableBox(UINT id) {
    OnEnableCheck(static_cast<int>(id) - kEnableFirst);
}

void CDlgTorel::OnEnableCheck(int tab) {
    if (tab < 0 || tab >= kTabCount) {
        return;
    }
    const bool on = IsDlgButtonChecked(kEnableFirst + tab) == BST_CHECKED;
    if (tab == kTracking && !on) {
        for (int t = 0; t < kTabCount; ++t) {
            ShowRule(t, false);
        }
    } else {
        ShowRule(tab, on);
        if (on && tab != kTracking) {
            ShowRule(kTracking, true);
        }
    }
    RequestRedraw();
}

void CDlgTorel::OnCheckBox(UINT id) {
    const bool on = IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED;
    switch (static_cast<int>(id)) {
        case kNoise:
            m_video.noiseReduction = on ? 1 : 0;
            break;
        case kOverlay:
            m_video.overlayResults = on ? 1 : 0;
            break;
        case kAlarmOnly:
            m_tracking.alarmOnly = on ? 1 : 0;
            break;
        case kShowTrail:
            m_tracking.showTrail = on ? 1 : 0;
            break;
        case kShowBox:
            m_tracking.showBox = on ? 1 : 0;
            break;
        case kAutoCancel: {
            const int tab = CurrentTab();
            if (tab == kStatic) {
                m_static.autoCancel = on;
            } else if (tab == kLost) {
                m_lost.autoCancel = on;
            } else if (tab == kSpray) {
                m_spray.autoCancel = on;
            }
            for (int w : {kDelayLabel, kDelay, kDelaySpin}) {
                if (CWnd* c = GetDlgItem(w)) {
                    c->EnableWindow(on ? TRUE : FALSE);
                }
            }
            break;
        }
        default:
            break;
    }
}

void CDlgTorel::OnHScroll(UINT /*code*/, UINT /*pos*/, CScrollBar* bar) {
    if (bar == nullptr || m_updating) {
        return;
    }
    const int value = static_cast<int>(bar->SendMessage(TBM_GETPOS));
    const int tab = CurrentTab();
    switch (bar->GetDlgCtrlID()) {
        case kSensitivity:
            m_video.sensitivity = value;
            break;
        case kMinSize:
            m_video.minObjectSize = value;
            break;
        case kThreshold:
            if (tab == kCrossLine) {
                m_crossLine.alarmThreshold = value;
            } else if (tab == kCrossNet) {
                m_crossNet.alarmThreshold = value;
            } else if (tab == kConverse) {
                m_converse.alarmThreshold = value;
            } else if (tab == kWander) {
                m_wander.alarmThreshold = value;
            }
            break;
        case kArea:
            if (tab == kStatic) {
                m_static.areaThreshold = value;
            } else if (tab == kLost) {
                m_lost.areaThreshold = value;
            }
            break;
        case kDamage:
            if (tab == kSpray) {
                m_spray.damageLevel = value;
            }
            break;
        default:
            break;
    }
}

// ---- Number edits ----

namespace {

// The value an edit's text gives, and whether the text is a plain number
// (digits only, no leading zero unless it is "0").
struct EditValue {
    long value = 0;
    bool plain = false;
};
EditValue ReadEdit(const std::string& text) {
    EditValue v;
    v.value = std::strtol(text.c_str(), nullptr, 10);
    v.plain = !text.empty() && text.size() <= 9 &&
              std::all_of(text.begin(), text.end(),
                          [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
              !(text.size() > 1 && text[0] == '0');
    return v;
}

}  // namespace

void CDlgTorel::OnEditChanged(UINT id) {
    OnEditChange(static_cast<int>(id));
}

void CDlgTorel::OnEditKillFocus(UINT id) {
    OnEditCommit(static_cast<int>(id));
}

void CDlgTorel::OnEditChange(int id) {
    if (m_updating) {
        return;
    }
    const EditRange r = RangeOf(id, CurrentTab());
    if (r.id == 0) {
        return;
    }
    CString text;
    GetDlgItemText(id, text);
    const EditValue v = ReadEdit(text.str());
    // A value still being typed is left alone; it is clamped when the edit
    // loses focus or before a write.
    if (!v.plain || v.value < r.minimum || v.value > r.maximum) {
        return;
    }
    const int value = static_cast<int>(v.value);
    const int tab = CurrentTab();
    switch (id) {
        case kAngle:
            if (tab == kConverse) {
                m_converse.angleTolerance = value;
            }
            break;
        case kDuration:
            if (tab == kWander) {
                m_wander.minDuration = SecondsToUnits(value);
            }
            break;
        case kDecision:
            if (tab == kStatic) {
                m_static.decisionTime = SecondsToUnits(value);
            } else if (tab == kLost) {
                m_lost.decisionTime = SecondsToUnits(value);
            } else if (tab == kSpray) {
                m_spray.decisionTime = SecondsToUnits(value);
            }
            break;
        case kDelay:
            if (tab == kStatic) {
                m_static.delayTime = SecondsToUnits(value);
            } else if (tab == kLost) {
                m_lost.delayTime = SecondsToUnits(value);
            } else if (tab == kSpray) {
                m_spray.delayTime = SecondsToUnits(value);
            }
            break;
        case kGray:
            if (tab == kStatic) {
                m_static.grayThreshold = value;
            }
            break;
        default:
            break;
    }
}

void CDlgTorel::OnEditCommit(int id) {
    const EditRange r = RangeOf(id, CurrentTab());
    if (r.id == 0 || m_updating) {
        return;
    }
    CString text;
    GetDlgItemText(id, text);
    const EditValue v = ReadEdit(text.str());
    const long clamped = std::clamp<long>(v.value, r.minimum, r.maximum);
    if (!v.plain || clamped != v.value) {
        SetNumber(*this, id, static_cast<int>(clamped));
        if (auto* edit = Item<CEdit>(*this, id)) {
            const int end = edit->GetWindowTextLength();
            edit->SetSel(end, end);
        }
    }
    OnEditChange(id);
}

void CDlgTorel::ClampVisibleEdits() {
    const auto& own = kTabControls[CurrentTab()].ids;
    for (int id : kNumberEdits) {
        if (std::find(std::begin(own), std::end(own), id) != std::end(own)) {
            OnEditCommit(id);
        }
    }
}

// ---- Arming and the module address ----

bool CDlgTorel::WriteArmingMask(uint32_t mask) {
    const int channel = SelectedChannel();
    if (channel < 0 || channel > kMaxArmChannel || Control() == nullptr) {
        return false;
    }
    if (!ReadAnalysisRecord() || !AnalysisEntryValid(*m_record, channel)) {
        return false;
    }
    SDK_ANALYSIS_CHANNEL& entry = m_record->channels[channel];
    entry.analysisMask = ArmedMask(entry.analysisMask, mask);
    return Control()->SetDevConfig(Login(), kCmdAnalysis, -1, m_record.get(),
                                   static_cast<int>(sizeof(SDK_ANALYSIS_CFG))) == 1;
}

void CDlgTorel::OnStartAnalysis() {
    auto* scope = Item<CComboBox>(*this, kArmScope);
    const int item = scope != nullptr ? scope->GetCurSel() : -1;
    if (item == 0) {
        uint32_t mask = kMaskTracking;
        for (int tab = kCrossLine; tab < kTabCount; ++tab) {
            if (IsDlgButtonChecked(kEnableFirst + tab) == BST_CHECKED) {
                mask |= kRules[tab + 1].maskBit;
            }
        }
        WriteArmingMask(mask);
    } else if (item == 1) {
        WriteArmingMask(kMaskArmable);
    }
    CaptureBackground();
}

void CDlgTorel::OnStopAll() {
    if (!WriteArmingMask(0)) {
        MessageBox(Text(708, "strSOSAliFail"), "", MB_OK);
    }
    CaptureBackground();
}

void CDlgTorel::OnSaveModuleIP() {
    const int channel = SelectedChannel();
    if (Control() == nullptr || !ReadAnalysisRecord() || !AnalysisEntryValid(*m_record, channel)) {
        return;
    }
    m_record->channels[channel].moduleAddress = ControlAddress(*this);
    Control()->SetDevConfig(Login(), kCmdAnalysis, -1, m_record.get(),
                            static_cast<int>(sizeof(SDK_ANALYSIS_CFG)));
}

void CDlgTorel::OnSearchModule() {
    DlgSearchTorel dlg(this, Control());
    dlg.m_settings = m_searchSettings;
    if (dlg.DoModal() != IDOK) {
        return;
    }
    in_addr a{};
    if (::inet_pton(AF_INET, dlg.m_result.str().c_str(), &a) == 1) {
        SetControlAddress(*this, a.s_addr);
    }
}

void CDlgTorel::OnModuleAddress() {
    CDlgTorelIP dlg(this);
    dlg.m_control = Control();
    dlg.m_login = Login();
    dlg.m_channel = SelectedChannel();
    dlg.m_settings = m_searchSettings;
    dlg.DoModal();
    if (dlg.m_changed) {
        ReloadChannels();
    }
    SetEndpointFromControls();
}

void CDlgTorel::OnOpenModuleWeb() {
    const std::string url = "http://" + Dotted(ControlAddress(*this)) + "/";
    ShellExecute(m_hWnd, "open", url.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

// The picture goes through a private temporary file, checked and removed
// after loading (media::CaptureSnapshot).
void CDlgTorel::CaptureBackground() {
    m_surface.background.reset();
    if (Control() != nullptr) {
        CWnd* preview = GetDlgItem(kPreviewWindow);
        CImage picture;
        if (media::CaptureSnapshot(*Control(), Login(), std::max(SelectedChannel(), 0),
                                   preview != nullptr ? preview->m_hWnd : nullptr, picture)) {
            m_surface.background =
                std::make_unique<Gdiplus::Bitmap>(static_cast<HBITMAP>(picture), nullptr);
        }
    }
    RequestRedraw();
}

// ---- Window messages ----

void CDlgTorel::OnPaint() {
    CPaintDC dc(this);
    RequestRedraw();
}

void CDlgTorel::OnDestroy() {
    KillTimer(kRedrawTimer);
    ResetDrawing();
    CFixedCfgPage::OnDestroy();
}

void CDlgTorel::OnTimer(UINT_PTR id) {
    if (id == kRedrawTimer) {
        Redraw();
    }
}

HBRUSH CDlgTorel::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    if (wnd != nullptr) {
        const int id = wnd->GetDlgCtrlID();
        for (int i = 0; i < kSAColorCount; ++i) {
            if (id == SwatchId(i)) {
                return m_swatchBrushes[i];
            }
        }
    }
    return CFixedCfgPage::OnCtlColor(dc, wnd, ctlColor);
}

namespace {

pages::PageEntry TorelEntry() {
    pages::PageEntry e;
    e.pageId = CDlgTorel::kPageId;
    e.className = "CDlgTorel";
    e.kind = pages::PageKind::Modal;
    e.dialogId = CDlgTorel::IDD;
    e.handed = pages::kHandLogin | pages::kHandControl | pages::kHandInfo;
    e.makeFixed = pages::MakeFixed<CDlgTorel>;
    return e;
}

}  // namespace

PAGES_REGISTER_PAGE(TorelEntry());
