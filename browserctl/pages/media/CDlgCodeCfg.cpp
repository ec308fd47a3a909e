#include "browserctl/pages/media/CDlgCodeCfg.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "bedrock/Logging.h"
#include "browserctl/pages/engine/CfgControls.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/FieldCodec.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgChanSel.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/media/CDlgCodeCfgColor.h"
#include "browserctl/pages/media/CDlgCodeCfgView.h"
#include "browserctl/pages/media/CDlgExOsdSet.h"
#include "browserctl/pages/media/CdlgAudioValue.h"
#include "browserctl/pages/media/EncodingInput.h"
#include "browserctl/pages/engine/PageItems.h"

using namespace media;

namespace {

using namespace pages;

// Controls of dialog 228.
enum : int {
    kChannelCombo = 333,
    kName = 307,
    kCodec = 335,
    kStreamCombo = 336,
    kMaskCombo = 351,
    kMaskSet = 352,
    kColourSet = 350,
    kTimeTitle = 354,
    kTimeTitleSet = 355,
    kChannelTitle = 356,
    kChannelTitleSet = 357,
    kMainVolume = 358,
    kExtraVolume = 359,
    kMainVolumeLabel = 383,
    kExtraVolumeLabel = 384,
    kFontLabel = 977,
    kFontCombo = 978,
    kExOsd = 1245,
    kCopy = 360,
    kSave = 321,
    kRefresh = 322,
    kMainIFrameLabel = 1090,
    kMainQualityLabel = 1106,
    kExtraQualityLabel = 373,
};

// What a device without an extended stream does not show (and the fifth
// channel of a 5-channel device).
constexpr int kExtraControls[] = {363, 336, 365, 338, 339, 341, 343, 345, 367, 369,
                                  371, 373, 375, 349, 309, 377, 708, 379, 311, 1058};

constexpr uint32_t kCustomItem = 0xFFFFFFFFu;  // item data of the custom bit rate
constexpr int kNameChars = 32;
constexpr int kNameBytes = 32;
constexpr int kCustomChars = 5;
constexpr int kBitRateMin = 10;
constexpr int kEncodeInfoBytes = 1024;
constexpr int kEncodeInfoWaitMs = 1000;

constexpr ComboItem kControlItems[] = {ItemKey("str_XIANDINGMALIU"), ItemKey("str_KEBIANMALIU")};
constexpr ComboItem kQualityItems[] = {ItemKey("strZuihao"),  ItemKey("strGenghao"),
                                       ItemKey("strHao"),     ItemKey("strCha"),
                                       ItemKey("strGengcha"), ItemKey("strZuicha")};
constexpr ComboItem kMaskItems[] = {ItemKey("strCongbu"), ItemKey("strJianshi")};
constexpr ComboItem kBitRateItems[] = {
    ItemText("50", 50),          ItemText("64", 64),     ItemText("80", 80),
    ItemText("96", 96),          ItemText("128", 128),   ItemText("160", 160),
    ItemText("192", 192),        ItemText("224", 224),   ItemText("256", 256),
    ItemText("320", 320),        ItemText("384", 384),   ItemText("448", 448),
    ItemText("512", 512),        ItemText("640", 640),   ItemText("768", 768),
    ItemText("896", 896),        ItemText("1024", 1024), ItemText("1280", 1280),
    ItemText("1536", 1536),      ItemText("1792", 1792), ItemText("2048", 2048),
    ItemKey("strZhidingyi", -1),
};

constexpr ComboFill kCombos[] = {
    ComboItems(344, kControlItems),     ComboItems(345, kControlItems),
    ComboItems(346, kQualityItems),     ComboItems(347, kQualityItems),
    ComboItems(348, kBitRateItems),     ComboItems(349, kBitRateItems),
    ComboItems(kMaskCombo, kMaskItems),
};

constexpr TextSpec kTexts[] = {
    TextKey(303, "treeCodeCfg"),
    TextKey(1100, "codeStaChaname"),
    TextKey(1101, "codeCodeMode"),
    TextKey(363, "codeADVBits"),
    TextKey(1102, "codeVAEnable"),
    TextKey(365, "codeVAEnable"),
    TextKey(334, "strVideo"),
    TextKey(338, "strVideo"),
    TextKey(337, "strAudio"),
    TextKey(339, "strAudio"),
    TextKey(1103, "codeFenbianlv"),
    TextKey(367, "codeFenbianlv"),
    TextKey(1104, "codeFPS"),
    TextKey(369, "codeFPS"),
    TextKey(1105, "codeBRCtl"),
    TextKey(371, "codeBRCtl"),
    TextKey(1106, "codeImgQty"),
    TextKey(373, "codeImgQty"),
    TextKey(1107, "codeBitStreamValue"),
    TextKey(375, "codeBitStreamValue"),
    TextKey(1108, "codeTuijianBitrate"),
    TextKey(377, "codeTuijianBitrate"),
    TextKey(1109, "codeIFrameSpan"),
    TextKey(379, "codeIFrameSpan"),
    TextKey(1110, "codeImgColor"),
    TextKey(1111, "codeDieJia"),
    TextKey(1112, "codeReginShel"),
    TextKey(kTimeTitle, "codeTimeTitle"),
    TextKey(kChannelTitle, "codeChanTitle"),
    TextKey(kMainVolumeLabel, "str_MAINAUDIOVALUE"),
    TextKey(kExtraVolumeLabel, "str_ASSIAUDIOVALUE"),
    TextKey(kFontLabel, "str_OSDFONTSIZE"),
    TextKey(kColourSet, "strShezhi"),
    TextKey(kTimeTitleSet, "strShezhi"),
    TextKey(kChannelTitleSet, "strShezhi"),
    TextKey(kMaskSet, "strShezhi"),
    TextKey(kMainVolume, "strShezhi"),
    TextKey(kExtraVolume, "strShezhi"),
    TextKey(kCopy, "strFuzhi"),
    TextKey(kSave, "ctlSave"),
    TextKey(kRefresh, "ctlRefresh"),
    TextKey(kExOsd, "ExOsdSet"),
};

constexpr PageDescription kDescription = PageDescription("CDlgCodeCfg", CDlgCodeCfg::IDD)
                                             .Texts(kTexts)
                                             .Combos(kCombos)
                                             .Buttons(kSave, kRefresh)
                                             .StartFocus(WM_USER + 17, kChannelCombo);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgCodeCfg>(CDlgCodeCfg::kPageId, kDescription,
                                                kHandLogin | kHandControl | kHandInfo, true));

CComboBox* ComboOf(CWnd& page, int id) {
    return static_cast<CComboBox*>(page.GetDlgItem(id));
}

int ItemCount(CWnd& page, int id) {
    CComboBox* c = ComboOf(page, id);
    return c ? c->GetCount() : 0;
}

