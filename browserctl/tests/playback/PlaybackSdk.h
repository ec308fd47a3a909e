#pragma once

// The live adapter grown by what the PTZ, picture, playback, search and talk
// tests need answered: picture values, playback handles 701, 702 ..., a
// scripted play position and local file opens refused by path. Results stay
// scripted (SetResult); outputs are written only when the result is 1.

#include <mutex>
#include <set>
#include <string>

#include "../live/LiveSdk.h"

namespace kq410test {

class CPlaybackSdk : public CLiveSdk {
public:
    void SetVideoEffectValues(int k1, int k2, int k3, int k4);
    void SetPlayerColorValues(int k1, int k2, int k3, int k4);
    // The current time GetPlayPos reports.
    void SetCurrentPlayTime(const SDK_TIME& current);
    // LocalOpenFile fails (-1) for this path.
    void RefuseFile(const std::string& path);

    int GetVideoEffect(int play, int* k1, int* k2, int* k3, int* k4) override;
    int GetPlayerColor(int port, int* k1, int* k2, int* k3, int* k4) override;
    int PlayBackByTimeV2(int login, int channel, const SDK_TIME* from, const SDK_TIME* to,
                         HWND window, fDownLoadPosCallBack a, void* b, int* play, void* e) override;
    int GetPlayPos(int play, SDK_TIME* current, SDK_TIME* start, SDK_TIME* end) override;
    int LocalOpenFile(int port, const char* path, HWND window) override;
    int LocalGetPos(int port, float* position) override;
    int FindFile(int login, int channel, int fileType, const SDK_TIME* from, const SDK_TIME* to,
                 int count, int* find) override;
    int FindFileV2(int login, int channel, int fileType, const SDK_TIME* from, const SDK_TIME* to,
                   int count, int* find) override;
    int StartTalk(int login, int ignored, void* user, int* handle) override;

    // The ranges PlayBackByTimeV2 was asked for, in call order.
    struct Range {
        SDK_TIME from;
        SDK_TIME to;
    };
    std::vector<Range> Ranges() const;

private:
    mutable std::mutex m_playbackLock;
    int m_effect[4] = {};             // @GuardedBy m_playbackLock
    int m_colour[4] = {};             // @GuardedBy m_playbackLock
    SDK_TIME m_position{};            // @GuardedBy m_playbackLock
    std::set<std::string> m_refused;  // @GuardedBy m_playbackLock
    std::vector<Range> m_ranges;      // @GuardedBy m_playbackLock
    int m_nextPlay = 701;             // @GuardedBy m_playbackLock
    int m_nextFind = 301;             // @GuardedBy m_playbackLock
};

}  // namespace kq410test
