#include "browserctl/pages/media/CDlgCfgWaterMark.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/media/SnapshotCapture.h"

namespace {

constexpr size_t kCount = 2;   // u16: rectangles in use
constexpr size_t kRects = 4;   // the eight rectangle records
constexpr size_t kLeft = 8;    // i32 left, top, right, bottom in a rectangle record
constexpr size_t kEnable = 28;

size_t RectAt(int channel, int k) {
    return static_cast<size_t>(channel) * CDlgCfgWaterMark::kEntryBytes + kRects +
           static_cast<size_t>(k) * CDlgCfgWaterMark::kRectBytes;
}

int32_t Edge(const std::vector<uint8_t>& record, int channel, int k, int edge) {
    return static_cast<int32_t>(
        ORLEX::Bytes::loadLE32(record.data() + RectAt(channel, k) + kLeft + 4 * edge));
}

void SetEdge(std::vector<uint8_t>& record, int channel, int k, int edge, int32_t v) {
    ORLEX::Bytes::storeLE32(record.data() + RectAt(channel, k) + kLeft + 4 * edge,
                            static_cast<uint32_t>(v));
}

int CountOf(const std::vector<uint8_t>& record, int channel) {
    return ORLEX::Bytes::loadLE16(record.data() +
                                  static_cast<size_t>(channel) * CDlgCfgWaterMark::kEntryBytes +
                                  kCount);
}

int Truncated(double v) {
    return static_cast<int>(std::trunc(v));
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCfgWaterMark, CDlgCfgBase)
ON_BN_CLICKED(CDlgCfgWaterMark::kCapture, &CDlgCfgWaterMark::OnCapturePicture)
ON_BN_CLICKED(CDlgCfgWaterMark::kDelete, &CDlgCfgWaterMark::OnDeleteRect)
ON_BN_CLICKED(CDlgCfgWaterMark::kClear, &CDlgCfgWaterMark::OnClearRects)
ON_CBN_SELCHANGE(CDlgCfgWaterMark::kChannelList, &CDlgCfgWaterMark::OnChannelChange)
ON_BN_CLICKED(CDlgCfgWaterMark::kSave, &CDlgCfgWaterMark::OnSave)
ON_BN_CLICKED(CDlgCfgWaterMark::kCancel, &CDlgCfgWaterMark::OnCancelButton)
END_MESSAGE_MAP()

CDlgCfgWaterMark::CDlgCfgWaterMark() = default;

CDlgCfgWaterMark::~CDlgCfgWaterMark() = default;

bool CDlgCfgWaterMark::Supported(int channel) const {
    const uint32_t mask = ORLEX::Bytes::loadLE32(m_ability.data());
    return channel >= 0 && channel < m_channels && ((mask >> channel) & 1u) != 0;
}

int CDlgCfgWaterMark::MaximumOf(int channel) const {
    if (channel < 0 || channel >= kMaxChannels) {
        return 0;
    }
    return std::min<int>(m_ability[16 + static_cast<size_t>(channel)], kMaxRects);
}

double CDlgCfgWaterMark::Scale() const {
    CRect client;
    if (m_editor.GetSafeHwnd()) {
        m_editor.GetClientRect(&client);
    }
    return static_cast<double>(client.Width()) / kLimitX;
}

void CDlgCfgWaterMark::InitPage() {
    m_channels = std::min<int>(m_owner ? m_owner->GetChannelCount() : 0, kMaxChannels);
    const size_t size = static_cast<size_t>(m_channels) * kEntryBytes;
    m_device.assign(size, 0);
    m_edit.assign(size, 0);
    m_command = kCommand;
    m_channel = -1;
    m_recordSize = static_cast<int>(size);
    m_deviceCopy = size ? m_device.data() : nullptr;
    m_editCopy = size ? m_edit.data() : nullptr;
    m_channelInEditor = -1;
    m_read = false;

    if (!m_editor.GetSafeHwnd()) {
        m_editor.Create("Static", "", WS_CHILD | WS_VISIBLE | SS_NOTIFY, kEditorRect, this,
                        kEditorId);
    }
    m_editor.SetDefaultRectSize(35, 34);

    m_ability.fill(0);
    int returned = 0;
    if (!m_control || m_control->QueryDevAbility(m_login, kAbility, m_ability.data(),
                                                 kAbilityBytes, &returned) != 1) {
        m_ability.fill(0);  // no channel offers it
    }
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(kChannelList))) {
        list->ResetContent();
        const CString name = LangText("strTongdao");
        for (int i = 0; i < m_channels; ++i) {
            if (!Supported(i)) {
                continue;
            }
            CString text;
            text.Format("%s%02d", name.str().c_str(), i + 1);
            const int at = list->AddString(text);
            list->SetItemData(at, static_cast<DWORD_PTR>(i));
        }
        list->SetCurSel(0);
    }
    OnCapturePicture();
}

int CDlgCfgWaterMark::LoadConfig() {
    const int r = CDlgCfgBase::LoadConfig();
    m_read = m_read || r == 1;
    EnableControl(kSave, m_read ? TRUE : FALSE);
    return r;
}

