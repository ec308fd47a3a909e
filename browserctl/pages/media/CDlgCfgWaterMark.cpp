#include "browserctl/pages/media/CDlgCfgWaterMark.h"

#include <algorithm>

#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/media/SnapshotCapture.h"
#include "browserctl/pages/media/WaterMarkRegions.h"

namespace wm = media::watermark;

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

CSize CDlgCfgWaterMark::EditorSize() const {
    CRect client;
    if (m_editor.GetSafeHwnd()) {
        m_editor.GetClientRect(&client);
    }
    return client.Size();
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
    if (!m_control || m_control->QueryDevAbility(m_login, kAbility, m_ability.data(), kAbilityBytes,
                                                 &returned) != 1) {
        m_ability.fill(0);  // no channel offers it
    }
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(kChannelList))) {
        list->ResetContent();
        const CString name = LangText("strTongdao");
        for (int i = 0; i < m_channels; ++i) {
            if (!wm::Supported(m_ability.data(), i, m_channels)) {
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
    // The base clears the device copy before reading; a failed re-read keeps
    // the values the drift rule compares with.
    const std::vector<uint8_t> before = m_device;
    const int r = CDlgCfgBase::LoadConfig();
    if (r != 1) {
        std::copy(before.begin(), before.end(), m_device.begin());
    }
    m_read = m_read || r == 1;
    EnableControl(kSave, m_read ? TRUE : FALSE);
    return r;
}

int CDlgCfgWaterMark::BindFields() {
    const CSize editor = EditorSize();
    wm::ToPixels(m_edit, m_channels, m_ability.data(), editor.cx, editor.cy);
    m_channelInEditor = -1;
    OnChannelChange();
    return 1;
}

void CDlgCfgWaterMark::OnChannelChange() {
    if (m_channelInEditor >= 0 && m_channelInEditor < m_channels) {
        // The editor has at most eight slots (the channel's maximum).
        std::array<RECT, kMaxRects> rects{};
        const int n = std::min(m_editor.GetRects(rects.data()), kMaxRects);
        std::array<wm::Edges, kMaxRects> edges{};
        for (int k = 0; k < n; ++k) {
            const RECT& r = rects[static_cast<size_t>(k)];
            edges[static_cast<size_t>(k)] = {r.left, r.top, r.right, r.bottom};
        }
        wm::StoreRects(m_edit, m_channelInEditor, edges.data(), n);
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
    const int maximum = wm::Maximum(m_ability.data(), ch);
    const int n = std::min(wm::Count(m_edit, ch), maximum);
    std::array<RECT, kMaxRects> rects{};
    for (int k = 0; k < n; ++k) {
        const wm::Edges e = wm::RectOf(m_edit, ch, k);
        rects[static_cast<size_t>(k)] = {e.left, e.top, e.right, e.bottom};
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
    media::CaptureSnapshotInto(*m_control, m_login, ch, preview->GetSafeHwnd(), m_editor);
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
    wm::ToDevice(m_edit, m_device, m_channels, m_ability.data(), EditorSize().cx);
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
