#include "prodtest/CDlgEncodeCfg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bedrock/ByteOrder.h"
#include "camclient/QELSdkApi.h"
#include "prodtest/CLangStringTable.h"
#include "prodtest/CallResult.h"
#include "prodtest/EncodeBitrateRange.h"
#include "prodtest/LangText.h"
#include "prodtest/Resource.h"

using QCHELPER::StreamBlock;

namespace {

// A text of the page: the language file's (section encodecfg) when one is
// chosen and has the key, else the language-key table's record id, else
// the built-in text (for the keys the table lacks).
struct PageText {
    const char* key;
    int tableId;
    const char* builtIn;
};
std::string TextOf(const PageText& t) {
    if (!ReadLanguageSetting().empty()) {
        std::string text = GetLangText("encodecfg", t.key);
        if (!text.empty()) {
            return text;
        }
    }
    if (t.tableId != 0) {
        std::string text = QCHELPER::CLangStringTable::Instance()->Lookup(t.tableId);
        if (!text.empty()) {
            return text;
        }
    }
    return t.builtIn ? t.builtIn : "";
}

const PageText kChannel = {"strTongdao", 128, nullptr};
const PageText kSecondStream = {"codeADVBits", 477, nullptr};
const PageText kLimited = {"str_XIANDINGMALIU", 980, nullptr};
const PageText kVariable = {"str_KEBIANMALIU", 981, nullptr};
const PageText kCustom = {"strZhidingyi", 0, "自定义"};
const PageText kNever = {"strCongbu", 0, "从不"};
const PageText kWatch = {"strJianshi", 225, nullptr};
// Quality 6 (best) down to 1 (worst): item i is quality 6 - i.
const PageText kQualities[] = {
    {"strZuihao", 131, nullptr}, {"strGenghao", 0, "更好"}, {"strHao", 0, "好"},
    {"strCha", 0, "差"},         {"strGengcha", 0, "更差"}, {"strZuicha", 0, "最差"},
};
const PageText kSet = {"strShezhi", 139, nullptr};
const PageText kSetFailed = {"msgSetFailed", 0, "设置失败"};
const PageText kSetDone = {"msgSetSuccess", 0, "设置成功"};

struct Caption {
    int id;
    PageText text;
};
const Caption kCaptions[] = {
    {IDC_ENC_FRAME, {"treeCodeCfg", 382, nullptr}},
    {IDC_ENC_TXT_CHANNEL, kChannel},
    {IDC_ENC_TXT_CHANNEL_NAME, {"codeStaChaname", 475, nullptr}},
    {IDC_ENC_TXT_CODEC, {"codeCodeMode", 476, nullptr}},
    {IDC_ENC_TXT_SECOND_STREAM, kSecondStream},
    {IDC_ENC_TXT_ENABLE_MAIN, {"codeVAEnable", 479, nullptr}},
    {IDC_ENC_TXT_ENABLE_SECOND, {"codeVAEnable", 479, nullptr}},
    {IDC_ENC_VIDEO_MAIN, {"strVideo", 129, nullptr}},
    {IDC_ENC_VIDEO_SECOND, {"strVideo", 129, nullptr}},
    {IDC_ENC_AUDIO_MAIN, {"strAudio", 130, nullptr}},
    {IDC_ENC_AUDIO_SECOND, {"strAudio", 130, nullptr}},
    {IDC_ENC_TXT_RESOLUTION_MAIN, {"codeFenbianlv", 480, nullptr}},
    {IDC_ENC_TXT_RESOLUTION_SECOND, {"codeFenbianlv", 480, nullptr}},
    {IDC_ENC_TXT_FPS_MAIN, {"codeFPS", 481, nullptr}},
    {IDC_ENC_TXT_FPS_SECOND, {"codeFPS", 481, nullptr}},
    {IDC_ENC_TXT_BRCTL_MAIN, {"codeBRCtl", 482, nullptr}},
    {IDC_ENC_TXT_BRCTL_SECOND, {"codeBRCtl", 482, nullptr}},
    {IDC_ENC_TXT_QUALITY_MAIN, {"codeImgQty", 485, nullptr}},
    {IDC_ENC_TXT_QUALITY_SECOND, {"codeImgQty", 485, nullptr}},
    {IDC_ENC_TXT_BITRATE_MAIN, {"codeBitStreamValue", 486, nullptr}},
    {IDC_ENC_TXT_BITRATE_SECOND, {"codeBitStreamValue", 486, nullptr}},
    {IDC_ENC_TXT_RECOMMENDED_MAIN, {"codeTuijianBitrate", 487, nullptr}},
    {IDC_ENC_TXT_RECOMMENDED_SECOND, {"codeTuijianBitrate", 487, nullptr}},
    {IDC_ENC_TXT_IFRAME_MAIN, {"codeIFrameSpan", 488, nullptr}},
    {IDC_ENC_TXT_IFRAME_SECOND, {"codeIFrameSpan", 488, nullptr}},
    {IDC_ENC_TXT_COLOUR, {"codeImgColor", 489, nullptr}},
    {IDC_ENC_TXT_VOLUME_MAIN, {"str_MAINAUDIOVALUE", 0, "主码流音量"}},
    {IDC_ENC_TXT_VOLUME_SECOND, {"str_ASSIAUDIOVALUE", 1057, nullptr}},
    {IDC_ENC_VOLUME_MAIN_SET, kSet},
    {IDC_ENC_VOLUME_SECOND_SET, kSet},
    {IDC_ENC_OVERLAY_GROUP, {"codeDieJia", 0, "叠加"}},
    {IDC_ENC_TXT_COVER, {"codeReginShel", 491, nullptr}},
    {IDC_ENC_COVER_SET, kSet},
    {IDC_ENC_TIME_TITLE, {"codeTimeTitle", 494, nullptr}},
    {IDC_ENC_CHANNEL_TITLE, {"codeChanTitle", 495, nullptr}},
    {IDC_ENC_TIME_TITLE_SET, kSet},
    {IDC_ENC_CHANNEL_TITLE_SET, kSet},
    {IDC_ENC_TXT_FONT_SIZE, {"str_OSDFONTSIZE", 0, "字体大小"}},
    {IDC_ENC_COLOUR_SET, kSet},
    {IDC_ENC_COPY, {"strFuzhi", 138, nullptr}},
    {IDC_ENC_OPTIMISE, {"btnOptimise", 0, "一键优化"}},
    {IDC_ENC_SAVE, {"ctlSave", 408, nullptr}},
    {IDC_ENC_REFRESH, {"ctlRefresh", 409, nullptr}},
};

// Hidden from the start: the capture-volume rows and the title font size.
const int kHiddenRows[] = {IDC_ENC_TXT_VOLUME_MAIN, IDC_ENC_TXT_VOLUME_SECOND,
                           IDC_ENC_VOLUME_MAIN_SET, IDC_ENC_VOLUME_SECOND_SET,
                           IDC_ENC_TXT_FONT_SIZE,   IDC_ENC_FONT_SIZE};

// Shown only when the second-stream mask has any of 0x3A.
const int kSecondStreamControls[] = {
    IDC_ENC_TXT_SECOND_STREAM,      IDC_ENC_SECOND_STREAM,      IDC_ENC_TXT_ENABLE_SECOND,
    IDC_ENC_VIDEO_SECOND,           IDC_ENC_AUDIO_SECOND,       IDC_ENC_TXT_RESOLUTION_SECOND,
    IDC_ENC_RESOLUTION_SECOND,      IDC_ENC_TXT_FPS_SECOND,     IDC_ENC_FPS_SECOND,
    IDC_ENC_TXT_BRCTL_SECOND,       IDC_ENC_BRCTL_SECOND,       IDC_ENC_TXT_QUALITY_SECOND,
    IDC_ENC_TXT_BITRATE_SECOND,     IDC_ENC_BITRATES_SECOND,    IDC_ENC_BITRATE_SECOND,
    IDC_ENC_TXT_RECOMMENDED_SECOND, IDC_ENC_RANGE_SECOND,       IDC_ENC_TXT_IFRAME_SECOND,
    IDC_ENC_IFRAME_SECOND,          IDC_ENC_IFRAME_SPAN_SECOND,
};

constexpr int kCustomBitrate = -1;     // item value of the custom entry
constexpr int kMinimumBitrate = 10;    // typed bitrates below are raised to this
constexpr int kDefaultFrameRate = 25;  // the range's rate with nothing selected
constexpr int kMaxQuality = 6;
constexpr int kLastSecondSizeIndex = 17;  // second-stream names with a size row

std::string Decimal(long long v) {
    return std::to_string(v);
}

}  // namespace

