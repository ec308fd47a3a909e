// CCtl: PTZ commands with the pacing of direction commands, the short nudge
// of the main panel's buttons and the picture values in percent. UI thread.

#include <chrono>
#include <thread>

#include "browserctl/core/CCtl.h"

namespace {

constexpr int64_t kDirectionPacingMs = 200;
constexpr auto kNudgePause = std::chrono::milliseconds(50);

bool IsDirectionCommand(int command) {
    return command >= 1 && command <= 4;
}

struct NudgeCommands {
    int start;
    int stop;
};

NudgeCommands NudgeFor(int direction) {
    switch (direction) {
        case 0:
        case 2:
            return {10, 41};
        case 1:
            return {1, 30};
        case 3:
            return {4, 33};
        case 4:
        case 6:
            return {9, 40};
        case 5:
            return {2, 31};
        case 7:
            return {3, 32};
        default:
            return {0, 0};
    }
}

// A percentage from a device value of the given full scale (truncated; 49 reads as 50).
int Percent(int value, double scale) {
    const int p = static_cast<int>(static_cast<double>(value) * 100.0 / scale);
    return p == 49 ? 50 : p;
}

int FromPercent(int percent, int scale) {
    return static_cast<int>(static_cast<int64_t>(percent) * scale / 100);
}

}  // namespace

void CCtl::SetSteadyClock(std::function<int64_t()> clock) {
    m_steadyClock = std::move(clock);
}

int CCtl::PTZControl(int login, int channel, int command, int speed) {
    if (IsDirectionCommand(command)) {
        const int64_t now = m_steadyClock ? m_steadyClock()
                                          : std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now().time_since_epoch())
                                                .count();
        if (login == m_ptzLogin && channel == m_ptzChannel &&
            now - m_ptzTime < kDirectionPacingMs) {
            return -1;
        }
        m_ptzLogin = login;
        m_ptzChannel = channel;
        m_ptzTime = now;
    }
    if (m_sdk == nullptr || login == 0) {
        return -1;
    }
    const int r = m_sdk->PTZControl(login, channel, command, speed);
    if (r == -1) {
        KeepSdkError();
    }
    return r;
}

int CCtl::PTZNudge(int pane, int direction, int speed) {
    if (pane < 0 || pane >= kPaneCount || m_panes[pane].playHandle == 0 ||
        m_panes[pane].channel < 0 || m_sdk == nullptr) {
        return -2;
    }
    const tagPaneState& p = m_panes[pane];
    const NudgeCommands commands = NudgeFor(direction);
    m_sdk->PTZControl(p.login, p.channel, commands.start, speed);
    std::this_thread::sleep_for(kNudgePause);
    m_sdk->PTZControl(p.login, p.channel, commands.stop, speed);
    return 0;
}

namespace {

enum class PictureSource { None, Stream, LocalFile };

PictureSource SourceOf(const tagPaneState& p, int login, int channel, int* handle) {
    if ((p.playHandle != 0 || p.remotePlayHandle != 0) && p.login == login &&
        p.channel == channel) {
        *handle = p.playHandle != 0 ? p.playHandle : p.remotePlayHandle;
        return PictureSource::Stream;
    }
    if (p.localPlayback) {
        *handle = p.colourPort;
        return PictureSource::LocalFile;
    }
    return PictureSource::None;
}

}  // namespace

int CCtl::GetPictureValues(int login, int channel, int* k1, int* k2, int* k3, int* k4) {
    if (m_sdk == nullptr || login == 0 || m_selectedPane < 0 || m_selectedPane >= kPaneCount ||
        k1 == nullptr || k2 == nullptr || k3 == nullptr || k4 == nullptr) {
        return -1;
    }
    int handle = 0;
    const PictureSource source = SourceOf(m_panes[m_selectedPane], login, channel, &handle);
    if (source == PictureSource::None) {
        return -1;
    }
    int v[4] = {};
    const bool stream = source == PictureSource::Stream;
    const int r = stream ? m_sdk->GetVideoEffect(handle, &v[0], &v[1], &v[2], &v[3])
                         : m_sdk->GetPlayerColor(handle, &v[0], &v[1], &v[2], &v[3]);
    const double scale = stream ? 255.0 : 128.0;
    *k1 = Percent(v[0], scale);
    *k2 = Percent(v[1], scale);
    *k3 = Percent(v[2], scale);
    *k4 = Percent(v[3], scale);
    return r;
}

int CCtl::SetPictureValues(int login, int channel, int k1, int k2, int k3, int k4) {
    if (m_sdk == nullptr || login == 0 || m_selectedPane < 0 || m_selectedPane >= kPaneCount) {
        return -1;
    }
    int handle = 0;
    const PictureSource source = SourceOf(m_panes[m_selectedPane], login, channel, &handle);
    if (source == PictureSource::None) {
        return -1;
    }
    if (source == PictureSource::Stream) {
        return m_sdk->SetVideoEffect(handle, FromPercent(k1, 255), FromPercent(k2, 255),
                                     FromPercent(k3, 255), FromPercent(k4, 255));
    }
    return m_sdk->SetPlayerColor(handle, FromPercent(k1, 128), FromPercent(k2, 128),
                                 FromPercent(k3, 128), FromPercent(k4, 128));
}
