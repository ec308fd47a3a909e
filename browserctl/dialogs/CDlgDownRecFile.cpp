#include "browserctl/dialogs/CDlgDownRecFile.h"

#include "browserctl/control/CKQ410Ctrl.h"

namespace {

constexpr COLORREF kDialogColour = 0x816747;
constexpr COLORREF kTextBackground = 0xB4B4B4;
constexpr int kTitleHeight = 20;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgDownRecFile, CDialog)
ON_BN_CLICKED(CDlgDownRecFile::kClose, &CDlgDownRecFile::OnCloseButton)
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgDownRecFile::CDlgDownRecFile(CWnd* parent) : CDialog(IDD, parent) {}

CDlgDownRecFile::~CDlgDownRecFile() = default;

BOOL CDlgDownRecFile::OnInitDialog() {
    CDialog::OnInitDialog();
    m_dialogBrush.CreateSolidBrush(kDialogColour);
    m_textBrush.CreateSolidBrush(kTextBackground);
    m_closeButton.SubclassDlgItem(kClose, this);
    m_closeButton.SetColor(CButtonST::BTNST_COLOR_FG_IN, RGB(255, 255, 255));
    m_closeButton.SetColor(CButtonST::BTNST_COLOR_FG_OUT, RGB(255, 255, 255));
    m_closeButton.SetColor(CButtonST::BTNST_COLOR_BK_IN, kDialogColour);
    m_closeButton.SetColor(CButtonST::BTNST_COLOR_BK_OUT, kDialogColour);
    auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(kProgress));
    progress->SetRange(0, 100);
    progress->SetPos(0);
    SetTimer(kPollTimer, kPollMs, nullptr);
    return TRUE;
}

void CDlgDownRecFile::OnTimer(UINT_PTR id) {
    if (id != kPollTimer || m_download == 0 || m_control == nullptr) {
        return;
    }
    CCtl& engine = m_control->Engine();
    int total = 1024;
    int done = 0;
    if (engine.GetDownloadPos(m_download, &total, &done) == 1 && total != 0) {
        m_failing = false;
        auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(kProgress));
        progress->SetPos(static_cast<int>(static_cast<double>(done) / total * 100.0));
        if (done >= total) {
            progress->SetPos(100);
            m_download = 0;
            MessageBox(m_control->GetLangTextById(265) + m_control->GetLangTextById(288) + "!", "",
                       MB_OK);
            EndDialog(IDOK);
        }
        return;
    }
    // One box for a run of failures: the poll goes on every 100 ms.
    if (m_failing) {
        return;
    }
    m_failing = true;
    tagLangString error{};
    if (engine.GetLastErrorText(&error) == 1) {
        MessageBox(CString(error.text.c_str()), "Error", MB_OK);
    }
}

void CDlgDownRecFile::OnCloseButton() {
    EndDialog(IDCANCEL);
}

void CDlgDownRecFile::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect title = client;
    title.bottom = kTitleHeight;
    dc.FillRect(&title, &m_dialogBrush);
    client.top = kTitleHeight;
    dc.FillRect(&client, &m_textBrush);
}

HBRUSH CDlgDownRecFile::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    if (ctlColor == CTLCOLOR_STATIC || ctlColor == CTLCOLOR_EDIT) {
        dc->SetBkColor(kTextBackground);
        return m_textBrush;
    }
    if (ctlColor == CTLCOLOR_DLG) {
        return m_dialogBrush;
    }
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CDlgDownRecFile::OnLButtonDown(UINT, CPoint) {
    ::GetCursorPos(&m_grab);
    GetWindowRect(&m_startWindow);
    m_dragging = true;
    SetCapture();
}

void CDlgDownRecFile::OnMouseMove(UINT, CPoint) {
    if (!m_dragging) {
        return;
    }
    POINT now;
    ::GetCursorPos(&now);
    CRect moved = m_startWindow;
    moved.OffsetRect(now.x - m_grab.x, now.y - m_grab.y);
    SetWindowPos(nullptr, moved.left, moved.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CDlgDownRecFile::OnLButtonUp(UINT, CPoint) {
    if (m_dragging) {
        m_dragging = false;
        ::ReleaseCapture();
    }
}

void CDlgDownRecFile::OnDestroy() {
    KillTimer(kPollTimer);
    CDialog::OnDestroy();
}