const int CDlgEncodeCfg::kBitrates[21] = {50,  64,  80,  96,  128, 160,  192,  224,  256,  320, 384,
                                          448, 512, 640, 768, 896, 1024, 1280, 1536, 1792, 2048};

struct CDlgEncodeCfg::StreamControls {
    int resolution;
    int frameRate;
    int bitrateControl;
    int qualityLabel;
    int quality;
    int bitrates;
    int bitrateEdit;
    int range;
    int keyFrameInterval;
    int video;
    int audio;
    bool second;
};

const CDlgEncodeCfg::StreamControls& CDlgEncodeCfg::MainControls() {
    static const StreamControls kMain = {
        IDC_ENC_RESOLUTION_MAIN,  IDC_ENC_FPS_MAIN,     IDC_ENC_BRCTL_MAIN,
        IDC_ENC_TXT_QUALITY_MAIN, IDC_ENC_QUALITY_MAIN, IDC_ENC_BITRATES_MAIN,
        IDC_ENC_BITRATE_MAIN,     IDC_ENC_RANGE_MAIN,   IDC_ENC_IFRAME_MAIN,
        IDC_ENC_VIDEO_MAIN,       IDC_ENC_AUDIO_MAIN,   false};
    return kMain;
}

const CDlgEncodeCfg::StreamControls& CDlgEncodeCfg::SecondControls() {
    static const StreamControls kSecond = {
        IDC_ENC_RESOLUTION_SECOND,  IDC_ENC_FPS_SECOND,     IDC_ENC_BRCTL_SECOND,
        IDC_ENC_TXT_QUALITY_SECOND, IDC_ENC_QUALITY_SECOND, IDC_ENC_BITRATES_SECOND,
        IDC_ENC_BITRATE_SECOND,     IDC_ENC_RANGE_SECOND,   IDC_ENC_IFRAME_SECOND,
        IDC_ENC_VIDEO_SECOND,       IDC_ENC_AUDIO_SECOND,   true};
    return kSecond;
}

