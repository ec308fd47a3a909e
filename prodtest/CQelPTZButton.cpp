#include "prodtest/CQelPTZButton.h"

#include <cstdio>

#include "bedrock/Logging.h"
#include "camclient/QELSdkApi.h"
#include "prodtest/PageMode.h"

int g_PtzButtonCount = 0;

namespace {
constexpr int kPtzChannel = 1;

// Index -> PTZ command: up, down, left, right, zoom in/out, focus near/far,
// iris open/close, up-left, up-right, down-left, down-right.
const int kCommandOfIndex[] = {1, 2, 3, 4, 257, 258, 259, 260, 261, 262, 5, 6, 7, 8};
constexpr int kButtonCount = static_cast<int>(sizeof kCommandOfIndex / sizeof kCommandOfIndex[0]);
// Index -> control: up, down, left, right, zoom in/out (缩/伸), focus near/far,
// iris open/close, up-left, up-right, down-left, down-right.
const int kControlOfIndex[] = {1021, 1020, 1019, 1022, 1024, 1027, 1025,
                               1028, 1026, 1029, 1033, 1034, 1035, 1036};
static_assert(sizeof kControlOfIndex / sizeof kControlOfIndex[0] == kButtonCount,
              "a control for every button");
}  // namespace

BEGIN_MESSAGE_MAP(CQelPTZButton, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CQelPTZButton::CQelPTZButton() : m_index(g_PtzButtonCount++) {}

CQelPTZButton::~CQelPTZButton() {
    --g_PtzButtonCount;
}

int CQelPTZButton::CommandOfIndex(int index) {
    return index >= 0 && index < kButtonCount ? kCommandOfIndex[index] : 0;
}

int CQelPTZButton::ControlOfIndex(int index) {
    return index >= 0 && index < kButtonCount ? kControlOfIndex[index] : 0;
}

IPtzButtonPage* CQelPTZButton::Page() const {
    if (g_PageMode != CONFIGURATION && g_PageMode != DEBUGER && g_PageMode != DEVICEMONITOR) {
        return nullptr;
    }
    return dynamic_cast<IPtzButtonPage*>(GetParent());
}

void CQelPTZButton::SendPtzCommand(int handle, int channel, int command, int stop, int speed) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "lRealHandle:%d, lChannel=%d, dwPTZCommand=%d, dwStop:%d, Speed=%d", handle,
                  channel, command, stop, speed);
    ORLEX_LOG_DEBUG(text);
    m_last = PtzCommand{handle, channel, command, stop, speed, 0};
    m_last.result = QELSDK_PTZControl(handle, channel, command, 0, speed, stop);
    ++m_sent;
}

void CQelPTZButton::OnLButtonDown(UINT, CPoint) {
    IPtzButtonPage* page = Page();
    int handle = page ? page->GetLoginHandle() : 0;
    if (handle == 0) {
        return;  // no default processing: the button neither presses nor captures
    }
    int speed = page->GetPtzSpeed();
    if (int command = CommandOfIndex(m_index)) {
        SendPtzCommand(handle, kPtzChannel, command, 0, speed);
    }
    Default();
}

void CQelPTZButton::OnLButtonUp(UINT, CPoint) {
    IPtzButtonPage* page = Page();
    int handle = page ? page->GetLoginHandle() : 0;
    if (handle == 0) {
        return;
    }
    int speed = page->GetPtzSpeed();
    if (int command = CommandOfIndex(m_index)) {
        SendPtzCommand(handle, kPtzChannel, command, 1, speed);
    }
    Default();
    if (CWnd* parent = GetParent()) {
        parent->PostMessage(WM_RESUME_SCAN, 0, 0);
    }
}
