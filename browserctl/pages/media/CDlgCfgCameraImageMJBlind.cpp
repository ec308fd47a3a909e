#include "browserctl/pages/media/CDlgCfgCameraImageMJBlind.h"

#include <algorithm>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "bedrock/Logging.h"
#include "browserctl/pages/engine/PageRegistry.h"

namespace {

constexpr int kShareScale = 255;
constexpr int kStartMaskSize = 20;
// A mask never shrinks below this many pixels while it has a size at all.
constexpr int kMinMaskPixels = 10;

struct ComboRow {
    const char* key;
    int data;
};
constexpr ComboRow kActions[] = {{"Add", 2}, {"Delete", 3}};
constexpr ComboRow kColourItems[] = {{"Black", 1}, {"White", 2}, {"Gray", 3}};

int32_t LoadI32(const uint8_t* entry, int offset) {
    return static_cast<int32_t>(ORLEX::Bytes::loadLE32(entry + offset));
}
void StoreI32(uint8_t* entry, int offset, int32_t value) {
    ORLEX::Bytes::storeLE32(entry + offset, static_cast<uint32_t>(value));
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCfgCameraImageMJBlind, CDlgCfgBase)
ON_BN_CLICKED(CDlgCfgCameraImageMJBlind::kSave, &CDlgCfgCameraImageMJBlind::OnSave)
ON_BN_CLICKED(CDlgCfgCameraImageMJBlind::kRefresh, &CDlgCfgCameraImageMJBlind::OnRefresh)
ON_CBN_SELCHANGE(CDlgCfgCameraImageMJBlind::kChannelList,
                 &CDlgCfgCameraImageMJBlind::OnChannelChange)
ON_CBN_SELCHANGE(CDlgCfgCameraImageMJBlind::kIndexList, &CDlgCfgCameraImageMJBlind::OnIndexChange)
ON_CBN_SELCHANGE(CDlgCfgCameraImageMJBlind::kColourList, &CDlgCfgCameraImageMJBlind::OnColorChange)
ON_WM_MOVE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgCfgCameraImageMJBlind::CDlgCfgCameraImageMJBlind() = default;

CDlgCfgCameraImageMJBlind::~CDlgCfgCameraImageMJBlind() {
    StopPlay();
    if (m_mask.GetSafeHwnd()) {
        m_mask.DestroyWindow();
    }
}

void CDlgCfgCameraImageMJBlind::InitPage() {
    for (int i = 0; i < kPtzButtons; ++i) {
        if (GetDlgItem(kPtzRows[i].control)) {
            m_ptz[i].SubclassDlgItem(kPtzRows[i].control, this);
        }
    }
    std::memset(m_device, 0, sizeof m_device);
    std::memset(m_edit, 0, sizeof m_edit);
    m_command = kCommand;
    m_recordSize = kRecordSize;
    m_channel = -1;
    m_deviceCopy = m_device;
    m_editCopy = m_edit;

    if (!m_mask.GetSafeHwnd()) {
        m_mask.Create(CDlgCfgBlind::IDD, this);
    }
    ReadPictureRect();
    if (m_mask.GetSafeHwnd()) {
        const CPoint centre = m_picture.CenterPoint();
        m_mask.MoveWindow(centre.x - kStartMaskSize / 2, centre.y - kStartMaskSize / 2,
                          kStartMaskSize, kStartMaskSize);
        m_mask.ShowWindow(SW_SHOWNOACTIVATE);
    }

    if (auto* channels = static_cast<CComboBox*>(GetDlgItem(kChannelList))) {
        channels->ResetContent();
        CString text;
        text.Format("%s%d", LangText("Channel").GetString(), 1);
        channels->SetItemData(channels->AddString(text), 0);
        channels->SetCurSel(0);
    }
    if (auto* indexes = static_cast<CComboBox*>(GetDlgItem(kIndexList))) {
        indexes->ResetContent();
        for (int i = 0; i < kEntries; ++i) {
            CString text;
            text.Format("%d", i + 1);
            indexes->SetItemData(indexes->AddString(text), static_cast<DWORD_PTR>(i));
        }
        indexes->SetCurSel(0);
    }
    if (auto* actions = static_cast<CComboBox*>(GetDlgItem(kActionList))) {
        actions->ResetContent();
        for (const ComboRow& r : kActions) {
            actions->SetItemData(actions->AddString(LangText(r.key)), r.data);
        }
    }
    m_currentChannel = -1;
    m_index = 0;
    m_playing = false;
    m_play = 0;
    for (int slider : {kWidthSlider, kHeightSlider}) {
        if (auto* s = static_cast<CSliderCtrl*>(GetDlgItem(slider))) {
            s->SetRange(1, kShareScale, TRUE);
        }
    }
    BindSliderLabel(kWidthSlider, kWidthText);
    BindSliderLabel(kHeightSlider, kHeightText);

    OnChannelChange();

    for (int i = 0; i < kPtzButtons; ++i) {
        m_ptz[i].SetTarget(m_control, m_login, 0);
        m_ptz[i].SetCommands(kPtzRows[i].press, kPtzRows[i].release);
    }
    if (auto* colours = static_cast<CComboBox*>(GetDlgItem(kColourList))) {
        colours->ResetContent();
        for (const ComboRow& r : kColourItems) {
            colours->SetItemData(colours->AddString(LangText(r.key)), r.data);
        }
    }
}

int CDlgCfgCameraImageMJBlind::BindFields() {
    // A stored action the list lacks goes back as read.
    BindField(kActionList, pages::kBindComboValue, Entry(m_edit) + kActionOffset, pages::kFieldU8,
              1);
    return 1;
}

int CDlgCfgCameraImageMJBlind::Share(int pixels, int share255) {
    // Device values outside the slider's range count as the slider shows them.
    const int64_t share = std::clamp(share255, 0, kShareScale);
    return static_cast<int>(static_cast<int64_t>(pixels) * share / kShareScale);
}

int CDlgCfgCameraImageMJBlind::ShowConfig() {
    CDlgCfgBase::ShowConfig();
    const uint8_t* entry = Entry(m_edit);
    const int32_t width = LoadI32(entry, kWidthOffset);
    const int32_t height = LoadI32(entry, kHeightOffset);
    const int32_t colour = LoadI32(entry, kColourOffset);
    if (auto* s = static_cast<CSliderCtrl*>(GetDlgItem(kWidthSlider))) {
        s->SetPos(width);
    }
    if (auto* s = static_cast<CSliderCtrl*>(GetDlgItem(kHeightSlider))) {
        s->SetPos(height);
    }
    if (auto* colours = static_cast<CComboBox*>(GetDlgItem(kColourList))) {
        colours->SetCurSel(colour >= 1 && colour <= 13 ? colour - 1 : -1);
    }
    UpdateSliderLabels();
    auto pixels = [](int size) {
        return size >= 1 && size < kMinMaskPixels ? kMinMaskPixels : size;
    };
    const int w = pixels(Share(m_picture.Width(), width));
    const int h = pixels(Share(m_picture.Height(), height));
    const COLORREF c = colour >= 1 && colour <= 3 ? m_colours[colour - 1] : RGB(0, 0, 0);
    m_mask.SetMaskColorAndSize(c, w, h);
    return 1;
}

int CDlgCfgCameraImageMJBlind::SliderPos(int slider) const {
    const auto* s = static_cast<const CSliderCtrl*>(GetDlgItem(slider));
    return s ? s->GetPos() : 0;
}

void CDlgCfgCameraImageMJBlind::OnHScroll(UINT code, UINT position, CScrollBar* scroll) {
    const int id = scroll ? scroll->GetDlgCtrlID() : 0;
    if (id == kWidthSlider || id == kHeightSlider) {
        uint8_t* entry = Entry(m_edit);
        StoreI32(entry, id == kWidthSlider ? kWidthOffset : kHeightOffset, SliderPos(id));
        auto pixels = [](int size) { return size <= 0 ? kMinMaskPixels : size; };
        m_mask.ResizeAboutCentre(pixels(Share(m_picture.Width(), LoadI32(entry, kWidthOffset))),
                                 pixels(Share(m_picture.Height(), LoadI32(entry, kHeightOffset))));
    }
    CDlgCfgBase::OnHScroll(code, position, scroll);
}

void CDlgCfgCameraImageMJBlind::OnColorChange() {
    auto* colours = static_cast<CComboBox*>(GetDlgItem(kColourList));
    const int sel = colours ? colours->GetCurSel() : -1;
    if (sel < 0 || sel > 2) {
        return;
    }
    m_mask.SetMaskColor(m_colours[sel]);
    StoreI32(Entry(m_edit), kColourOffset, sel + 1);
}

void CDlgCfgCameraImageMJBlind::OnIndexChange() {
    auto* indexes = static_cast<CComboBox*>(GetDlgItem(kIndexList));
    const int sel = indexes ? indexes->GetCurSel() : -1;
    if (sel < 0 || sel >= kEntries) {
        return;
    }
    std::memcpy(Entry(m_edit), Entry(m_device), kEntrySize);
    m_index = sel;
    BindFields();
    ShowConfig();
}

int CDlgCfgCameraImageMJBlind::ReadControls() {
    uint8_t* entry = Entry(m_edit);
    StoreI32(entry, kWidthOffset, SliderPos(kWidthSlider));
    StoreI32(entry, kHeightOffset, SliderPos(kHeightSlider));
    return CDlgCfgBase::ReadControls();
}

void CDlgCfgCameraImageMJBlind::OnSave() {
    ReadControls();
    uint8_t* entry = Entry(m_edit);
    entry[kNumberOffset] = static_cast<uint8_t>(m_index + 1);
    const int result = SetConfig(entry, kCommand, kEntrySize, m_currentChannel);
    if (result == 1) {
        // The device copy follows only what the device took.
        std::memcpy(Entry(m_device), entry, kEntrySize);
        MessageBox(LangText("SaveSucess"), LangText("strTishi"), MB_OK | MB_ICONINFORMATION);
    } else {
        MessageBox(LangText("SaveFail"), LangText("Error"), MB_OK | MB_ICONERROR);
    }
}

void CDlgCfgCameraImageMJBlind::OnRefresh() {
    Refresh();
}

void CDlgCfgCameraImageMJBlind::OnChannelChange() {
    auto* channels = static_cast<CComboBox*>(GetDlgItem(kChannelList));
    const int sel = channels ? channels->GetCurSel() : -1;
    if (sel == m_currentChannel) {
        return;
    }
    for (CPTZButton& b : m_ptz) {
        b.SetChannel(sel);
    }
    m_currentChannel = sel;
    StopPlay();
    CWnd* picture = GetDlgItem(kPicture);
    int play = 0;
    if (m_control && picture &&
        m_control->StartPreview(picture->GetSafeHwnd(), m_login, sel, &play) == 1) {
        m_play = play;
        m_playing = true;
        return;
    }
    ORLEX_LOG_WARNING("privacy mask page: no live video of channel " << sel);
    MessageBox(LangText("OpenVideoError"), LangText("Error"), MB_OK | MB_ICONERROR);
}

void CDlgCfgCameraImageMJBlind::StopPlay() {
    if (m_playing && m_control) {
        m_control->StopPreview(m_play);
    }
    m_playing = false;
}

void CDlgCfgCameraImageMJBlind::ReadPictureRect() {
    if (CWnd* picture = GetDlgItem(kPicture)) {
        picture->GetWindowRect(&m_picture);
    }
}

void CDlgCfgCameraImageMJBlind::OnMove(int x, int y) {
    if (m_mask.GetSafeHwnd()) {
        ReadPictureRect();
        CRect r;
        m_mask.GetWindowRect(&r);
        const CPoint centre = m_picture.CenterPoint();
        m_mask.MoveWindow(centre.x - r.Width() / 2, centre.y - r.Height() / 2, r.Width(),
                          r.Height());
    }
    CDlgCfgBase::OnMove(x, y);
}

void CDlgCfgCameraImageMJBlind::OnDestroy() {
    StopPlay();
    if (m_mask.GetSafeHwnd()) {
        m_mask.DestroyWindow();
    }
    CDlgCfgBase::OnDestroy();
}

namespace {

using namespace pages;

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgCameraImageMJBlind>(CDlgCfgCameraImageMJBlind::kPageId,
                                                                "CDlgCfgCameraImageMJBlind",
                                                                CDlgCfgCameraImageMJBlind::IDD));

}  // namespace
