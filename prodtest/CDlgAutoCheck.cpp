#include "prodtest/CDlgAutoCheck.h"

#include <string>

#include "bedrock/Logging.h"
#include "platform/win32/WinBase.h"
#include "prodtest/CDlgConfiguration.h"
#include "prodtest/CheckState.h"
#include "prodtest/CheckStateBrushes.h"
#include "prodtest/Resource.h"

namespace {

struct Column {
    const char* heading;
    int width;
    int format;
};
const Column kColumnTable[CDlgAutoCheck::kColumns] = {
    {"序号", 50, LVCFMT_LEFT},    {"IP地址", 110, LVCFMT_CENTER}, {"登录", 100, LVCFMT_CENTER},
    {"视频", 100, LVCFMT_CENTER}, {"音频", 100, LVCFMT_CENTER},   {"云台", 100, LVCFMT_CENTER},
    {"存储", 100, LVCFMT_CENTER}, {"网络", 100, LVCFMT_CENTER},
};
constexpr int kFirstCheckColumn = 2;
constexpr int kLastColumn = 7;
constexpr COLORREF kFixedColumnColour = RGB(210, 210, 210);
// The result texts a new start empties.
const int kResultColumns[] = {3, 4, 6, 7};

// The legend statics and the state of their colour.
struct Legend {
    int id;
    int state;
};
const Legend kLegends[] = {
    {IDC_ACHK_LEGEND_CHECKING, CHECKING},
    {IDC_ACHK_LEGEND_PASS, PASS},
    {IDC_ACHK_LEGEND_FAIL, FAIL},
    {IDC_ACHK_LEGEND_UNCONFIRMED, UNCONFIRMED},
};

constexpr DWORD kDemoAnswerMs = 2000;
constexpr DWORD kDemoStepMs = 1000;

bool IsFinal(int state) {
    return state == PASS || state == FAIL || state == UNCONFIRMED;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgAutoCheck, CDialogEx)
ON_BN_CLICKED(IDC_ACHK_START, &CDlgAutoCheck::OnStart)
ON_BN_CLICKED(IDC_ACHK_DEMO, &CDlgAutoCheck::OnDemo)
ON_NOTIFY(NM_CUSTOMDRAW, IDC_ACHK_LIST, &CDlgAutoCheck::OnCustomDrawList)
ON_MESSAGE(WM_CHECK_PROGRESS, &CDlgAutoCheck::OnProgressReports)
ON_WM_CTLCOLOR()
ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgAutoCheck::CDlgAutoCheck(CWnd* page)
    : CDialogEx(IDD_AUTO_CHECK, page), m_pause([](DWORD ms) { ::Sleep(ms); }) {}

void CDlgAutoCheck::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ACHK_LIST, m_list);
}

BOOL CDlgAutoCheck::OnInitDialog() {
    CDialogEx::OnInitDialog();
    m_inbox = std::make_shared<QCHELPER::CCheckProgressInbox>(m_hWnd);
    InitListColumns();
    FillRows();
    ResetStates();
    CreateStateBrushes();
    return TRUE;
}

BOOL CDlgAutoCheck::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

BOOL CDlgAutoCheck::DestroyWindow() {
    for (CBrush& brush : m_brushes) {
        brush.DeleteObject();
    }
    m_states.clear();
    return CDialogEx::DestroyWindow();
}

CDlgConfiguration* CDlgAutoCheck::Page() const {
    return dynamic_cast<CDlgConfiguration*>(GetParent());
}

void CDlgAutoCheck::InitListColumns() {
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    for (int c = 0; c < kColumns; ++c) {
        m_list.InsertColumn(c, kColumnTable[c].heading, kColumnTable[c].format,
                            kColumnTable[c].width);
    }
}

void CDlgAutoCheck::FillRows() {
    CDlgConfiguration* page = Page();
    if (!page) {
        return;
    }
    CTreeCtrl& tree = page->DeviceTree();
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    auto add = [&](HTREEITEM item) {
        int row = m_list.GetItemCount();
        m_list.InsertItem(row, std::to_string(row).c_str());
        m_list.SetItemText(row, 1, tree.GetItemText(item));
    };
    if (page->SingleCheck()) {
        if (HTREEITEM selected = tree.GetSelectedItem()) {
            add(selected);
        }
    } else {
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
            add(item);
        }
    }
    m_list.SetRedraw(TRUE);
}

void CDlgAutoCheck::ResetStates() {
    m_states.clear();
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        std::array<int, kColumns> states;
        states.fill(INIT);
        states[0] = IGNORE;
        states[1] = IGNORE;
        m_states.push_back(states);
    }
}

