#include "browserctl/panel/CSptWnd.h"

#include "browserctl/core/CCtl.h"
#include "browserctl/panel/IMainWndHost.h"
#include "browserctl/panel/PanelButtons.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/MessageMap.h"

const int CSptWnd::kButtonIds[kButtonCount] = {1260, 1262, 1263, 1264, 1265,
                                               1266, 1267, 1268, 1269, 1270};
const int CSptWnd::kSplitCodes[kButtonCount] = {4, 5, 106, 108, 9, 113, 16, 120, 25, 36};

namespace {
constexpr COLORREF kButtonBackground = RGB(33, 49, 61);
constexpr COLORREF kChooserBackground = RGB(63, 91, 115);
}  // namespace

BEGIN_MESSAGE_MAP(CSptWnd, CDialog)
ON_WM_ACTIVATE()
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSptWnd::CSptWnd() {
    m_brush.CreateSolidBrush(kChooserBackground);
}

CSptWnd::~CSptWnd() = default;

BOOL CSptWnd::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int k = 0; k < kButtonCount; ++k) {
        CButtonST& button = m_buttons[k];
        button.SubclassDlgItem(static_cast<UINT>(kButtonIds[k]), this);
        // Pictures 455..476 in pairs: (mouse over, otherwise).
        button.SetBitmaps(456 + 2 * k, CLR_NONE, 455 + 2 * k, CLR_NONE);
        SetFlatButton(button, kButtonBackground, RGB(0, 0, 0));
    }
    return TRUE;
}

BOOL CSptWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        for (int k = 0; k < kButtonCount; ++k) {
            if (kButtonIds[k] != id) {
                continue;
            }
            if (m_control != nullptr) {
                m_control->GetEngine().SetSplitMode(kSplitCodes[k]);
            }
            ShowWindow(SW_HIDE);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CSptWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CDialog::OnActivate(state, other, minimized);
    if (state == WA_INACTIVE) {
        ShowWindow(SW_HIDE);
    }
}

HBRUSH CSptWnd::OnCtlColor(CDC* /*dc*/, CWnd* /*wnd*/, UINT /*ctlColor*/) {
    return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}

BOOL CSptWnd::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillRect(&client, &m_brush);
    return TRUE;
}
