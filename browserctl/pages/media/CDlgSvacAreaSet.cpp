#include "browserctl/pages/media/CDlgSvacAreaSet.h"

#include <algorithm>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/media/SnapshotCapture.h"
#include "browserctl/pages/media/SvacAreaCells.h"
#include "browserctl/pages/system/SysPageControls.h"

namespace sv = media::svac;

namespace {

constexpr int kEditorX = 20;
constexpr int kEditorY = 10;
constexpr int kSpacing = 20;
// Pictures whose cells would make the editor larger than this are refused
// (the size comes from the device): no editor, no rectangles.
constexpr int kLargestEditor = 4096;

size_t EntryAt(int entry) {
    return static_cast<size_t>(entry) * CDlgSvacAreaSet::kEntryBytes;
}

void MoveItem(CWnd& dlg, int id, int x, int y) {
    if (CWnd* w = dlg.GetDlgItem(id)) {
        const CRect r = syspages::ChildRect(dlg, id);
        w->MoveWindow(x, y, r.Width(), r.Height());
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSvacAreaSet, CDialog)
ON_BN_CLICKED(CDlgSvacAreaSet::kCapture, &CDlgSvacAreaSet::CaptureBackground)
ON_BN_CLICKED(CDlgSvacAreaSet::kEnable, &CDlgSvacAreaSet::OnEnable)
ON_MESSAGE(WM_RECTSET_SELECT, &CDlgSvacAreaSet::OnRectSelected)
ON_MESSAGE(WM_RECTSET_ADDED, &CDlgSvacAreaSet::OnRectAdded)
END_MESSAGE_MAP()

CDlgSvacAreaSet::CDlgSvacAreaSet(CWnd* parent) : CDialog(IDD, parent) {}

CDlgSvacAreaSet::~CDlgSvacAreaSet() = default;

bool CDlgSvacAreaSet::EntryEnabled(int entry) const {
    return m_areas[EntryAt(entry)] != 0;
}

BOOL CDlgSvacAreaSet::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_control) {
        m_control->TranslateDialog(*this);
        SetWindowText(m_control->GetLangString("SVAC Area Set"));
    }
    m_cells = sv::CellsOf(m_pictureWidth, m_pictureHeight);
    if (m_cells.width > kLargestEditor || m_cells.height > kLargestEditor) {
        m_cells = sv::Cells{};
    }
    m_editor.Create("Static", "", WS_CHILD | WS_VISIBLE | SS_NOTIFY,
                    CRect(kEditorX, kEditorY, kEditorX + m_cells.width, kEditorY + m_cells.height),
                    this, kEditorId);
    m_editor.SnapToGrid();
    m_editor.m_newItemFlags = CRectSetCtrl::kMove | CRectSetCtrl::kResize;
    m_editor.m_allowOverlap = 0;
    m_editor.SetMinRectSize(30, 30);
    m_editor.m_validateCallback = &CDlgSvacAreaSet::OnSnapRect;
    m_editor.m_validateUserData = this;
    LayOut();

    std::array<RECT, kShown> rects{};
    const sv::Box none;
    for (int e = 0; e < kShown; ++e) {
        const uint8_t* entry = m_areas.data() + EntryAt(e);
        const sv::Box region{static_cast<int32_t>(ORLEX::Bytes::loadLE32(entry + 4)),
                             static_cast<int32_t>(ORLEX::Bytes::loadLE32(entry + 8)),
                             static_cast<int32_t>(ORLEX::Bytes::loadLE32(entry + 12)),
                             static_cast<int32_t>(ORLEX::Bytes::loadLE32(entry + 16))};
        sv::Box drawn = none;
        if (!sv::RegionToControl(region, m_pictureWidth, m_pictureHeight, drawn)) {
            drawn = none;
        }
        rects[static_cast<size_t>(e)] = {drawn.left, drawn.top, drawn.right, drawn.bottom};
    }
    m_editor.SetRects(rects.data(), kShown, kShown, nullptr);
    for (int e = 0; e < kShown; ++e) {
        m_editor.SetRectColor(e, EntryEnabled(e) ? kEnabledColour : kDisabledColour);
    }
    CaptureBackground();
    return TRUE;
}