int CDlgCfgWaterMark::BindFields() {
    const double x = Scale();
    CRect client;
    if (m_editor.GetSafeHwnd()) {
        m_editor.GetClientRect(&client);
    }
    for (int ch = 0; ch < m_channels; ++ch) {
        if (!Supported(ch)) {
            continue;
        }
        const int n = std::min(CountOf(m_edit, ch), kMaxRects);
        for (int k = 0; k < n; ++k) {
            SetEdge(m_edit, ch, k, 0, std::max(0, Truncated(Edge(m_edit, ch, k, 0) * x)));
            SetEdge(m_edit, ch, k, 1, std::max(0, Truncated(Edge(m_edit, ch, k, 1) * x)));
            SetEdge(m_edit, ch, k, 2,
                    std::min(client.Width(), Truncated(Edge(m_edit, ch, k, 2) * x)));
            SetEdge(m_edit, ch, k, 3,
                    std::min(client.Height(), Truncated(Edge(m_edit, ch, k, 3) * x)));
        }
    }
    m_channelInEditor = -1;
    OnChannelChange();
    return 1;
}

void CDlgCfgWaterMark::OnChannelChange() {
    if (m_channelInEditor >= 0 && m_channelInEditor < m_channels) {
        const int ch = m_channelInEditor;
        std::array<RECT, kMaxRects> rects{};
        // The editor has at most eight slots (the channel's maximum).
        const int n = std::min(m_editor.GetRects(rects.data()), kMaxRects);
        for (int k = 0; k < n; ++k) {
            SetEdge(m_edit, ch, k, 0, rects[static_cast<size_t>(k)].left);
            SetEdge(m_edit, ch, k, 1, rects[static_cast<size_t>(k)].top);
            SetEdge(m_edit, ch, k, 2, rects[static_cast<size_t>(k)].right);
            SetEdge(m_edit, ch, k, 3, rects[static_cast<size_t>(k)].bottom);
            ORLEX::Bytes::storeLE32(m_edit.data() + RectAt(ch, k) + kEnable, 1);
        }
        for (int k = n; k < kMaxRects; ++k) {
            std::memset(m_edit.data() + RectAt(ch, k), 0, kRectBytes);
        }
        ORLEX::Bytes::storeLE16(m_edit.data() + static_cast<size_t>(ch) * kEntryBytes + kCount,
                                static_cast<uint16_t>(n));
    }
    m_editor.DeleteAllRects();
    m_channelInEditor = -1;
    auto* list = static_cast<CComboBox*>(GetDlgItem(kChannelList));
    const int selected = list ? list->GetCurSel() : CB_ERR;
    if (selected == CB_ERR) {
        return;
    }
    const int ch = static_cast<int>(list->GetItemData(selected));
    if (ch < 0 || ch >= m_channels) {
        return;
    }
    m_channelInEditor = ch;
    const int maximum = MaximumOf(ch);
    const int n = std::min(CountOf(m_edit, ch), maximum);
    std::array<RECT, kMaxRects> rects{};
    for (int k = 0; k < n; ++k) {
        rects[static_cast<size_t>(k)] = {Edge(m_edit, ch, k, 0), Edge(m_edit, ch, k, 1),
                                         Edge(m_edit, ch, k, 2), Edge(m_edit, ch, k, 3)};
    }
    m_editor.SetRects(rects.data(), n, maximum, nullptr);
}

void CDlgCfgWaterMark::OnCapturePicture() {
    auto* list = static_cast<CComboBox*>(GetDlgItem(kChannelList));
    const int selected = list ? list->GetCurSel() : CB_ERR;
    CWnd* preview = GetDlgItem(kPreview);
    if (!m_control || selected == CB_ERR || !preview) {
        return;
    }
    const int ch = static_cast<int>(list->GetItemData(selected));
    media::CaptureSnapshotFile(*m_control, m_login, ch, preview->GetSafeHwnd(),
                               [this](const std::string& file) {
                                   m_editor.SetBackgroundImage(file.c_str());
                                   return m_editor.HasBackgroundPicture();
                               });
}

void CDlgCfgWaterMark::OnDeleteRect() {
    m_editor.DeleteRect(m_editor.SelectedIndex());
}

void CDlgCfgWaterMark::OnClearRects() {
    m_editor.DeleteAllRects();
}

void CDlgCfgWaterMark::OnSave() {
    OnChannelChange();
    // The pixels stay for a failed re-read: the unsaved rectangles are kept.
    const std::vector<uint8_t> pixels = m_edit;
    const double x = Scale();
    for (int ch = 0; ch < m_channels && x > 0; ++ch) {
        if (!Supported(ch)) {
            continue;
        }
        const int n = std::min(CountOf(m_edit, ch), kMaxRects);
        for (int k = 0; k < n; ++k) {
            for (int edge = 0; edge < 4; ++edge) {
                const int32_t device = Edge(m_device, ch, k, edge);
                const int32_t pixel = Edge(m_edit, ch, k, edge);
                // An untouched edge goes back as the device sent it (no drift).
                int32_t v = Truncated(device * x) == pixel ? device : Truncated(pixel / x);
                if (edge < 2) {
                    v = std::max(0, v);
                } else {
                    v = std::min(v, edge == 2 ? kLimitX : kLimitBottom);
                }
                SetEdge(m_edit, ch, k, edge, v);
            }
        }
    }
    Save();
    if (!Refresh()) {
        m_edit = pixels;
    }
}

void CDlgCfgWaterMark::OnCancelButton() {
    Refresh();
}

PAGES_REGISTER_PAGE(pages::GenericPageEntry<CDlgCfgWaterMark>(CDlgCfgWaterMark::kPageId,
                                                              "CDlgCfgWaterMark",
                                                              CDlgCfgWaterMark::IDD));
