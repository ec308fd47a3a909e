#include "browserctl/pages/system/COverlayPage.h"

namespace {

constexpr COLORREF kBand = RGB(0x47, 0x67, 0x81);
constexpr COLORREF kPanel = RGB(0xF6, 0xF3, 0xED);
constexpr COLORREF kButtonGrey = RGB(0xCC, 0xCC, 0xCC);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);

}  // namespace

BEGIN_MESSAGE_MAP(COverlayPage, CFixedCfgPage)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

COverlayPage::COverlayPage(const pages::PageDescription* description)
    : CFixedCfgPage(description), m_band(kBand), m_panel(kPanel) {}

COverlayPage::~COverlayPage() = default;

void COverlayPage::ApplyOverlay(const std::vector<int>& kitIds,
                                const std::vector<int>& windowOnly) {
    const bool overlay = m_overlay == 1;
    if (overlay) {
        ModifyStyle(m_styleRemove, m_styleAdd);
    }
    for (int id : windowOnly) {
        if (CWnd* c = GetDlgItem(id)) {
            c->ShowWindow(overlay ? SW_HIDE : SW_SHOW);
        }
    }
    if (CWnd* close = GetDlgItem(kCloseId)) {
        close->ShowWindow(overlay ? SW_SHOW : SW_HIDE);
    }
    // The page's window is new on every showing; the kit buttons attach to it again.
    m_kitButtons.clear();
    for (int id : kitIds) {
        auto button = std::make_unique<CButtonST>();
        if (!button->SubclassDlgItem(id, this)) {
            continue;
        }
        button->SetFlat(FALSE);
        if (overlay) {
            for (BYTE state : {CButtonST::BTNST_COLOR_BK_IN, CButtonST::BTNST_COLOR_BK_OUT,
                               CButtonST::BTNST_COLOR_BK_FOCUS}) {
                button->SetColor(state, kButtonGrey);
            }
        } else {
            button->SetDefaultColors();
        }
        m_kitButtons.push_back(std::move(button));
    }
    if (overlay && m_close.SubclassDlgItem(kCloseId, this)) {
        m_close.SetFlat(TRUE);
        m_close.DrawBorder(FALSE);
        m_close.DrawTransparent(TRUE);
        m_close.SetColor(CButtonST::BTNST_COLOR_FG_OUT, kWhite);
        m_close.SetColor(CButtonST::BTNST_COLOR_FG_IN, kWhite);
    }
}

BOOL COverlayPage::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (nCode == BN_CLICKED && static_cast<int>(nID) == kCloseId && GetSafeHwnd()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The band colour under the whole client area: the dialog's background.
BOOL COverlayPage::OnEraseBkgnd(CDC* dc) {
    if (m_overlay != 1 || !dc) {
        return CFixedCfgPage::OnEraseBkgnd(dc);
    }
    CRect client;
    GetClientRect(&client);
    dc->FillRect(&client, &m_band);
    return TRUE;
}

void COverlayPage::OnPaint() {
    if (m_overlay != 1) {
        CFixedCfgPage::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    client.top += kBandHeight;
    if (client.bottom > client.top) {
        dc.FillRect(&client, &m_panel);
    }
}

void COverlayPage::OnLButtonDown(UINT flags, CPoint at) {
    if (m_overlay != 1) {
        CFixedCfgPage::OnLButtonDown(flags, at);
        return;
    }
    m_drag.Begin(*this);
}

void COverlayPage::OnMouseMove(UINT flags, CPoint at) {
    if (!m_drag.Follow(*this)) {
        CFixedCfgPage::OnMouseMove(flags, at);
    }
}

void COverlayPage::OnLButtonUp(UINT flags, CPoint at) {
    if (!m_drag.End()) {
        CFixedCfgPage::OnLButtonUp(flags, at);
    }
}

void COverlayPage::OnSetFocus(CWnd* previous) {
    if (m_overlay == 1 && m_firstFocus == 1 && m_close.GetSafeHwnd()) {
        m_close.DrawTransparent(TRUE);
        m_firstFocus = 0;
    }
    CFixedCfgPage::OnSetFocus(previous);
}