CString ItemText(CWnd& page, int id, int index) {
    CString text;
    if (CComboBox* c = ComboOf(page, id); c && index >= 0 && index < c->GetCount()) {
        c->GetLBText(index, text);
    }
    return text;
}

CString SelectedText(CWnd& page, int id) {
    CComboBox* c = ComboOf(page, id);
    return c ? ItemText(page, id, c->GetCurSel()) : CString();
}

uint32_t ItemData(CWnd& page, int id, int index) {
    CComboBox* c = ComboOf(page, id);
    return c && index >= 0 && index < c->GetCount() ? static_cast<uint32_t>(c->GetItemData(index))
                                                    : 0;
}

void AddItem(CWnd& page, int id, const CString& text, uint32_t data) {
    if (CComboBox* c = ComboOf(page, id)) {
        c->SetItemData(c->AddString(text), data);
    }
}

void Select(CWnd& page, int id, int index) {
    if (CComboBox* c = ComboOf(page, id)) {
        c->SetCurSel(index);
    }
}

// Selects the item whose text equals text; false (selection unchanged) when none has it.
bool SelectText(CWnd& page, int id, const CString& text) {
    CComboBox* c = ComboOf(page, id);
    if (!c || text.IsEmpty()) {
        return false;
    }
    for (int i = 0; i < c->GetCount(); ++i) {
        if (ItemText(page, id, i) == text) {
            c->SetCurSel(i);
            return true;
        }
    }
    return false;
}





CString TextOf(CWnd& page, int id) {
    CString text;
    if (CWnd* w = page.GetDlgItem(id)) {
        w->GetWindowText(text);
    }
    return text;
}

void SetText(CWnd& page, int id, const std::string& text) {
    if (CWnd* w = page.GetDlgItem(id)) {
        w->SetWindowText(text.c_str());
    }
}

void FillNumbers(CWnd& page, int id, int last) {
    if (CComboBox* c = ComboOf(page, id)) {
        c->ResetContent();
        for (int i = 1; i <= last; ++i) {
            c->AddString(std::to_string(i).c_str());
        }
    }
}

}  // namespace

const CDlgCodeCfg::StreamControls CDlgCodeCfg::kMain = {
    334, 337, 340, 342, 344, 346, 348, 308, 310, 707, cr::kMain, cr::kMainExtension};
const CDlgCodeCfg::StreamControls CDlgCodeCfg::kExtra = {
    338, 339, 341, 343, 345, 347, 349, 309, 311, 708, cr::kExtra, cr::kExtraExtension};

CDlgCodeCfg::CDlgCodeCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgCodeCfg::PageDescription() {
    return kDescription;
}

media::Span CDlgCodeCfg::Channel() {
    if (m_owner) {
        auto [bytes, size] = m_owner->SharedRecord(Slot::ChannelRecord);
        return media::Span{bytes, size};
    }
    return {};
}

int CDlgCodeCfg::CurrentChannel() const {
    CComboBox* c = ComboOf(const_cast<CDlgCodeCfg&>(*this), kChannelCombo);
    const int ch = c ? c->GetCurSel() : -1;
    const int count = std::min<int>(m_channels, kMaxChannels);
    return ch >= 0 && ch < count ? ch : -1;
}

bool CDlgCodeCfg::ExtraOffered() const {
    return !m_newer || (m_encode.kindMask & kAnyStreamKind) != 0;
}

// ---- Start ----

void CDlgCodeCfg::OnOpening() {
    m_filling = true;
    if (CWnd* name = GetDlgItem(kName)) {
        name->SendMessage(EM_LIMITTEXT, kNameChars);
    }
    for (int edit : {kMain.custom, kExtra.custom}) {
        if (CWnd* w = GetDlgItem(edit)) {
            w->SendMessage(EM_LIMITTEXT, kCustomChars);
        }
    }
    ShowItem(*this, kCopy, m_channels >= 2);
    const CString channelWord = Text(0, "strTongdao");
    const int channels = std::min<int>(m_channels, kMaxChannels);
    for (int i = 0; i < channels; ++i) {
        CString item;
        item.Format("%s %02d", channelWord.GetString(), i + 1);
        AddItem(*this, kChannelCombo, item, static_cast<uint32_t>(i));
    }
    CString stream;
    stream.Format("%s%d", Text(0, "codeADVBits").GetString(), 1);
    AddItem(*this, kStreamCombo, stream, 0);
    FillNumbers(*this, kMain.frameRate, 25);
    FillNumbers(*this, kExtra.frameRate, 25);
    EnableItem(*this, kMain.video, false);
    Select(*this, kChannelCombo, 0);
    for (int id :
         {kMainVolumeLabel, kExtraVolumeLabel, kMainVolume, kExtraVolume, kFontCombo, kFontLabel}) {
        ShowItem(*this, id, false);
    }
    if (IPageControl* control = Control()) {
        std::vector<uint8_t> config(kConfigRecordSize);
        int returned = 0;
        if (control->AdapterGetDevConfig(Login(), kCmdConfig, -1, config.data(),
                                         static_cast<int>(config.size()), &returned,
                                         kReadWaitMs) == 1) {
            m_standard = config[kConfigStandard];
        }
        uint8_t exOsd[kExOsdAbilitySize] = {};
        const bool rows = control->QueryDevAbility(Login(), kAbilityExOsd, exOsd, sizeof(exOsd),
                                                   &returned) == 1 &&
                          ConstSpan(exOsd, sizeof(exOsd)).U32(0) != 0;
        ShowItem(*this, kExOsd, rows);
    }
    m_filling = false;
}

// ---- Reading a channel ----

void CDlgCodeCfg::SetSaveCopyEnabled(bool enabled) {
    EnableItem(*this, kSave, enabled);
    EnableItem(*this, kCopy, enabled);
}

int CDlgCodeCfg::Refresh() {
    const int ch = CurrentChannel();
    IPageControl* control = Control();
    if (ch < 0 || !control || !Channel().data) {
        return 0;
    }
    m_filling = true;
    if (!m_newer) {
        uint8_t answer = 0;
        int returned = 0;
        m_newer = control->QueryDevAbility(Login(), kAbilityNewer, &answer, 1, &returned) == 1 &&
                  answer != 0;
    }
    SetSaveCopyEnabled(false);
    m_read = false;
    ReportProgress(1, 0);
    const bool ok = m_newer ? ReadNewer(ch) : ReadOlder(ch);
    if (ok) {
        ShowChannel();
        m_read = true;
    }
    m_filling = false;
    return ok ? 1 : 0;
}

