#pragma once

// One player port: the open file with its frame index, the playcore channel it plays into
// and the reader thread that reads the file and hands frames to the channel at the playing
// speed. Public functions: any thread (one port lock); the reader thread takes the lock
// only for short looks at the settings.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/mfc/WinUser.h"
#include "platform/qxplayer/QxPlayer.h"
#include "playcore/MediaTypes.h"

class CPlayChannel;

namespace qxplayer {

class QxpPort {
public:
    explicit QxpPort(int port) : m_port(port) {}
    ~QxpPort();
    QxpPort(const QxpPort&) = delete;
    QxpPort& operator=(const QxpPort&) = delete;

    bool open(const std::string& path);
    void closeFile();
    bool play(HWND window);
    bool stop();
    bool pause(bool on);
    bool fast();
    bool slow();
    bool oneByOne();
    bool setPosition(float fraction);
    float position();
    int fileSeconds();
    bool setFileEndMessage(HWND window, uint32_t message);
    bool setSound(bool on);
    bool capture(const std::string& path);
    bool colour(playcore::Colour* out);
    bool setColour(const playcore::Colour& c);
    bool setOption(int option, const void* value);
    bool setDrawCallback(QXP_DRAWFUN callback, void* user);
    bool setRegion(const RECT* rect, bool enable);
    bool refresh();
    bool pictureSize(int* width, int* height);

private:
    // A key frame the reader can start from.
    struct KeyFrame {
        int64_t offset;  // byte offset of its start code in the file
        uint32_t index;  // video frames before it
    };

    void stopReader();
    void readLoop(int64_t offset, uint32_t index);
    // Waits while paused, then paces to the speed; false when the reader is to stop.
    bool awaitTurn(std::chrono::steady_clock::time_point* next);
    void applySettings();

    const int m_port;
    std::mutex m_mutex;  // guards everything below except the atomics
    std::string m_path;
    bool m_open = false;
    uint32_t m_videoFrames = 0;
    int m_fileSeconds = 0;
    int m_fps = 25;
    std::vector<KeyFrame> m_keys;
    std::shared_ptr<CPlayChannel> m_channel;
    int m_channelHandle = 0;
    HWND m_window = nullptr;
    HWND m_endWindow = nullptr;
    uint32_t m_endMessage = 0;
    bool m_sound = false;
    playcore::Colour m_colour;
    playcore::Region m_region;
    QXP_DRAWFUN m_draw = nullptr;
    void* m_drawUser = nullptr;

    std::thread m_reader;
    std::condition_variable m_cv;  // pause, step, speed, seek and stop changes
    bool m_playing = false;        // @GuardedBy m_mutex
    bool m_stopReader = false;     // @GuardedBy m_mutex
    bool m_paused = false;         // @GuardedBy m_mutex
    int m_steps = 0;               // @GuardedBy m_mutex: frames to show while paused
    int m_speed = 0;               // @GuardedBy m_mutex: -4..4
    int64_t m_seekKey = -1;        // @GuardedBy m_mutex: index into m_keys to go to
    std::atomic<uint32_t> m_played{0};
};

}  // namespace qxplayer
