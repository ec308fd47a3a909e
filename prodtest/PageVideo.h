#pragma once

// The live video of the device pages (configuration, preview and
// engineering pages): the main stream of channel 0 drawn into the page's
// video area (static 1000, a video surface), and its full-screen mode. UI
// thread.

#include "platform/mfc/Mfc.h"
#include "platform/mfc/WindowPlacement.h"

namespace QCHELPER {

// QELSDK_VideoRealPlay of login into page's control 1000; the play handle,
// 0 when not logged in or the start failed.
int StartPageVideo(int login, CWnd& page);
// Stops a held play handle (then 0), turns the area black and repaints it.
void StopPageVideo(int& playHandle, CWnd& page);

// The video area over the whole screen: Enter saves the placements of the
// area and the page, places the page so that its client area covers the
// screen (its frame lies outside) and the area at (0, 0) with the screen's
// size; Leave puts both back. Hiding the other controls is the page's.
class CPageFullScreen {
public:
    void Enter(CWnd& page, CWnd& video);
    void Leave(CWnd& page, CWnd& video);

private:
    WINDOWPLACEMENT m_page{};
    WINDOWPLACEMENT m_video{};
};

}  // namespace QCHELPER