EncodeConfigCalls CamclientConfigCalls() {
    return {QELSDK_GetDeviceConfig, QELSDK_SetDeviceConfig};
}

BEGIN_MESSAGE_MAP(CDlgEncodeCfg, CDialog)
ON_BN_CLICKED(IDC_ENC_SAVE, &CDlgEncodeCfg::Save)
ON_BN_CLICKED(IDC_ENC_REFRESH, &CDlgEncodeCfg::Refresh)
ON_CBN_SELCHANGE(IDC_ENC_CHANNEL, &CDlgEncodeCfg::Refresh)
ON_CBN_SELCHANGE(IDC_ENC_SECOND_STREAM, &CDlgEncodeCfg::OnSecondStreamChanged)
ON_CBN_SELCHANGE(IDC_ENC_RESOLUTION_MAIN, &CDlgEncodeCfg::OnMainRangeChanged)
ON_CBN_SELCHANGE(IDC_ENC_FPS_MAIN, &CDlgEncodeCfg::OnMainRangeChanged)
ON_CBN_SELCHANGE(IDC_ENC_RESOLUTION_SECOND, &CDlgEncodeCfg::OnSecondRangeChanged)
ON_CBN_SELCHANGE(IDC_ENC_FPS_SECOND, &CDlgEncodeCfg::OnSecondRangeChanged)
ON_CBN_SELCHANGE(IDC_ENC_BRCTL_MAIN, &CDlgEncodeCfg::OnMainBitrateControlChanged)
ON_CBN_SELCHANGE(IDC_ENC_BRCTL_SECOND, &CDlgEncodeCfg::OnSecondBitrateControlChanged)
ON_CBN_SELCHANGE(IDC_ENC_BITRATES_MAIN, &CDlgEncodeCfg::OnMainBitrateChanged)
ON_CBN_SELCHANGE(IDC_ENC_BITRATES_SECOND, &CDlgEncodeCfg::OnSecondBitrateChanged)
ON_CBN_SELCHANGE(IDC_ENC_COVER, &CDlgEncodeCfg::OnCoverChanged)
ON_BN_CLICKED(IDC_ENC_OPTIMISE, &CDlgEncodeCfg::OnOptimise)
END_MESSAGE_MAP()

CDlgEncodeCfg::CDlgEncodeCfg(CWnd* parent)
    : CDialog(IDD_ENCODECFG, parent), m_calls(CamclientConfigCalls()) {}

// ---- Start ----------------------------------------------------------------------------------

