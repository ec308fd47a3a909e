#include "prodtest/PageVideo.h"

#include "camclient/QELSdkApi.h"
#include "prodtest/Resource.h"

namespace QCHELPER {

int StartPageVideo(int login, CWnd& page) {
    if (login == 0) {
        return 0;
    }
    return QELSDK_VideoRealPlay(login, 0, 0, 0, ::GetDlgItem(page.m_hWnd, IDC_VIDEO), 0, 0);
}

void StopPageVideo(int& playHandle, CWnd& page) {
    if (playHandle == 0) {
        return;
    }
    QELSDK_VideoStopRealPlay(playHandle);
    playHandle = 0;
    if (CWnd* video = page.GetDlgItem(IDC_VIDEO)) {
        mfc::CVideoSurface::Clear(video->m_hWnd);
        video->Invalidate();
        video->UpdateWindow();
    }
}

void CPageFullScreen::Enter(CWnd& page, CWnd& video) {
    ::GetWindowPlacement(video.m_hWnd, &m_video);
    ::GetWindowPlacement(page.m_hWnd, &m_page);
    int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    CRect window;
    CRect client;
    page.GetWindowRect(&window);
    page.GetClientRect(&client);
    page.ClientToScreen(&client);
    WINDOWPLACEMENT full = m_page;
    full.showCmd = SW_SHOWNORMAL;
    full.rcNormalPosition = RECT{window.left - client.left, window.top - client.top,
                                 window.right + screenWidth - client.right,
                                 window.bottom + screenHeight - client.bottom};
    ::SetWindowPlacement(page.m_hWnd, &full);
    video.MoveWindow(0, 0, screenWidth, screenHeight);
}

void CPageFullScreen::Leave(CWnd& page, CWnd& video) {
    ::SetWindowPlacement(video.m_hWnd, &m_video);
    ::SetWindowPlacement(page.m_hWnd, &m_page);
}

}  // namespace QCHELPER
