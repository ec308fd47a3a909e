#include "PlaybackSdk.h"

namespace kq410test {

namespace {

void CopyFour(const int (&from)[4], int* k1, int* k2, int* k3, int* k4) {
    *k1 = from[0];
    *k2 = from[1];
    *k3 = from[2];
    *k4 = from[3];
}

}  // namespace

void CPlaybackSdk::SetVideoEffectValues(int k1, int k2, int k3, int k4) {
    std::lock_guard<std::mutex> lock(m_playbackLock);
    m_effect[0] = k1;
    m_effect[1] = k2;
    m_effect[2] = k3;
    m_effect[3] = k4;
}

void CPlaybackSdk::SetPlayerColorValues(int k1, int k2, int k3, int k4) {
    std::lock_guard<std::mutex> lock(m_playbackLock);
    m_colour[0] = k1;
    m_colour[1] = k2;
    m_colour[2] = k3;
    m_colour[3] = k4;
}

void CPlaybackSdk::SetCurrentPlayTime(const SDK_TIME& current) {
    std::lock_guard<std::mutex> lock(m_playbackLock);
    m_position = current;
}

void CPlaybackSdk::RefuseFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_playbackLock);
    m_refused.insert(path);
}

std::vector<CPlaybackSdk::Range> CPlaybackSdk::Ranges() const {
    std::lock_guard<std::mutex> lock(m_playbackLock);
    return m_ranges;
}

int CPlaybackSdk::GetVideoEffect(int play, int* k1, int* k2, int* k3, int* k4) {
    const int r = CLiveSdk::GetVideoEffect(play, k1, k2, k3, k4);
    if (r == 1) {
        std::lock_guard<std::mutex> lock(m_playbackLock);
        CopyFour(m_effect, k1, k2, k3, k4);
    }
    return r;
}

int CPlaybackSdk::GetPlayerColor(int port, int* k1, int* k2, int* k3, int* k4) {
    const int r = CLiveSdk::GetPlayerColor(port, k1, k2, k3, k4);
    if (r == 1) {
        std::lock_guard<std::mutex> lock(m_playbackLock);
        CopyFour(m_colour, k1, k2, k3, k4);
    }
    return r;
}

int CPlaybackSdk::PlayBackByTimeV2(int login, int channel, const SDK_TIME* from, const SDK_TIME* to,
                                   HWND window, fDownLoadPosCallBack a, void* b, int* play,
                                   void* e) {
    const int r = CLiveSdk::PlayBackByTimeV2(login, channel, from, to, window, a, b, play, e);
    if (r == 1) {
        std::lock_guard<std::mutex> lock(m_playbackLock);
        *play = m_nextPlay++;
        m_ranges.push_back({*from, *to});
    }
    return r;
}

int CPlaybackSdk::GetPlayPos(int play, SDK_TIME* current, SDK_TIME* start, SDK_TIME* end) {
    const int r = CLiveSdk::GetPlayPos(play, current, start, end);
    if (r == 1 && current != nullptr) {
        std::lock_guard<std::mutex> lock(m_playbackLock);
        *current = m_position;
    }
    return r;
}

int CPlaybackSdk::LocalOpenFile(int port, const char* path, HWND window) {
    const int r = CLiveSdk::LocalOpenFile(port, path, window);
    std::lock_guard<std::mutex> lock(m_playbackLock);
    return path != nullptr && m_refused.count(path) != 0 ? -1 : r;
}

int CPlaybackSdk::LocalGetPos(int port, float* position) {
    const int r = CLiveSdk::LocalGetPos(port, position);
    if (r == 1) {
        *position = static_cast<float>(port) / 1000.0F;
    }
    return r;
}

int CPlaybackSdk::FindFile(int login, int channel, int fileType, const SDK_TIME* from,
                           const SDK_TIME* to, int count, int* find) {
    const int r = CLiveSdk::FindFile(login, channel, fileType, from, to, count, find);
    if (r == 1) {
        std::lock_guard<std::mutex> lock(m_playbackLock);
        *find = m_nextFind++;
    }
    return r;
}

int CPlaybackSdk::FindFileV2(int login, int channel, int fileType, const SDK_TIME* from,
                             const SDK_TIME* to, int count, int* find) {
    const int r = CLiveSdk::FindFileV2(login, channel, fileType, from, to, count, find);
    if (r == 1) {
        std::lock_guard<std::mutex> lock(m_playbackLock);
        *find = m_nextFind++;
    }
    return r;
}

int CPlaybackSdk::StartTalk(int login, int ignored, void* user, int* handle) {
    const int r = CLiveSdk::StartTalk(login, ignored, user, handle);
    if (r == 1) {
        *handle = 900 + login % 100;
    }
    return r;
}

}  // namespace kq410test