bool CDlgCodeCfg::ReadOlder(int ch) {
    IPageControl* control = Control();
    if (CComboBox* codec = ComboOf(*this, kCodec)) {
        codec->ResetContent();
    }
    AddItem(*this, kCodec, "H264", kCodecH264);
    Select(*this, kCodec, 0);
    int returned = 0;
    media::Span channel = Channel();
    std::fill(m_system.begin(), m_system.end(), 0);
    std::fill(m_mask.begin(), m_mask.end(), 0);
    // The adapter exchanges the first 372 bytes; the extensions after them stay.
    std::fill(channel.data, channel.data + kChannelRecordDeviceSize, 0);
    if (control->AdapterGetDevConfig(Login(), kCmdSystemInfo, -1, m_system.data(),
                                     static_cast<int>(m_system.size()), &returned,
                                     kReadWaitMs) != 1 ||
        !ReadChannelAndMask(ch)) {
        ReportProgress(3, 0);
        return false;
    }
    ShowStreamKinds(ch);
    return true;
}

bool CDlgCodeCfg::ReadChannelAndMask(int ch) {
    IPageControl* control = Control();
    int returned = 0;
    if (control->AdapterGetDevConfig(Login(), kCmdChannel, ch, Channel().data,
                                     static_cast<int>(kChannelRecordDeviceSize), &returned,
                                     kReadWaitMs) != 1) {
        return false;
    }
    ReportProgress(2, 25);
    return control->AdapterGetDevConfig(Login(), kCmdMask, ch, m_mask.data(),
                                        static_cast<int>(m_mask.size()), &returned,
                                        kReadWaitMs) == 1;
}

bool CDlgCodeCfg::ReadNewer(int ch) {
    IPageControl* control = Control();
    const int login = Login();
    int returned = 0;
    std::fill(m_ability55.begin(), m_ability55.end(), 0);
    if (control->QueryDevAbility(login, kAbilityEncode, m_ability55.data(),
                                 static_cast<int>(m_ability55.size()), &returned) != 1) {
        ReportProgress(3, 0);
        return false;
    }
    m_encode = DecodeEncodeAbility(ConstSpan(m_ability55.data(), m_ability55.size()));
    ShowStreamKinds(ch);

    uint8_t font[kFontAbilitySize] = {};
    if (control->QueryDevAbility(login, kAbilityFont, font, sizeof(font), &returned) != 1) {
        ShowItem(*this, kFontLabel, false);
        ShowItem(*this, kFontCombo, false);
    } else if (font[0] > 1) {
        FillNumbers(*this, kFontCombo, font[0]);
        ShowItem(*this, kFontLabel, true);
        ShowItem(*this, kFontCombo, true);
    }

    std::fill(m_all.begin(), m_all.end(), 0);
    if (control->GetDevConfig(login, kCmdEncodeAll, ch, m_all.data(),
                              static_cast<int>(m_all.size()), &returned, nullptr, 0,
                              kReadWaitMs) != 1) {
        ReportProgress(3, 0);
        return false;
    }

    if (CComboBox* codec = ComboOf(*this, kCodec)) {
        codec->ResetContent();
    }
    AddItem(*this, kCodec, "H264", kCodecH264);
    if (m_encode.codecFlags & 0x2) {
        AddItem(*this, kCodec, "SVAC", kCodecSvac);
    }
    if (m_encode.codecFlags & 0x4) {
        AddItem(*this, kCodec, "H265", kCodecH265);
    }

    // The stream combo: kind 0x8000019c from command 87, the other kinds from records of their own.
    CComboBox* streams = ComboOf(*this, kStreamCombo);
    const int kept = streams ? streams->GetCurSel() : -1;
    if (streams) {
        streams->ResetContent();
    }
    const CString word = Text(0, "codeADVBits");
    int number = 0;
    auto add = [&](uint32_t kind) {
        CString item;
        item.Format("%s%d", word.GetString(), ++number);
        AddItem(*this, kStreamCombo, item, kind);
    };
    if (m_encode.kindMask & kStreamKindBits[0]) {
        add(kStreamKinds[0]);
    }
    std::fill(m_ability131.begin(), m_ability131.end(), 0);
    control->QueryDevAbility(login, kAbilityStreamResolution, m_ability131.data(),
                             static_cast<int>(m_ability131.size()), &returned);
    const ConstSpan a131(m_ability131.data(), m_ability131.size());
    int slot = 0;
    for (int k = 1; k < kSlots; ++k) {
        if ((m_encode.kindMask & kStreamKindBits[k]) == 0) {
            continue;
        }
        add(kStreamKinds[k]);
        uint8_t* record = &m_slots[(static_cast<size_t>(ch) * kSlots + static_cast<size_t>(slot)) *
                                   kStreamEntrySize];
        std::memset(record, 0, kStreamEntrySize);
        if (control->GetDevConfig(login, kStreamKinds[k], ch, record,
                                  static_cast<int>(kStreamEntrySize), &returned, nullptr, 0,
                                  kReadWaitMs) != 1) {
            ReportProgress(3, 0);
            SetSaveCopyEnabled(false);
            return false;
        }
        m_kindMasks[k] = KindResolutionMask(a131, k);
        ++slot;
    }
    m_kindMasks[0] = 0;
    if (streams) {
        streams->SetCurSel(kept >= 0 && kept < streams->GetCount() ? kept : 0);
    }

    std::vector<uint8_t> audio(kAudioAbilitySize);
    if (control->QueryDevAbility(login, kAbilityAudio, audio.data(), static_cast<int>(audio.size()),
                                 &returned) != 1) {
        ReportProgress(3, 0);
        ShowItem(*this, kMainVolumeLabel, false);
        ShowItem(*this, kMainVolume, false);
    } else {
        const AudioAbility a = DecodeAudioAbility(ConstSpan(audio.data(), audio.size()));
        ShowItem(*this, kMainVolumeLabel, a.captureVolume);
        ShowItem(*this, kMainVolume, a.captureVolume);
    }
    ShowItem(*this, kExtraVolumeLabel, false);
    ShowItem(*this, kExtraVolume, false);
    const AudioAbility a = DecodeAudioAbility(ConstSpan(audio.data(), audio.size()));
    const bool noAudio = ((a.noAudioMask >> ch) & 1u) != 0;
    ShowItem(*this, kMain.audio, !noAudio);
    ShowItem(*this, kExtra.audio, !noAudio && m_extraShown);

    const uint32_t fontSize = ConstSpan(m_all.data(), m_all.size()).U32(all::kFontSize);
    Select(*this, kFontCombo, static_cast<int>(fontSize) - 1);
    EncodeAllToWorking(ConstSpan(m_all.data(), m_all.size()), ch, Channel(), Mask(), System());
    const uint32_t codec = ConstSpan(m_all.data(), m_all.size())
                               .U32(all::kMainEntries + ch * kStreamEntrySize + entry::kCodec);
    int codecItem = 0;
    for (int i = 0; i < ItemCount(*this, kCodec); ++i) {
        if (ItemData(*this, kCodec, i) == codec) {
            codecItem = i;
            break;
        }
    }
    Select(*this, kCodec, codecItem);
    return true;
}

