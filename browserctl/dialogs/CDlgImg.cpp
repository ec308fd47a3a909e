#include "browserctl/dialogs/CDlgImg.h"

#include "platform/mfc/CStatic.h"

BEGIN_MESSAGE_MAP(CDlgImg, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgImg::CDlgImg() = default;

CDlgImg::~CDlgImg() = default;

BOOL CDlgImg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_path);
    m_picture.Destroy();
    if (!m_path.IsEmpty() && m_picture.Load(m_path) != 0) {
        m_picture.Destroy();  // an unreadable picture leaves the window empty
    }
    if (m_picture.IsNull()) {
        return TRUE;
    }
    const int width = m_picture.GetWidth();
    const int height = m_picture.GetHeight();
    CRect window;
    CRect client;
    GetWindowRect(&window);
    GetClientRect(&client);
    MoveWindow(window.left, window.top, window.Width() + width - client.Width(),
               window.Height() + height - client.Height());
    if (auto* picture = static_cast<CStatic*>(GetDlgItem(kPicture))) {
        picture->MoveWindow(0, 0, width, height);
        picture->SetBitmap(static_cast<HBITMAP>(m_picture));
    }
    return TRUE;
}

void CDlgImg::OnDestroy() {
    if (auto* picture = static_cast<CStatic*>(GetDlgItem(kPicture))) {
        picture->SetBitmap(nullptr);
    }
    m_picture.Destroy();
    CDialog::OnDestroy();
}
