// CCtl: the pane queries and operations of the engine core (selection,
// stopping a pane, the play handle shown for a channel, extended PTZ).

#include "browserctl/core/CCtl.h"

namespace {

bool PaneShowsNothing(const tagPaneState& p) {
    return p.channel < 0 && p.playHandle == 0 && p.remotePlayHandle == 0 && !p.localPlayback;
}

// The PTZ mode a successful extended command leaves; -1 keeps the mode.
int PtzModeAfter(int command, int value3) {
    switch (command) {
        case 107:
            return 2;
        case 111:
            return 3;
        case 115:
            return 4;
        case 108:
        case 112:
        case 116:
            return 0;
        case 200:
            return value3 == 'L' ? 1 : 0;
        default:
            return -1;
    }
}

}  // namespace

const tagPaneState* CCtl::GetPane(int pane) const {
    return pane >= 0 && pane < kPaneCount ? &m_panes[pane] : nullptr;
}

int CCtl::GetSelectedPane(int* pane) {
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    if (pane != nullptr) {
        *pane = m_selectedPane;
    }
    return 1;
}

int CCtl::GetSelectedPaneState(int* pane, int* state) {
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    if (pane != nullptr) {
        *pane = m_selectedPane;
    }
    if (state != nullptr) {
        const tagPaneState* p = GetPane(m_selectedPane);
        if (p == nullptr || PaneShowsNothing(*p)) {
            *state = -1;
        } else if (p->localPlayback) {
            *state = -2;
        } else {
            *state = p->channel;
        }
    }
    return 1;
}

int CCtl::FindPanePlayHandle(int login, int channel) const {
    for (const tagPaneState& p : m_panes) {
        if (p.login == login && p.channel == channel) {
            return p.playHandle;
        }
    }
    return -1;
}

int CCtl::PTZControlAdv(int login, int channel, int command, int value1, int value2, int value3,
                        int stop) {
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    // The pane that shows this channel of this device live (the same channel
    // number of another device is another camera).
    tagPaneState* ptzPane = nullptr;
    for (tagPaneState& p : m_panes) {
        if (p.playHandle != 0 && p.login == login && p.channel == channel) {
            ptzPane = &p;
            break;
        }
    }
    if (ptzPane == nullptr) {
        return -1;
    }
    const int r = m_sdk->PTZControlEx(login, channel, command, value1, value2, value3, stop);
    if (r == -1) {
        KeepSdkError();
        ptzPane->ptz.mode = 0;
        return -1;
    }
    const int mode = PtzModeAfter(command, value3);
    if (mode >= 0) {
        ptzPane->ptz.mode = mode;
    }
    return r;
}