void CDlgCodeCfg::ShowStreamKinds(int ch) {
    // Older devices keep their one extended stream (the channel record's block).
    m_extraShown = ExtraOffered() && !(m_channels == 5 && ch == 4);
    for (int id : kExtraControls) {
        ShowItem(*this, id, m_extraShown);
    }
    if (!m_newer) {
        Select(*this, kStreamCombo, 0);
    }
}

void CDlgCodeCfg::ShowChannel() {
    media::Span channel = Channel();
    bool anyShown = false;
    for (int r = 0; r < mr::kRegionCount; ++r) {
        anyShown = anyShown ||
                   m_mask[mr::kRegions + static_cast<size_t>(r) * mr::kRegionSize + mr::kShow] != 0;
    }
    if (anyShown) {
        m_mask[mr::kSettingCopy] = m_mask[mr::kSetting];
    }
    ReportProgress(2, 50);
    const uint8_t standard = static_cast<uint8_t>(System().U8(sysinfo::kStandard));
    const int rates = standard == 0 ? 25 : standard == 1 ? 30 : 0;
    FillNumbers(*this, kMain.frameRate, rates);
    FillNumbers(*this, kExtra.frameRate, rates);
    SetSaveCopyEnabled(true);

    char name[cr::kNameSize + 1] = {};
    std::memcpy(name, channel.data + cr::kName, cr::kNameSize);
    SetText(*this, kName, AnsiToCString(name).str());
    const uint32_t mainMask = m_newer ? m_encode.mainMask : System().U32(sysinfo::kMainMask);
    FillResolutions(kMain.resolution, mainMask);
    if (const char* text =
            ResolutionText(static_cast<int>(channel.U8(cr::kMain + block::kResolution)))) {
        SelectText(*this, kMain.resolution, text);
    }
    OnResolutionChanged(true);
    ShowStream(kMain);
    m_shownExtra = -1;
    ShowExtra();

    const bool timeShown = channel.U8(cr::kTimeTitle + cr::kTitleShow) != 0;
    const bool channelShown = channel.U8(cr::kChannelTitle + cr::kTitleShow) != 0;
    SetItemCheck(*this, kTimeTitle, timeShown);
    SetItemCheck(*this, kChannelTitle, channelShown);
    bool masked = false;
    for (int r = 0; r < 4; ++r) {
        masked = masked ||
                 m_mask[mr::kRegions + static_cast<size_t>(r) * mr::kRegionSize + mr::kShow] == 1;
    }
    Select(*this, kMaskCombo, masked ? 1 : 0);
    EnableItem(*this, kMaskCombo, true);
    EnableItem(*this, kTimeTitleSet, timeShown);
    EnableItem(*this, kChannelTitleSet, channelShown);
    EnableItem(*this, kMaskSet, masked);
    EnableItem(*this, kColourSet, true);
    uint8_t maskAbility[kMaskAbilitySize] = {};
    int returned = 0;
    if (Control()->QueryDevAbility(Login(), kAbilityMask, maskAbility, sizeof(maskAbility),
                                   &returned) == 1 &&
        (ConstSpan(maskAbility, sizeof(maskAbility)).U32(4) & 1u) != 0) {
        EnableItem(*this, kMaskCombo, false);
        EnableItem(*this, kMaskSet, false);
    }
    ReportProgress(2, 100);
    ReportProgress(3, 0);
}

void CDlgCodeCfg::ShowStream(const StreamControls& s) {
    media::Span channel = Channel();
    const size_t b = s.block;
    const int rate = static_cast<int>(channel.U8(b + block::kFrameRate));
    const int rates = ItemCount(*this, s.frameRate);
    Select(*this, s.frameRate, rate == 0 ? -1 : std::min(rate, rates) - 1);
    const uint32_t control = channel.U8(b + block::kControl);
    Select(*this, s.control, control <= 1 ? static_cast<int>(control) : -1);
    ShowQualityRow(s);
    const int quality = std::clamp(static_cast<int>(channel.U8(b + block::kQuality)), 1, 6);
    Select(*this, s.quality, 6 - quality);
    const uint32_t bitRate = channel.U16(b + block::kBitRate);
    int item = ItemCount(*this, s.bitRate) - 1;  // the custom item
    for (int i = 0; i < ItemCount(*this, s.bitRate); ++i) {
        if (ItemData(*this, s.bitRate, i) == bitRate) {
            item = i;
            break;
        }
    }
    Select(*this, s.bitRate, item);
    SetText(*this, s.custom, std::to_string(bitRate));
    ShowCustomEdit(&s == &kMain);
    SetText(*this, s.iframe, std::to_string(channel.U8(b + block::kIFrame)));
    SetItemCheck(*this, s.video, channel.U8(b + block::kVideo) != 0);
    SetItemCheck(*this, s.audio, channel.U8(b + block::kAudio) != 0);
    if (&s == &kMain) {
        SetText(*this, kMainIFrameLabel, (m_encode.codecFlags & 0x2) ? "2~100" : "1~100");
    }
}

void CDlgCodeCfg::ShowQualityRow(const StreamControls& s) {
    CComboBox* c = ComboOf(*this, s.control);
    const bool variable = c && c->GetCurSel() == 1;
    ShowItem(*this, s.quality, variable);
    ShowItem(*this, &s == &kMain ? kMainQualityLabel : kExtraQualityLabel, variable);
}

void CDlgCodeCfg::ShowCustomEdit(bool main) {
    const StreamControls& s = main ? kMain : kExtra;
    if (!main) {
        // The extended stream's edit always holds the value while a kind is offered.
        ShowItem(*this, s.custom, m_extraShown);
        return;
    }
    CComboBox* c = ComboOf(*this, s.bitRate);
    const int sel = c ? c->GetCurSel() : -1;
    ShowItem(*this, s.custom, sel < 0 || ItemData(*this, s.bitRate, sel) == kCustomItem);
}

// ---- The extended stream ----

media::Span CDlgCodeCfg::EntryOf(int item, int ch) {
    if (!m_newer || item < 0 || ch < 0) {
        return {};
    }
    const uint32_t data = ItemData(*this, kStreamCombo, item);
    const bool firstIsMain = ItemData(*this, kStreamCombo, 0) == kStreamKinds[0];
    if (data == 0 || (firstIsMain && item == 0)) {
        return media::Span{
            m_all.data() + all::kExtraEntries + static_cast<size_t>(ch) * kStreamEntrySize,
            kStreamEntrySize};
    }
    const int slot = firstIsMain ? item - 1 : item;
    if (slot < 0 || slot >= kSlots) {
        return {};
    }
    return media::Span{
        &m_slots[(static_cast<size_t>(ch) * kSlots + static_cast<size_t>(slot)) * kStreamEntrySize],
        kStreamEntrySize};
}