// The control row 20 pixels below the editor, centred on the dialog, which
// ends 20 pixels right of the editor and below the row.
void CDlgSvacAreaSet::LayOut() {
    CRect editor;
    m_editor.GetWindowRect(&editor);
    ScreenToClient(&editor);
    const int width = editor.right + kSpacing;
    const int centre = width / 2;
    const int row = editor.bottom + kSpacing;
    const CRect capture = syspages::ChildRect(*this, kCapture);
    const CRect enable = syspages::ChildRect(*this, kEnable);
    const CRect ok = syspages::ChildRect(*this, IDOK);
    const int captureLeft = centre - 5 - capture.Width();
    MoveItem(*this, kCapture, captureLeft, row);
    MoveItem(*this, kEnable, captureLeft - 10 - enable.Width(), row + 2);
    MoveItem(*this, IDOK, centre + 5, row);
    MoveItem(*this, IDCANCEL, centre + 5 + ok.Width() + 10, row);
    const int height = row + std::max(capture.Height(), ok.Height()) + kSpacing;
    CRect window;
    CRect client;
    GetWindowRect(&window);
    GetClientRect(&client);
    SetWindowPos(nullptr, 0, 0, width + window.Width() - client.Width(),
                 height + window.Height() - client.Height(), SWP_NOMOVE | SWP_NOZORDER);
}

// The editor's own size would be cut by the snap (an odd row count loses
// its last row), which turns 15-pixel cells into 14-pixel ones: the cell
// space is the picture's.
int CDlgSvacAreaSet::OnSnapRect(int, int, RECT* rect, int, void* self) {
    const auto* dlg = static_cast<const CDlgSvacAreaSet*>(self);
    sv::Box out;
    if (!rect || !dlg ||
        !sv::ConvertRectByCells(dlg->m_cells.width, dlg->m_cells.height, dlg->m_cells.width,
                                dlg->m_cells.height, dlg->m_pictureWidth, dlg->m_pictureHeight,
                                sv::Box{rect->left, rect->top, rect->right, rect->bottom}, out)) {
        return 0;
    }
    *rect = {out.left, out.top, out.right, out.bottom};
    return 1;
}

void CDlgSvacAreaSet::ShowEnable(int slot) {
    if (slot >= 0 && slot < kEntries) {
        CheckDlgButton(kEnable, EntryEnabled(slot) ? BST_CHECKED : BST_UNCHECKED);
    }
}

LRESULT CDlgSvacAreaSet::OnRectSelected(WPARAM slot, LPARAM) {
    ShowEnable(static_cast<int>(slot));
    return 0;
}

LRESULT CDlgSvacAreaSet::OnRectAdded(WPARAM, LPARAM slot) {
    const int s = static_cast<int>(slot);
    if (s >= 0 && s < kEntries) {
        m_areas[EntryAt(s)] = 1;
        m_editor.SetRectColor(s, kEnabledColour);
        ShowEnable(s);
    }
    return 0;
}

void CDlgSvacAreaSet::OnEnable() {
    const int s = m_editor.SelectedIndex();
    if (s < 0 || s >= kEntries) {
        return;
    }
    const bool on = IsDlgButtonChecked(kEnable) == BST_CHECKED;
    m_areas[EntryAt(s)] = on ? 1 : 0;
    m_editor.SetRectColor(s, on ? kEnabledColour : kDisabledColour);
}

void CDlgSvacAreaSet::CaptureBackground() {
    CWnd* preview = GetDlgItem(kPreview);
    if (!m_control || !preview) {
        return;
    }
    media::CaptureSnapshotInto(*m_control, m_login, m_channel, preview->GetSafeHwnd(), m_editor);
}

// The columns and rows are the picture's cells, not the snapped editor's:
// with an odd row count the editor has one row fewer than the picture, and
// the conversion through the cells would divide by a zero height.
void CDlgSvacAreaSet::OnOK() {
    std::array<RECT, kEntries> rects{};
    const int n = m_editor.Capacity() <= kEntries ? m_editor.GetRects(rects.data()) : 0;
    for (int i = 0; i < n && i < kEntries; ++i) {
        const RECT& r = rects[static_cast<size_t>(i)];
        sv::Box region;
        if (!sv::ControlToRegion(sv::Box{r.left, r.top, r.right, r.bottom}, m_cells.width,
                                 m_cells.height, m_pictureWidth, m_pictureHeight, region)) {
            continue;
        }
        uint8_t* entry = m_areas.data() + EntryAt(i);
        ORLEX::Bytes::storeLE32(entry + 4, static_cast<uint32_t>(region.left));
        ORLEX::Bytes::storeLE32(entry + 8, static_cast<uint32_t>(region.top));
        ORLEX::Bytes::storeLE32(entry + 12, static_cast<uint32_t>(region.right));
        ORLEX::Bytes::storeLE32(entry + 16, static_cast<uint32_t>(region.bottom));
    }
    CDialog::OnOK();
}