BOOL CDlgEncodeCfg::OnInitDialog() {
    CDialog::OnInitDialog();
    LoadCaptions();
    SendDlgItemMessage(IDC_ENC_CHANNEL_NAME, EM_LIMITTEXT, 32);
    for (int id : kHiddenRows) {
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    }
    if (m_channelCount < 2) {
        GetDlgItem(IDC_ENC_COPY)->ShowWindow(SW_HIDE);
    }
    GetDlgItem(IDC_ENC_VIDEO_MAIN)->EnableWindow(FALSE);
    FillLists();

    QCHELPER::DeviceRecord device{};
    ORLEX::Bytes::storeLE32(device.data(), static_cast<uint32_t>(device.size()));
    // Silent: the refresh below reports a library that lacks the reads.
    if (ReadRecord(QCHELPER::kDeviceRecordConfig, device.data(), static_cast<int>(device.size()),
                   false)) {
        m_videoStandard = device[QCHELPER::kVideoStandardOffset];
    }
    Refresh();
    return TRUE;
}

void CDlgEncodeCfg::LoadCaptions() {
    if (!ReadLanguageSetting().empty()) {
        CString title;
        GetWindowText(title);
        SetWindowText(GetLangTextOr("encodecfg", "caption", title.str()).c_str());
    }
    for (const Caption& c : kCaptions) {
        SetDlgItemText(c.id, TextOf(c.text).c_str());
    }
    // The older table's language file is never set: the button shows the key.
    SetDlgItemText(IDC_ENC_OSD_SET,
                   QCHELPER::CLangStringTable::Instance()->ReadLangFileText("ExOsdSet").c_str());
}

void CDlgEncodeCfg::FillLists() {
    auto* channels = static_cast<CComboBox*>(GetDlgItem(IDC_ENC_CHANNEL));
    for (int ch = 0; ch < m_channelCount; ++ch) {
        char number[8];
        std::snprintf(number, sizeof number, " %02d", ch + 1);
        channels->AddString((TextOf(kChannel) + number).c_str());
    }
    channels->SetCurSel(0);
    RebuildFrameRates();
    for (const StreamControls* s : {&MainControls(), &SecondControls()}) {
        auto* control = static_cast<CComboBox*>(GetDlgItem(s->bitrateControl));
        control->AddString(TextOf(kLimited).c_str());
        control->AddString(TextOf(kVariable).c_str());
        auto* quality = static_cast<CComboBox*>(GetDlgItem(s->quality));
        for (const PageText& q : kQualities) {
            quality->AddString(TextOf(q).c_str());
        }
        auto* bitrates = static_cast<CComboBox*>(GetDlgItem(s->bitrates));
        for (int kbps : kBitrates) {
            bitrates->SetItemData(bitrates->AddString(Decimal(kbps).c_str()),
                                  static_cast<DWORD_PTR>(kbps));
        }
        bitrates->SetItemData(bitrates->AddString(TextOf(kCustom).c_str()),
                              static_cast<DWORD_PTR>(kCustomBitrate));
    }
    auto* cover = static_cast<CComboBox*>(GetDlgItem(IDC_ENC_COVER));
    cover->AddString(TextOf(kNever).c_str());
    cover->AddString(TextOf(kWatch).c_str());
}

// ---- Reading and showing --------------------------------------------------------------------

bool CDlgEncodeCfg::ReadRecord(int cmd, void* buf, int len, bool reportUnsupported) {
    int rc = m_calls.get(m_loginHandle, cmd, 0, buf, len, nullptr);
    QCHELPER::CallOutcome outcome =
        QCHELPER::ReadCallResult(QCHELPER::GetConfigCall(cmd), rc);
    if (outcome == QCHELPER::CallOutcome::NotSupported && reportUnsupported) {
        MessageBox(QCHELPER::UnsupportedText().c_str(),
                   GetLangText("string", "szTip", IDS_TIP).c_str(), MB_OK | MB_ICONWARNING);
    }
    return outcome == QCHELPER::CallOutcome::Done;
}

int CDlgEncodeCfg::SelectedChannel() const {
    int ch = static_cast<int>(SendDlgItemMessage(IDC_ENC_CHANNEL, CB_GETCURSEL));
    return ch >= 0 && ch < m_channelCount ? ch : -1;
}

int CDlgEncodeCfg::ComboValue(int id) const {
    int sel = static_cast<int>(SendDlgItemMessage(id, CB_GETCURSEL));
    if (sel < 0) {
        return -1;
    }
    return static_cast<int>(SendDlgItemMessage(id, CB_GETITEMDATA, static_cast<WPARAM>(sel)));
}