void CDlgCodeCfg::StoreExtra(int item) {
    GatherStream(kExtra);
    media::Span e = EntryOf(item, CurrentChannel());
    if (e.data) {
        BlockToEntry(Channel(), cr::kExtra, cr::kExtraExtension, e);
    }
}

uint32_t CDlgCodeCfg::ExtraMaskFor(int item, uint32_t mainCode) const {
    const uint32_t data = ItemData(const_cast<CDlgCodeCfg&>(*this), kStreamCombo, item);
    if (!m_newer) {
        return mainCode < 8 ? ConstSpan(m_system.data(), m_system.size())
                                  .U32(sysinfo::kExtraMasks + 4 * mainCode)
                            : 0;
    }
    if (data == 0 || data == kStreamKinds[0]) {
        return mainCode < 32 ? m_encode.extraMasks[mainCode] : 0;
    }
    for (int k = 1; k < kSlots; ++k) {
        if (data == kStreamKinds[k]) {
            return m_kindMasks[k];
        }
    }
    return 0;
}

void CDlgCodeCfg::ShowExtra() {
    CComboBox* streams = ComboOf(*this, kStreamCombo);
    const int item = streams ? streams->GetCurSel() : -1;
    if (item < 0) {
        return;
    }
    const bool wasFilling = m_filling;
    m_filling = true;
    if (m_shownExtra >= 0) {
        StoreExtra(m_shownExtra);
    }
    const int ch = CurrentChannel();
    const uint32_t mainCode = Channel().U8(cr::kMain + block::kResolution);
    FillResolutions(kExtra.resolution, ExtraMaskFor(item, mainCode), m_newer ? 0 : mainCode);
    media::Span e = EntryOf(item, ch);
    if (e.data) {
        EntryToBlock(e, Channel(), cr::kExtra, cr::kExtraExtension);
    }
    if (const char* text =
            ResolutionText(static_cast<int>(Channel().U8(cr::kExtra + block::kResolution)))) {
        SelectText(*this, kExtra.resolution, text);
    }
    // The range follows the selected resolution; the edit then holds the stream's value.
    ShowAdvice(false);
    ShowStream(kExtra);
    m_shownExtra = item;
    m_filling = wasFilling;
}

// ---- Resolutions and the recommended bit rate ----

void CDlgCodeCfg::FillResolutions(int combo, uint32_t mask, uint32_t lowest) {
    const CString previous = SelectedText(*this, combo);
    CComboBox* c = ComboOf(*this, combo);
    if (!c) {
        return;
    }
    c->ResetContent();
    for (int code = static_cast<int>(lowest); code < 32; ++code) {
        if ((mask >> code) & 1u) {
            if (const char* text = ResolutionText(code)) {
                AddItem(*this, combo, text, static_cast<uint32_t>(code));
            }
        }
    }
    if (!SelectText(*this, combo, previous) && c->GetCount() > 0) {
        c->SetCurSel(0);
    }
}

void CDlgCodeCfg::ShowAdvice(bool main) {
    const StreamControls& s = main ? kMain : kExtra;
    CComboBox* rates = ComboOf(*this, s.frameRate);
    const int rateSel = rates ? rates->GetCurSel() : -1;
    const uint32_t fps = rateSel >= 0 ? static_cast<uint32_t>(rateSel + 1) : 25;
    const BitRateRange r = RecommendBitRate(SelectedText(*this, s.resolution).str(), fps,
                                            m_standard, main && (m_encode.codecFlags & 0x2) != 0);
    CString range;
    range.Format("%u~%uKbps", r.low, r.high);
    SetText(*this, s.range, range.str());
    SetText(*this, s.custom, std::to_string(r.middle));
}

void CDlgCodeCfg::OnResolutionChanged(bool main) {
    ShowAdvice(main);
    if (!main) {
        return;
    }
    CComboBox* c = ComboOf(*this, kMain.resolution);
    const int sel = c ? c->GetCurSel() : -1;
    const uint32_t code = sel >= 0 ? ItemData(*this, kMain.resolution, sel) : 0;
    CComboBox* streams = ComboOf(*this, kStreamCombo);
    const int item = streams ? streams->GetCurSel() : -1;
    FillResolutions(kExtra.resolution, ExtraMaskFor(item < 0 ? 0 : item, code), m_newer ? 0 : code);
    ShowAdvice(false);
}

// ---- Save ----

void CDlgCodeCfg::GatherStream(const StreamControls& s) {
    media::Span channel = Channel();
    const size_t b = s.block;
    channel.SetU8(b + block::kVideo, IsItemChecked(*this, s.video) ? 1 : 0);
    channel.SetU8(b + block::kAudio, IsItemChecked(*this, s.audio) ? 1 : 0);
    auto selection = [&](int id) {
        CComboBox* c = ComboOf(*this, id);
        return c ? c->GetCurSel() : -1;
    };
    if (int r = selection(s.resolution); r >= 0) {
        channel.SetU8(b + block::kResolution, ItemData(*this, s.resolution, r));
    }
    if (int f = selection(s.frameRate); f >= 0) {
        channel.SetU8(b + block::kFrameRate, static_cast<uint32_t>(f + 1));
    }
    if (int c = selection(s.control); c >= 0) {
        channel.SetU8(b + block::kControl, static_cast<uint32_t>(c));
    }
    if (int q = selection(s.quality); q >= 0) {
        channel.SetU8(b + block::kQuality, static_cast<uint32_t>(6 - q));
    }
    const int item = selection(s.bitRate);
    uint32_t rate = item >= 0 ? ItemData(*this, s.bitRate, item) : kCustomItem;
    if (rate == kCustomItem) {
        const int typed = ParseDecimal(TextOf(*this, s.custom).GetString());
        rate = std::max<uint32_t>(static_cast<uint16_t>(typed), kBitRateMin);
        SetText(*this, s.custom, std::to_string(rate));
    }
    channel.SetU16(b + block::kBitRate, rate);
    std::string iframe = TextOf(*this, s.iframe).str();
    int value = 0;
    NormaliseIFrameText(&iframe, (&s == &kMain && (m_encode.codecFlags & 0x2)) ? 2 : 1, &value);
    channel.SetU8(b + block::kIFrame, static_cast<uint32_t>(value));
}

void CDlgCodeCfg::GatherStreams() {
    GatherStream(kMain);
    GatherStream(kExtra);
}