void CDlgAutoCheck::CreateStateBrushes() {
    for (int i = 0; i < 4; ++i) {
        m_brushes[i].DeleteObject();
        m_brushes[i].CreateSolidBrush(QCHELPER::CheckStateColour(CHECKING + i));
    }
}

void CDlgAutoCheck::ClearResultTexts() {
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        for (int column : kResultColumns) {
            m_list.SetItemText(row, column, "");
        }
    }
}

int CDlgAutoCheck::CellState(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= kColumns) {
        return IGNORE;
    }
    return m_states[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void CDlgAutoCheck::OnStart() {
    ResetStates();
    ClearResultTexts();
    CDlgConfiguration* page = Page();
    if (page && !page->IsPageCheckRunning()) {
        page->StartBatchCheck(QCHELPER::CCheckProgressInbox::CallbackOf(m_inbox));
    }
}

LRESULT CDlgAutoCheck::OnProgressReports(WPARAM, LPARAM) {
    for (const QCHELPER::CheckProgressReport& r : m_inbox->Take()) {
        OnCheckProgress(r.row, r.column, r.state, r.hasText ? r.text.c_str() : nullptr);
    }
    return 0;
}

void CDlgAutoCheck::OnCheckProgress(int row, int column, int state, const char* text) {
    if (row < 0 || row >= RowCount() || column < 0 || column > kLastColumn) {
        return;
    }
    auto& states = m_states[static_cast<std::size_t>(row)];
    states[static_cast<std::size_t>(column)] = state;
    m_list.SetItemText(row, column, text ? text : "");
    if (column == kFirstCheckColumn && state == FAIL) {
        // No login: every item of the device failed (their texts stay).
        for (int c = kFirstCheckColumn; c <= kLastColumn; ++c) {
            states[static_cast<std::size_t>(c)] = FAIL;
        }
    }
    m_list.Invalidate();
    m_list.UpdateWindow();
}

void CDlgAutoCheck::OnCustomDrawList(NMHDR* hdr, LRESULT* result) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
    *result = CDRF_DODEFAULT;
    switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            *result = CDRF_NOTIFYITEMDRAW;
            break;
        case CDDS_ITEMPREPAINT:
            *result = CDRF_NOTIFYSUBITEMDRAW;
            break;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
            int column = draw->iSubItem;
            if (column < kFirstCheckColumn) {
                draw->clrTextBk = kFixedColumnColour;
            } else if (!m_states.empty()) {
                auto row = static_cast<std::size_t>(draw->nmcd.dwItemSpec);
                const auto& states = row < m_states.size() ? m_states[row] : m_states[0];
                draw->clrTextBk =
                    QCHELPER::CheckStateColour(states[static_cast<std::size_t>(column % kColumns)]);
            }
            break;
        }
        default:
            break;
    }
}

HBRUSH CDlgAutoCheck::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    HBRUSH brush = CDialogEx::OnCtlColor(dc, wnd, ctlColor);
    if (!wnd || ctlColor != CTLCOLOR_STATIC) {
        return brush;
    }
    int id = wnd->GetDlgCtrlID();
    for (const Legend& legend : kLegends) {
        if (legend.id == id) {
            dc->SetBkMode(TRANSPARENT);
            return m_brushes[legend.state - CHECKING];
        }
    }
    return brush;
}

void CDlgAutoCheck::OnClose() {
    CDlgConfiguration* page = Page();
    if (page && page->IsPageCheckRunning()) {
        MessageBox("正在自动检测中,请等待检测完毕再关闭窗口!", "警告", MB_OK | MB_ICONWARNING);
        return;
    }
    Default();
}

void CDlgAutoCheck::OnDemo() {
    // An empty list has nothing to show.
    while (!m_states.empty() && !IsFinal(m_states.back()[kLastColumn])) {
        bool changed = false;
        for (std::size_t row = 0; row < m_states.size() && !changed; ++row) {
            for (int c = kFirstCheckColumn; c <= kLastColumn && !changed; ++c) {
                int& state = m_states[row][static_cast<std::size_t>(c)];
                if (state == INIT) {
                    state = CHECKING;
                } else if (state == CHECKING) {
                    int answer =
                        ::MessageBoxTimeoutW(nullptr, "倒计时", "提示", MB_YESNO, 0, kDemoAnswerMs);
                    state = answer == IDYES ? PASS : answer == IDNO ? FAIL : UNCONFIRMED;
                } else {
                    continue;
                }
                changed = true;
                ORLEX_LOG_DEBUG("i:" << c << "    ");
            }
        }
        if (!changed) {
            break;
        }
        m_pause(kDemoStepMs);
        m_list.Invalidate();
        m_list.UpdateWindow();
    }
    if (!m_states.empty()) {
        ::MessageBoxTimeoutW(m_hWnd, "演示完毕!", "通知", MB_OK, 0, kDemoAnswerMs);
    }
}