void CDlgEncodeCfg::Refresh() {
    m_shownSecond = -1;
    GetDlgItem(IDC_ENC_SAVE)->EnableWindow(FALSE);
    GetDlgItem(IDC_ENC_COPY)->EnableWindow(FALSE);
    int ch = SelectedChannel();
    if (ch < 0) {
        return;
    }
    m_secondMask = 3;
    if (!ReadRecord(QCHELPER::kEncodeAbility, m_ability.data(), static_cast<int>(m_ability.size()),
                    true)) {
        return;
    }
    m_secondMask = QCHELPER::SecondStreamMask(m_ability);
    ShowSecondStreamControls((m_secondMask & QCHELPER::kSecondStreamShown) != 0);
    QCHELPER::ClearEncodeRecord(m_record);
    if (!ReadRecord(QCHELPER::kEncodeConfig, m_record.data(), static_cast<int>(m_record.size()),
                    true)) {
        return;
    }

    auto* codecs = static_cast<CComboBox*>(GetDlgItem(IDC_ENC_CODEC));
    codecs->ResetContent();
    codecs->SetItemData(codecs->AddString("H264"), QCHELPER::kCodecH264);
    if (QCHELPER::OffersSvac(m_ability)) {
        codecs->SetItemData(codecs->AddString("SVAC"), QCHELPER::kCodecSvac);
    }
    if (QCHELPER::OffersH265(m_ability)) {
        codecs->SetItemData(codecs->AddString("H265"), QCHELPER::kCodecH265);
    }
    auto* seconds = static_cast<CComboBox*>(GetDlgItem(IDC_ENC_SECOND_STREAM));
    int previousSecond = seconds->GetCurSel();
    seconds->ResetContent();
    if (m_secondMask & QCHELPER::kSecondStreamExists) {
        seconds->AddString((TextOf(kSecondStream) + "1").c_str());
    }
    if (seconds->GetCount() > 0) {
        seconds->SetCurSel(
            previousSecond >= 0 && previousSecond < seconds->GetCount() ? previousSecond : 0);
    }
    RebuildFrameRates();
    GetDlgItem(IDC_ENC_SAVE)->EnableWindow(TRUE);
    GetDlgItem(IDC_ENC_COPY)->EnableWindow(TRUE);

    RebuildResolutions(IDC_ENC_RESOLUTION_MAIN, QCHELPER::MainResolutionMask(m_ability));
    StreamBlock main = QCHELPER::ReadStreamBlock(m_record, QCHELPER::MainBlockOffset(ch));
    ShowBlock(MainControls(), main);
    int codecItem = 0;
    for (int i = 0; i < codecs->GetCount(); ++i) {
        if (codecs->GetItemData(i) == main.codec) {
            codecItem = i;
        }
    }
    codecs->SetCurSel(codecItem);

    OnSecondStreamChanged();
    bool timeTitle = ORLEX::Bytes::loadLE32(m_record.data() + QCHELPER::TimeTitleOffset(ch)) != 0;
    bool channelTitle =
        ORLEX::Bytes::loadLE32(m_record.data() + QCHELPER::ChannelTitleOffset(ch)) != 0;
    CheckDlgButton(IDC_ENC_TIME_TITLE, timeTitle ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ENC_CHANNEL_TITLE, channelTitle ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(IDC_ENC_TIME_TITLE_SET)->EnableWindow(timeTitle ? TRUE : FALSE);
    GetDlgItem(IDC_ENC_CHANNEL_TITLE_SET)->EnableWindow(channelTitle ? TRUE : FALSE);
    SendDlgItemMessage(IDC_ENC_COVER, CB_SETCURSEL, 0);
    GetDlgItem(IDC_ENC_COVER_SET)->EnableWindow(FALSE);
}

void CDlgEncodeCfg::ShowSecondStreamControls(bool show) {
    for (int id : kSecondStreamControls) {
        GetDlgItem(id)->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
}

void CDlgEncodeCfg::RebuildFrameRates() {
    uint8_t standard = m_record[QCHELPER::kFrameRateStandardOffset];
    int count = standard == 0 ? 25 : standard == 1 ? 30 : 0;
    for (int id : {IDC_ENC_FPS_MAIN, IDC_ENC_FPS_SECOND}) {
        auto* list = static_cast<CComboBox*>(GetDlgItem(id));
        list->ResetContent();
        for (int fps = 1; fps <= count; ++fps) {
            list->AddString(Decimal(fps).c_str());
        }
    }
}

void CDlgEncodeCfg::RebuildResolutions(int listId, uint32_t mask) {
    auto* list = static_cast<CComboBox*>(GetDlgItem(listId));
    CString previous;
    if (list->GetCurSel() >= 0) {
        list->GetLBText(list->GetCurSel(), previous);
    }
    list->ResetContent();
    for (int index = 0; index < QCHELPER::kResolutionCount; ++index) {
        if (mask & (1u << index)) {
            list->SetItemData(list->AddString(QCHELPER::ResolutionName(index)),
                              static_cast<DWORD_PTR>(index));
        }
    }
    int again = previous.IsEmpty() ? -1 : list->FindStringExact(-1, previous.GetString());
    list->SetCurSel(again >= 0 ? again : 0);
}

void CDlgEncodeCfg::ShowQualityRow(const StreamControls& controls, bool show) {
    GetDlgItem(controls.qualityLabel)->ShowWindow(show ? SW_SHOW : SW_HIDE);
    GetDlgItem(controls.quality)->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDlgEncodeCfg::ShowBlock(const StreamControls& controls, const StreamBlock& block) {
    CheckDlgButton(controls.video, block.video ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(controls.audio, block.audio ? BST_CHECKED : BST_UNCHECKED);
    auto* resolutions = static_cast<CComboBox*>(GetDlgItem(controls.resolution));
    int lastIndex = controls.second ? kLastSecondSizeIndex : QCHELPER::kResolutionCount - 1;
    if (block.resolution <= static_cast<uint32_t>(lastIndex)) {
        int item = resolutions->FindStringExact(
            -1, QCHELPER::ResolutionName(static_cast<int>(block.resolution)));
        if (item >= 0) {
            resolutions->SetCurSel(item);
        }
    } else if (controls.second) {
        resolutions->SetCurSel(-1);
    }
    auto* rates = static_cast<CComboBox*>(GetDlgItem(controls.frameRate));
    int rate = static_cast<int>(std::min<uint32_t>(block.frameRate, 1000));
    rates->SetCurSel(rate >= 1 && rates->GetCount() > 0 ? std::min(rate, rates->GetCount()) - 1
                                                        : -1);
    // The range follows the stored frame rate, so it runs once that is selected.
    if (controls.second) {
        OnSecondRangeChanged();
    } else {
        OnMainRangeChanged();
    }
    auto* control = static_cast<CComboBox*>(GetDlgItem(controls.bitrateControl));
    if (block.bitrateControl <= 1) {
        control->SetCurSel(static_cast<int>(block.bitrateControl));
        ShowQualityRow(controls, block.bitrateControl == 1);
    } else {
        control->SetCurSel(-1);
    }
    uint32_t quality = std::min<uint32_t>(std::max<uint32_t>(block.quality, 1), kMaxQuality);
    SendDlgItemMessage(controls.quality, CB_SETCURSEL, kMaxQuality - quality);

    SetDlgItemText(controls.bitrateEdit, Decimal(block.bitrate).c_str());
    auto* bitrates = static_cast<CComboBox*>(GetDlgItem(controls.bitrates));
    int listed = -1;
    for (int i = 0; i < bitrates->GetCount(); ++i) {
        if (static_cast<int>(bitrates->GetItemData(i)) != kCustomBitrate &&
            bitrates->GetItemData(i) == block.bitrate) {
            listed = i;
        }
    }
    bitrates->SetCurSel(listed >= 0 ? listed : bitrates->GetCount() - 1);
    bool editShown =
        controls.second ? (m_secondMask & QCHELPER::kSecondStreamShown) != 0 : listed < 0;
    GetDlgItem(controls.bitrateEdit)->ShowWindow(editShown ? SW_SHOW : SW_HIDE);
    SetDlgItemText(controls.keyFrameInterval, Decimal(block.keyFrameInterval).c_str());
}

void CDlgEncodeCfg::ShowRange(const StreamControls& controls, bool svacCaps) {
    CString name;
    auto* resolutions = static_cast<CComboBox*>(GetDlgItem(controls.resolution));
    if (resolutions->GetCurSel() >= 0) {
        resolutions->GetLBText(resolutions->GetCurSel(), name);
    }
    int rateItem = static_cast<int>(SendDlgItemMessage(controls.frameRate, CB_GETCURSEL));
    int fps = rateItem >= 0 ? rateItem + 1 : kDefaultFrameRate;
    QCHELPER::BitrateRange range = QCHELPER::ComputeBitrateRange(
        QCHELPER::ResolutionSize(name.str(), m_videoStandard), fps, svacCaps);
    SetDlgItemText(controls.range,
                   (Decimal(range.low) + "~" + Decimal(range.high) + "Kbps").c_str());
    SetDlgItemText(controls.bitrateEdit, Decimal(range.recommended).c_str());
}

void CDlgEncodeCfg::OnMainRangeChanged() {
    ShowRange(MainControls(), QCHELPER::OffersSvac(m_ability));
    int index = ComboValue(IDC_ENC_RESOLUTION_MAIN);
    if (index >= 0 && index < 32) {
        RebuildResolutions(IDC_ENC_RESOLUTION_SECOND,
                           QCHELPER::SecondResolutionMask(m_ability, static_cast<uint32_t>(index)));
        OnSecondRangeChanged();
    }
}

void CDlgEncodeCfg::OnSecondRangeChanged() {
    ShowRange(SecondControls(), false);
}

void CDlgEncodeCfg::OnSecondStreamChanged() {
    int ch = SelectedChannel();
    int selected = static_cast<int>(SendDlgItemMessage(IDC_ENC_SECOND_STREAM, CB_GETCURSEL));
    if (ch < 0 || selected < 0 || selected == m_shownSecond) {
        return;
    }
    std::size_t offset = QCHELPER::SecondBlockOffset(ch);
    if (m_shownSecond >= 0) {
        StreamBlock shown = QCHELPER::ReadStreamBlock(m_record, offset);
        StoreBlock(SecondControls(), shown);
        QCHELPER::WriteStreamBlock(m_record, offset, shown);
    }
    m_shownSecond = selected;
    uint32_t mainResolution =
        QCHELPER::ReadStreamBlock(m_record, QCHELPER::MainBlockOffset(ch)).resolution;
    RebuildResolutions(IDC_ENC_RESOLUTION_SECOND,
                       QCHELPER::SecondResolutionMask(m_ability, mainResolution));
    ShowBlock(SecondControls(), QCHELPER::ReadStreamBlock(m_record, offset));
}

void CDlgEncodeCfg::OnMainBitrateControlChanged() {
    int item = static_cast<int>(SendDlgItemMessage(IDC_ENC_BRCTL_MAIN, CB_GETCURSEL));
    if (item >= 0) {
        ShowQualityRow(MainControls(), item == 1);
    }
}

void CDlgEncodeCfg::OnSecondBitrateControlChanged() {
    int item = static_cast<int>(SendDlgItemMessage(IDC_ENC_BRCTL_SECOND, CB_GETCURSEL));
    if (item >= 0) {
        ShowQualityRow(SecondControls(), item == 1);
    }
}

void CDlgEncodeCfg::OnMainBitrateChanged() {
    int value = ComboValue(IDC_ENC_BITRATES_MAIN);
    bool custom = value == -1;  // nothing or the custom item
    GetDlgItem(IDC_ENC_BITRATE_MAIN)->ShowWindow(custom ? SW_SHOW : SW_HIDE);
}

void CDlgEncodeCfg::OnSecondBitrateChanged() {
    int value = ComboValue(IDC_ENC_BITRATES_SECOND);
    bool shown = value == -1 && (m_secondMask & QCHELPER::kSecondStreamShown) != 0;
    GetDlgItem(IDC_ENC_BITRATE_SECOND)->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CDlgEncodeCfg::OnCoverChanged() {
    int item = static_cast<int>(SendDlgItemMessage(IDC_ENC_COVER, CB_GETCURSEL));
    GetDlgItem(IDC_ENC_COVER_SET)->EnableWindow(item == 1 ? TRUE : FALSE);
}

// ---- Saving ---------------------------------------------------------------------------------

void CDlgEncodeCfg::StoreBlock(const StreamControls& controls, StreamBlock& block) {
    block.video = IsDlgButtonChecked(controls.video) == BST_CHECKED ? 1 : 0;
    block.audio = IsDlgButtonChecked(controls.audio) == BST_CHECKED ? 1 : 0;
    int resolution = ComboValue(controls.resolution);
    if (resolution >= 0) {
        block.resolution = static_cast<uint32_t>(resolution);
    }
    int rateItem = static_cast<int>(SendDlgItemMessage(controls.frameRate, CB_GETCURSEL));
    block.frameRate = static_cast<uint32_t>(rateItem + 1);
    // Without a selection the stored value stays (the lists hold only 0..1 and 1..6).
    int controlItem = static_cast<int>(SendDlgItemMessage(controls.bitrateControl, CB_GETCURSEL));
    if (controlItem >= 0) {
        block.bitrateControl = static_cast<uint32_t>(controlItem);
    }
    int qualityItem = static_cast<int>(SendDlgItemMessage(controls.quality, CB_GETCURSEL));
    if (qualityItem >= 0) {
        block.quality = static_cast<uint32_t>(kMaxQuality - qualityItem);
    }
    int bitrate = ComboValue(controls.bitrates);
    if (bitrate == kCustomBitrate) {
        CString typed;
        GetDlgItemText(controls.bitrateEdit, typed);
        long number = std::strtol(typed.GetString(), nullptr, 10);
        // A 16-bit number; negative ones count as below the minimum.
        bitrate = number < 0 ? 0 : static_cast<uint16_t>(number);
        if (bitrate < kMinimumBitrate) {
            bitrate = kMinimumBitrate;
            SetDlgItemText(controls.bitrateEdit, Decimal(bitrate).c_str());
        }
    }
    block.bitrate = static_cast<uint32_t>(bitrate);
    CString interval;
    GetDlgItemText(controls.keyFrameInterval, interval);
    block.keyFrameInterval = static_cast<uint8_t>(std::atoi(interval.GetString()));
}

void CDlgEncodeCfg::Save() {
    QCHELPER::EncodeRecord shown = m_record;
    int ch = SelectedChannel();
    if (ch < 0) {
        return;
    }
    QCHELPER::ClearEncodeRecord(m_record);
    if (!ReadRecord(QCHELPER::kEncodeConfig, m_record.data(), static_cast<int>(m_record.size()),
                    true)) {
        m_record = shown;
        return;
    }
    std::size_t mainOffset = QCHELPER::MainBlockOffset(ch);
    StreamBlock main = QCHELPER::ReadStreamBlock(m_record, mainOffset);
    StoreBlock(MainControls(), main);
    int codec = ComboValue(IDC_ENC_CODEC);
    main.codec = codec >= 0 ? static_cast<uint32_t>(codec) : QCHELPER::kCodecH264;
    QCHELPER::WriteStreamBlock(m_record, mainOffset, main);
    if (m_shownSecond >= 0) {
        std::size_t secondOffset = QCHELPER::SecondBlockOffset(ch);
        StreamBlock second = QCHELPER::ReadStreamBlock(m_record, secondOffset);
        StoreBlock(SecondControls(), second);
        QCHELPER::WriteStreamBlock(m_record, secondOffset, second);
    }
    if (m_record != shown) {
        int rc = m_calls.set(m_loginHandle, QCHELPER::kEncodeConfig, ch, m_record.data(),
                             static_cast<int>(m_record.size()));
        std::string tip = GetLangText("string", "szTip", IDS_TIP);
        switch (QCHELPER::ReadCallResult(QCHELPER::SetConfigCall(QCHELPER::kEncodeConfig), rc)) {
            case QCHELPER::CallOutcome::Done:
                MessageBox(TextOf(kSetDone).c_str(), tip.c_str(), MB_OK | MB_ICONINFORMATION);
                break;
            case QCHELPER::CallOutcome::NotSupported:
                MessageBox(QCHELPER::UnsupportedText().c_str(), tip.c_str(),
                           MB_OK | MB_ICONWARNING);
                m_record = shown;  // the controls stay for another try
                return;
            case QCHELPER::CallOutcome::Failed:
                MessageBox(TextOf(kSetFailed).c_str(), tip.c_str(), MB_OK | MB_ICONERROR);
                m_record = shown;
                return;
        }
    }
    Refresh();
}

void CDlgEncodeCfg::OnOptimise() {
    struct Step {
        int id;
        std::string text;
    };
    const Step steps[] = {
        {IDC_ENC_RESOLUTION_MAIN, "1080p"},
        {IDC_ENC_BRCTL_MAIN, TextOf(kVariable)},
        {IDC_ENC_BITRATES_MAIN, "2048"},
    };
    for (const Step& s : steps) {
        auto* list = static_cast<CComboBox*>(GetDlgItem(s.id));
        list->SetCurSel(list->FindStringExact(-1, s.text.c_str()));
        PostMessage(WM_COMMAND, MAKEWPARAM(s.id, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(list->m_hWnd));
    }
    PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ENC_SAVE, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(IDC_ENC_SAVE)->m_hWnd));
}