void CDlgCodeCfg::RestoreKept(const std::vector<uint8_t>& keptChannel,
                              const std::vector<uint8_t>& keptMask) {
    media::Span channel = Channel();
    const std::pair<int, size_t> titles[] = {{kChannelTitle, cr::kChannelTitle},
                                             {kTimeTitle, cr::kTimeTitle}};
    for (auto [check, at] : titles) {
        if (IsItemChecked(*this, check)) {
            std::memcpy(channel.data + at, keptChannel.data() + at, cr::kTitleSize);
            channel.SetU8(at + cr::kTitleShow, 1);
        } else {
            channel.SetU8(at + cr::kTitleShow, 0);
        }
    }
    CComboBox* mask = ComboOf(*this, kMaskCombo);
    const int maskSel = mask ? mask->GetCurSel() : -1;
    if (maskSel == 0) {
        for (int r = 0; r < mr::kRegionCount; ++r) {
            m_mask[mr::kRegions + static_cast<size_t>(r) * mr::kRegionSize + mr::kShow] = 0;
        }
    } else if (maskSel == 1) {
        m_mask = keptMask;
        m_mask[mr::kSettingCopy] = m_mask[mr::kSetting];
    }
    std::memcpy(channel.data + cr::kColour, keptChannel.data() + cr::kColour, cr::kColourSize);
}

bool CDlgCodeCfg::NeedsReboot(const std::vector<uint8_t>& before) const {
    if ((m_encode.rebootFlags & 0x2) == 0) {
        return false;
    }
    const media::Span c = const_cast<CDlgCodeCfg&>(*this).Channel();
    auto changed = [&](size_t at, std::initializer_list<uint32_t> codes) {
        const uint32_t was = before[at];
        const uint32_t now = c.U8(at);
        if (was == now) {
            return false;
        }
        return std::any_of(codes.begin(), codes.end(),
                           [&](uint32_t code) { return code == was || code == now; });
    };
    return changed(cr::kMain + block::kResolution, {1, 10}) ||
           changed(cr::kExtra + block::kResolution, {3});
}

int CDlgCodeCfg::WriteOlder(int ch, const uint8_t* channelRecord) {
    IPageControl* control = Control();
    const int login = Login();
    const int channelResult = control->SetDevConfig(login, kCmdChannel, ch, channelRecord,
                                                    static_cast<int>(kChannelRecordSize));
    const int maskResult =
        control->SetDevConfig(login, kCmdMask, ch, m_mask.data(), static_cast<int>(m_mask.size()));
    const ConstSpan c(channelRecord, kChannelRecordSize);
    const int colourResult = control->AdapterSetChannelColor(
        login, ch, static_cast<int>(c.U8(cr::kColour + colour::kBrightness)),
        static_cast<int>(c.U8(cr::kColour + colour::kHue)),
        static_cast<int>(c.U8(cr::kColour + colour::kContrast)),
        static_cast<int>(c.U8(cr::kColour + colour::kSaturation)),
        c.U8(cr::kColour + colour::kGainEnable) != 0 ? 1 : 0,
        static_cast<int>(c.U8(cr::kColour + colour::kGain)));
    // Every write counts: a refused channel or mask record is not a saved channel.
    return channelResult == 1 && maskResult == 1 && colourResult == 1 ? 1 : -1;
}

int CDlgCodeCfg::WriteExtraRecords(int ch, int channelArgument) {
    int result = 1;
    for (int i = 0; i < ItemCount(*this, kStreamCombo); ++i) {
        const uint32_t kind = ItemData(*this, kStreamCombo, i);
        if (kind == 0 || kind == kStreamKinds[0]) {
            continue;
        }
        media::Span e = EntryOf(i, ch);
        if (Control()->SetDevConfig(Login(), kind, channelArgument, e.data,
                                    static_cast<int>(e.size)) != 1) {
            result = -1;
        }
    }
    return result;
}

int CDlgCodeCfg::Save() {
    const int ch = CurrentChannel();
    IPageControl* control = Control();
    media::Span channel = Channel();
    if (ch < 0 || !control || !channel.data || !m_read) {
        return 0;
    }
    const int login = Login();
    const std::vector<uint8_t> keptAll = m_all;
    const std::vector<uint8_t> keptChannel(channel.data, channel.data + channel.size);
    const std::vector<uint8_t> keptMask = m_mask;
    if (m_shownExtra >= 0) {
        StoreExtra(m_shownExtra);
    }

    ReportProgress(1, 0);
    int returned = 0;
    if (m_newer) {
        if (control->GetDevConfig(login, kCmdEncodeAll, ch, m_all.data(),
                                  static_cast<int>(m_all.size()), &returned, nullptr, 0,
                                  kReadWaitMs) != 1) {
            ReportProgress(3, -1);
            return 0;
        }
    } else if (!ReadChannelAndMask(ch)) {
        ReportProgress(3, -1);
        return 0;
    }
    ReportProgress(2, 50);

    // The name: system code page, 64 bytes with its terminator.
    char before[cr::kNameSize + 1] = {};
    std::memcpy(before, channel.data + cr::kName, cr::kNameSize);
    char name[cr::kNameSize] = {};
    CStringToAnsi(name, static_cast<int>(sizeof(name)), TextOf(*this, kName));
    std::memcpy(channel.data + cr::kName, name, sizeof(name));
    const bool renamed = std::strncmp(before, name, cr::kNameSize) != 0;
    const std::vector<uint8_t> streamsBefore(channel.data, channel.data + channel.size);
    GatherStreams();

    if (NeedsReboot(streamsBefore)) {
        CWnd* box = m_owner ? static_cast<CWnd*>(m_owner) : static_cast<CWnd*>(this);
        if (box->MessageBox(Text(0, "HD1Reboot"), Text(0, "strTishi"),
                            MB_YESNO | MB_ICONQUESTION) != IDYES) {
            ReportProgress(3, 0);
            Refresh();
            return 0;
        }
    }

    RestoreKept(keptChannel, keptMask);
    const bool enables[4] = {IsItemChecked(*this, kMain.video), IsItemChecked(*this, kMain.audio),
                             IsItemChecked(*this, kExtra.video), IsItemChecked(*this, kExtra.audio)};

    int result = -1;
    bool nameWritten = false;
    if (!m_newer) {
        result = WriteOlder(ch, channel.data);
        nameWritten = result == 1;
    } else {
        media::Span a = All();
        WorkingToEncodeAll(channel, Mask(), ch, a);
        CComboBox* streams = ComboOf(*this, kStreamCombo);
        const int shown = streams ? streams->GetCurSel() : -1;
        if (media::Span e = EntryOf(shown, ch); e.data) {
            BlockToEntry(channel, cr::kExtra, cr::kExtraExtension, e);
        }
        CComboBox* codec = ComboOf(*this, kCodec);
        const int codecSel = codec ? codec->GetCurSel() : -1;
        a.SetU32(all::kMainEntries + static_cast<size_t>(ch) * kStreamEntrySize + entry::kCodec,
                 codecSel >= 0 ? ItemData(*this, kCodec, codecSel) : kCodecH264);
        CComboBox* font = ComboOf(*this, kFontCombo);
        const int fontSel = font ? font->GetCurSel() : -1;
        a.SetU32(all::kFontSize, fontSel >= 0 ? static_cast<uint32_t>(fontSel + 1) : 1);
        a.SetU32(all::kFontChannel, static_cast<uint32_t>(ch));
        result = 1;
        if (m_all != keptAll) {
            result = control->SetDevConfig(login, kCmdEncodeAll, ch, m_all.data(),
                                           static_cast<int>(m_all.size())) == 1
                         ? 1
                         : -1;
            nameWritten = result == 1;
        }
        if (result == 1) {
            result = WriteExtraRecords(ch, ch);
        }
    }

    if (WriteColourSchedule(ch) != 1) {
        result = -1;
    }
    ReportProgress(2, 100);
    ReportProgress(3, result);
    if (renamed && nameWritten) {
        control->FireEventNotify(1, 0, 0, CString());
    }
    Refresh();
    const bool after[4] = {IsItemChecked(*this, kMain.video), IsItemChecked(*this, kMain.audio),
                           IsItemChecked(*this, kExtra.video), IsItemChecked(*this, kExtra.audio)};
    for (int i = 0; i < 4; ++i) {
        if (enables[i] && !after[i]) {
            MessageBox(Text(0, "errMsgCantEAVMU"), "", MB_OK);
            break;
        }
    }
    return result == 1 ? 1 : 0;
}

// ---- Copy to channels ----

int CDlgCodeCfg::CopyToChannels() {
    const int ch = CurrentChannel();
    IPageControl* control = Control();
    media::Span channel = Channel();
    if (ch < 0 || !control || !channel.data || !m_read) {
        return 0;
    }
    const int login = Login();
    int returned = 0;
    std::vector<uint8_t> names(kEncodeInfoBytes);
    int nameCount = 0;
    if (m_newer) {
        if (control->GetDevConfig(login, kCmdEncodeAll, -1, m_all.data(),
                                  static_cast<int>(m_all.size()), &returned, nullptr, 0,
                                  kReadWaitMs) != 1) {
            return 0;
        }
    } else {
        if (control->AdapterGetEncodeInfo(login, names.data(), kEncodeInfoBytes, &nameCount,
                                          kEncodeInfoWaitMs) != 1) {
            return 0;
        }
        if (nameCount == 3 || nameCount == 7 || nameCount == 15) {
            ++nameCount;
        }
        nameCount = std::clamp(nameCount, 0, kMaxChannels);
    }

    CDlgChanSel dialog(this);
    dialog.m_channelCount = std::min<int>(m_channels, kMaxChannels);
    dialog.m_ownChannel = ch;
    dialog.m_control = control;
    if (dialog.DoModal() != IDOK) {
        return 0;
    }

    ReportProgress(2, 0);
    if (m_shownExtra >= 0) {
        StoreExtra(m_shownExtra);
    }
    const std::vector<uint8_t> keptChannel(channel.data, channel.data + channel.size);
    const std::vector<uint8_t> keptMask = m_mask;
    GatherStreams();
    RestoreKept(keptChannel, keptMask);
    std::vector<uint8_t> copy(channel.data, channel.data + channel.size);

    int result = 1;
    const int channels = std::min<int>(m_channels, kMaxChannels);
    for (int target = 0; target < channels; ++target) {
        if (dialog.m_checked[target] != 1 && target != ch) {
            continue;
        }
        if (m_newer) {
            CopyToEncodeAll(ConstSpan(copy.data(), copy.size()), Mask(), target, All());
            continue;
        }
        if (target < nameCount) {
            std::memcpy(copy.data() + cr::kName, names.data() + target * all::kNameSize,
                        all::kNameSize);
            copy[cr::kName + all::kNameSize - 1] = 0;
        }
        if (WriteOlder(target, copy.data()) != 1) {
            result = -1;
        }
    }
    ReportProgress(2, 50);
    if (m_newer) {
        result = control->SetDevConfig(login, kCmdEncodeAll, -1, m_all.data(),
                                       static_cast<int>(m_all.size())) == 1
                     ? 1
                     : -1;
        if (WriteExtraRecords(ch, -1) != 1) {
            result = -1;
        }
        Refresh();
    }
    ReportProgress(2, 100);
    ReportProgress(3, result);
    return result == 1 ? 1 : 0;
}

// ---- Typing and the dialogs ----

void CDlgCodeCfg::OnNameChanged() {
    CWnd* edit = GetDlgItem(kName);
    if (!edit) {
        return;
    }
    CString text;
    edit->GetWindowText(text);
    // Whole characters: at most 32 of them and 32 UTF-8 bytes.
    std::string cut = EncodeCut(text, false, kNameBytes);
    size_t chars = 0;
    size_t end = 0;
    while (end < cut.size() && chars < static_cast<size_t>(kNameChars)) {
        const auto lead = static_cast<unsigned char>(cut[end]);
        end += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        ++chars;
    }
    cut.resize(std::min(end, cut.size()));
    if (cut != text.str()) {
        edit->SetWindowText(cut.c_str());
        edit->SendMessage(EM_SETSEL, cut.size(), cut.size());
    }
}

void CDlgCodeCfg::OnCustomLeave(int edit) {
    std::string text = TextOf(*this, edit).str();
    int value = 0;
    if (NormaliseBitRateText(&text, &value)) {
        SetText(*this, edit, text);
        if (CWnd* w = GetDlgItem(edit)) {
            w->SendMessage(EM_SETSEL, text.size(), text.size());
        }
    }
}

void CDlgCodeCfg::OnIFrameLeave(int edit) {
    const bool main = edit == kMain.iframe;
    std::string text = TextOf(*this, edit).str();
    int value = 0;
    if (NormaliseIFrameText(&text, main && (m_encode.codecFlags & 0x2) ? 2 : 1, &value)) {
        SetText(*this, edit, text);
    }
    Channel().SetU8((main ? cr::kMain : cr::kExtra) + block::kIFrame, static_cast<uint32_t>(value));
}

void CDlgCodeCfg::OnCaptureVolume(bool main) {
    const int ch = CurrentChannel();
    media::Span channel = Channel();
    if (ch < 0 || !channel.data) {
        return;
    }
    CComboBox* streams = ComboOf(*this, kStreamCombo);
    if (!main && (!streams || streams->GetCurSel() < 0)) {
        return;
    }
    std::vector<uint8_t> audio(kAudioAbilitySize);
    int returned = 0;
    Control()->QueryDevAbility(Login(), kAbilityAudio, audio.data(), static_cast<int>(audio.size()),
                               &returned);
    CdlgAudioValue dialog(this);
    const size_t at = main ? cr::kMainExtension : cr::kExtraExtension;
    if (main) {
        std::memcpy(dialog.m_extension, channel.data + at, cr::kExtensionSize);
    } else if (media::Span e = EntryOf(streams->GetCurSel(), ch); e.data) {
        std::memcpy(dialog.m_extension, e.data + entry::kExtension, cr::kExtensionSize);
    } else {
        std::memcpy(dialog.m_extension, channel.data + at, cr::kExtensionSize);
    }
    dialog.m_control = Control();
    dialog.m_mode = audio[5] == 2 ? 2 : 1;
    if (dialog.DoModal() == IDOK) {
        std::memcpy(channel.data + at, dialog.m_extension, cr::kExtensionSize);
    }
}

void CDlgCodeCfg::OnExOsd() {
    const int ch = CurrentChannel();
    if (ch < 0) {
        return;
    }
    CDlgExOsdSet dialog(this);
    dialog.m_control = Control();
    dialog.m_login = Login();
    dialog.m_channel = ch;
    dialog.DoModal();
}

void CDlgCodeCfg::OnRegionEditor(int mode) {
    const int ch = CurrentChannel();
    media::Span channel = Channel();
    if (ch < 0 || !channel.data || !m_read) {
        return;
    }
    CDlgCodeCfgView view(this);
    view.m_control = Control();
    view.m_login = Login();
    view.m_mode = mode;
    view.m_channel = ch;
    const size_t title = mode == CDlgCodeCfgView::kTimeTitle ? cr::kTimeTitle : cr::kChannelTitle;
    if (mode == CDlgCodeCfgView::kMasks) {
        std::copy_n(m_mask.begin(), view.m_mask.size(), view.m_mask.begin());
    } else if (channel.Fits(title, cr::kTitleSize)) {
        std::memcpy(view.m_title.data(), channel.data + title, cr::kTitleSize);
    }
    if (view.DoModal() != IDOK) {
        return;
    }
    if (mode == CDlgCodeCfgView::kMasks) {
        std::copy(view.m_mask.begin(), view.m_mask.end(), m_mask.begin());
    } else if (channel.Fits(title, cr::kTitleSize)) {
        std::memcpy(channel.data + title, view.m_title.data(), cr::kTitleSize);
    }
}

void CDlgCodeCfg::OnColour() {
    const int ch = CurrentChannel();
    media::Span channel = Channel();
    IPageControl* control = Control();
    if (ch < 0 || !channel.data || !control || !m_read) {
        return;
    }
    uint8_t ability[kColourAbilitySize] = {};
    int returned = 0;
    bool scheduleRead = false;
    if (control->QueryDevAbility(Login(), kAbilityColour, ability, sizeof(ability), &returned) ==
            1 &&
        ability[2] != 0) {
        scheduleRead =
            control->GetDevConfig(Login(), kCmdColourSchedule, ch, m_colourSchedule.data(),
                                  static_cast<int>(m_colourSchedule.size()), &returned, nullptr, 0,
                                  kReadWaitMs) == 1;
    }
    const media::ConstSpan schedule(m_colourSchedule.data(), m_colourSchedule.size());
    CDlgCodeCfgColor dialog(this);
    dialog.m_control = control;
    dialog.m_login = Login();
    dialog.m_periods = CDlgCodeCfgColor::LoadPeriods(channel, scheduleRead ? &schedule : nullptr);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    CDlgCodeCfgColor::StorePeriods(dialog.m_periods, channel,
                                   {m_colourSchedule.data(), m_colourSchedule.size()});
    // Only a record read from the device goes back: its other bytes are kept as read.
    if (scheduleRead) {
        m_colourPending = ch;
    }
}

int CDlgCodeCfg::WriteColourSchedule(int ch) {
    const int pending = m_colourPending;
    m_colourPending = -1;
    IPageControl* control = Control();
    if (pending != ch || !control) {
        return 1;
    }
    uint8_t ability[kColourAbilitySize] = {};
    int returned = 0;
    if (control->QueryDevAbility(Login(), kAbilityColour, ability, sizeof(ability), &returned) !=
            1 ||
        ability[2] == 0) {
        return 1;
    }
    return control->SetDevConfig(Login(), kCmdColourSchedule, ch, m_colourSchedule.data(),
                                 static_cast<int>(m_colourSchedule.size())) == 1
               ? 1
               : -1;
}

BOOL CDlgCodeCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const int id = static_cast<int>(nID);
    if (GetSafeHwnd() && !m_filling) {
        if (nCode == CBN_SELCHANGE) {
            switch (id) {
                case kChannelCombo:
                    Refresh();
                    return TRUE;
                case kStreamCombo:
                    ShowExtra();
                    return TRUE;
                case 340:
                    OnResolutionChanged(true);
                    return TRUE;
                case 341:
                case 343:
                    ShowAdvice(false);
                    return TRUE;
                case 342:
                    ShowAdvice(true);
                    return TRUE;
                case 344:
                    ShowQualityRow(kMain);
                    return TRUE;
                case 345:
                    ShowQualityRow(kExtra);
                    return TRUE;
                case 348:
                    ShowCustomEdit(true);
                    return TRUE;
                case 349:
                    ShowCustomEdit(false);
                    return TRUE;
                case kMaskCombo: {
                    CComboBox* mask = ComboOf(*this, kMaskCombo);
                    EnableItem(*this, kMaskSet, mask && mask->GetCurSel() == 1);
                    return TRUE;
                }
                default:
                    break;
            }
        }
        if (nCode == EN_CHANGE && id == kName) {
            OnNameChanged();
            return TRUE;
        }
        if (nCode == EN_KILLFOCUS && (id == kMain.custom || id == kExtra.custom)) {
            OnCustomLeave(id);
            return TRUE;
        }
        if (nCode == EN_KILLFOCUS && (id == kMain.iframe || id == kExtra.iframe)) {
            OnIFrameLeave(id);
            return TRUE;
        }
        if (nCode == BN_CLICKED) {
            switch (id) {
                case kCopy:
                    CopyToChannels();
                    return TRUE;
                case kMainVolume:
                    OnCaptureVolume(true);
                    return TRUE;
                case kExtraVolume:
                    OnCaptureVolume(false);
                    return TRUE;
                case kExOsd:
                    OnExOsd();
                    return TRUE;
                case kTimeTitle:
                    EnableItem(*this, kTimeTitleSet, IsItemChecked(*this, kTimeTitle));
                    return TRUE;
                case kChannelTitle:
                    EnableItem(*this, kChannelTitleSet, IsItemChecked(*this, kChannelTitle));
                    return TRUE;
                case kTimeTitleSet:
                    OnRegionEditor(CDlgCodeCfgView::kTimeTitle);
                    return TRUE;
                case kChannelTitleSet:
                    OnRegionEditor(CDlgCodeCfgView::kChannelTitle);
                    return TRUE;
                case kMaskSet:
                    OnRegionEditor(CDlgCodeCfgView::kMasks);
                    return TRUE;
                case kColourSet:
                    OnColour();
                    return TRUE;
                default:
                    break;
            }
        }
    }
    return CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
