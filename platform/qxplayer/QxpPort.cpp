#include "platform/qxplayer/QxpPort.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/qxplayer/FrameFeeder.h"
#include "platform/qxplayer/SurfaceTarget.h"
#include "playcore/CPlayManager.h"
#include "playcore/FrameCounterTarget.h"

namespace qxplayer {

namespace {

using Clock = std::chrono::steady_clock;
using File = std::unique_ptr<FILE, int (*)(FILE*)>;

constexpr size_t kReadPiece = 64 * 1024;
// A paced push waits this long for room in the channel's queue before it gives up.
constexpr int kPushWaitMs = 2000;

}  // namespace

QxpPort::~QxpPort() {
    closeFile();
}

bool QxpPort::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_open) {
        return false;
    }
    File f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) {
        return false;
    }
    // One pass over the file: video frames, the key frames a reader can start at, and the
    // time the frames' stamps cover.
    FrameFeeder feeder;
    std::vector<uint8_t> buf(1u << 20);
    std::vector<KeyFrame> keys;
    uint32_t frames = 0, sinceLastKey = 0;
    int64_t base = 0;
    int64_t firstKeyTs = -1, lastKeyTs = -1;
    int fps = 25;
    for (;;) {
        const size_t n = std::fread(buf.data(), 1, buf.size(), f.get());
        if (n == 0) {
            break;
        }
        feeder.split(buf.data(), n, [&](const DH_FRAME_INFO& fr) {
            if (fr.type != 1 || fr.dataLength == 0) {
                return;
            }
            if (fr.subType == 0) {
                // A key frame whose bytes lie in this piece has a known place in the file.
                if (fr.header >= buf.data() && fr.header < buf.data() + n) {
                    keys.push_back(KeyFrame{base + (fr.header - buf.data()), frames});
                }
                const int64_t ts = static_cast<uint32_t>(fr.timeStamp);
                if (firstKeyTs < 0) {
                    firstKeyTs = ts;
                }
                lastKeyTs = ts;
                sinceLastKey = 0;
                if (fr.frameRate > 0 && fr.frameRate <= 60) {
                    fps = fr.frameRate;
                }
            } else {
                ++sinceLastKey;
            }
            ++frames;
        });
        base += static_cast<int64_t>(n);
    }
    if (frames == 0 || keys.empty()) {
        return false;  // not a file of the device format, or nothing playable in it
    }
    m_path = path;
    m_videoFrames = frames;
    m_keys = std::move(keys);
    m_fps = fps;
    m_fileSeconds = static_cast<int>((lastKeyTs - firstKeyTs) + (sinceLastKey + 1) / fps);
    m_open = true;
    m_played = 0;
    return true;
}

void QxpPort::closeFile() {
    stopReader();
    std::shared_ptr<CPlayChannel> channel;
    int handle = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = false;
        m_keys.clear();
        m_videoFrames = 0;
        m_fileSeconds = 0;
        channel.swap(m_channel);
        handle = m_channelHandle;
        m_channelHandle = 0;
        m_window = nullptr;
    }
    if (handle != 0) {
        CPlayManager::instance().close(handle);
    }
}

void QxpPort::applySettings() {
    // m_mutex held.
    if (!m_channel) {
        return;
    }
    m_channel->setColour(m_colour);
    m_channel->setRegion(m_region);
    m_channel->setSound(m_sound);
    if (m_draw) {
        QXP_DRAWFUN draw = m_draw;
        void* user = m_drawUser;
        int port = m_port;
        m_channel->setDrawHook(
            [draw, user, port](void* dc) { draw(port, static_cast<HDC>(dc), user); });
    } else {
        m_channel->setDrawHook({});
    }
}

bool QxpPort::play(HWND window) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_open) {
        return false;
    }
    if (m_playing) {
        // Play on a playing port: normal speed, resumed.
        m_paused = false;
        m_steps = 0;
        m_speed = 0;
        m_cv.notify_all();
        return true;
    }
    if (!m_channel || window != m_window) {
        if (m_channelHandle != 0) {
            CPlayManager::instance().close(m_channelHandle);
        }
        std::shared_ptr<playcore::DisplayTarget> target;
        if (window) {
            target = std::make_shared<SurfaceTarget>(window);
        } else {
            target = std::make_shared<playcore::FrameCounterTarget>();
        }
        m_channelHandle = CPlayManager::instance().openChannel(target);
        m_channel = CPlayManager::instance().channel(m_channelHandle);
        if (!m_channel) {
            m_channelHandle = 0;
            return false;
        }
        m_window = window;
        applySettings();
    }
    if (m_reader.joinable()) {
        m_reader.join();  // a reader that reached the end
    }
    m_playing = true;
    m_stopReader = false;
    m_paused = false;
    m_steps = 0;
    m_speed = 0;
    m_seekKey = -1;
    const KeyFrame first = m_keys.front();
    m_reader = std::thread([this, first] { readLoop(first.offset, first.index); });
    return true;
}

void QxpPort::stopReader() {
    std::thread reader;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopReader = true;
        m_cv.notify_all();
        reader.swap(m_reader);
    }
    if (reader.joinable()) {
        reader.join();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_playing = false;
    if (m_channel) {
        m_channel->flush();
    }
}

bool QxpPort::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_open) {
            return false;
        }
    }
    stopReader();
    m_played = 0;
    return true;
}

bool QxpPort::pause(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_playing) {
        return false;
    }
    m_paused = on;
    m_steps = 0;
    m_cv.notify_all();
    return true;
}

bool QxpPort::fast() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_playing || m_speed >= QXP_MAX_SPEED_STEP) {
        return false;
    }
    ++m_speed;
    m_cv.notify_all();
    return true;
}

bool QxpPort::slow() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_playing || m_speed <= -QXP_MAX_SPEED_STEP) {
        return false;
    }
    --m_speed;
    m_cv.notify_all();
    return true;
}

bool QxpPort::oneByOne() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_playing) {
        return false;
    }
    m_paused = true;
    ++m_steps;
    m_cv.notify_all();
    return true;
}

bool QxpPort::setPosition(float fraction) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open || !(fraction >= 0.0f && fraction <= 1.0f)) {
        return false;
    }
    const auto target = static_cast<uint32_t>(fraction * static_cast<float>(m_videoFrames));
    size_t k = 0;
    for (size_t i = 0; i < m_keys.size() && m_keys[i].index <= target; ++i) {
        k = i;
    }
    if (!m_playing) {
        m_played = m_keys[k].index;
        return true;
    }
    m_seekKey = static_cast<int64_t>(k);
    m_cv.notify_all();
    return true;
}

float QxpPort::position() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open || m_videoFrames == 0) {
        return 0.0f;
    }
    return std::min(1.0f, static_cast<float>(m_played.load()) / static_cast<float>(m_videoFrames));
}

int QxpPort::fileSeconds() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open ? m_fileSeconds : 0;
}

bool QxpPort::setFileEndMessage(HWND window, uint32_t message) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_endWindow = window;
    m_endMessage = message;
    return true;
}

bool QxpPort::setSound(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sound = on;
    if (m_channel) {
        m_channel->setSound(on);
    }
    return true;
}

bool QxpPort::capture(const std::string& path) {
    std::shared_ptr<CPlayChannel> channel;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        channel = m_channel;
    }
    return channel && channel->capture(path, playcore::snapshotFormatOf(path));
}

bool QxpPort::colour(playcore::Colour* out) {
    std::lock_guard<std::mutex> lock(m_mutex);
    *out = m_colour;
    return true;
}

bool QxpPort::setColour(const playcore::Colour& c) {
    auto valid = [](int v) { return v >= 0 && v <= 128; };
    if (!valid(c.brightness) || !valid(c.contrast) || !valid(c.saturation) || !valid(c.hue)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_colour = c;
    if (m_channel) {
        m_channel->setColour(c);
        if (m_paused) {
            m_channel->refresh();
        }
    }
    return true;
}

bool QxpPort::setOption(int option, const void* value) {
    switch (option) {
        case QXP_OPTION_SOUND:
            return value && setSound(*static_cast<const uint8_t*>(value) != 0);
        case QXP_OPTION_FILE_MODE:
        case QXP_OPTION_LOAD:
        case QXP_OPTION_NOTIFY:
            return value != nullptr;
        default:
            return false;
    }
}

bool QxpPort::setDrawCallback(QXP_DRAWFUN callback, void* user) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_draw = callback;
    m_drawUser = user;
    applySettings();
    return true;
}

bool QxpPort::setRegion(const RECT* rect, bool enable) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_region = playcore::Region();
    if (enable && rect) {
        m_region = playcore::Region{rect->left, rect->top, rect->right, rect->bottom};
    }
    if (m_channel) {
        m_channel->setRegion(m_region);
        m_channel->refresh();
    }
    return true;
}

bool QxpPort::refresh() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_channel) {
        return false;
    }
    m_channel->refresh();
    return true;
}

bool QxpPort::pictureSize(int* width, int* height) {
    std::shared_ptr<CPlayChannel> channel;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        channel = m_channel;
    }
    return channel && channel->pictureSize(width, height);
}

bool QxpPort::awaitTurn(Clock::time_point* next) {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_stopReader || m_seekKey >= 0) {
            return false;
        }
        if (m_paused) {
            if (m_steps > 0) {
                --m_steps;
                *next = Clock::now();
                return true;
            }
            m_cv.wait_for(lock, std::chrono::milliseconds(50));
            *next = Clock::now();
            continue;
        }
        const auto interval = std::chrono::microseconds(1000000 / m_fps);
        const auto step = m_speed >= 0 ? interval / (1 << m_speed) : interval * (1 << -m_speed);
        *next += step;
        if (*next < Clock::now() - std::chrono::milliseconds(500)) {
            *next = Clock::now();  // far behind (the machine was busy): do not rush to catch up
        }
        const int speed = m_speed;
        if (m_cv.wait_until(lock, *next, [&] {
                return m_stopReader || m_seekKey >= 0 || m_paused || m_speed != speed;
            })) {
            if (m_stopReader || m_seekKey >= 0) {
                return false;
            }
            continue;  // paused or a new speed: decide again
        }
        return true;
    }
}

void QxpPort::readLoop(int64_t offset, uint32_t index) {
    std::shared_ptr<CPlayChannel> channel;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        channel = m_channel;
        path = m_path;
    }
    File f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f || !channel) {
        return;
    }
    FrameFeeder feeder;
    std::vector<uint8_t> buf(kReadPiece);
    m_played = index;
    std::fseek(f.get(), static_cast<long>(offset), SEEK_SET);
    Clock::time_point next = Clock::now();
    bool interrupted = false;
    for (;;) {
        const size_t n = std::fread(buf.data(), 1, buf.size(), f.get());
        if (n == 0) {
            break;
        }
        feeder.split(buf.data(), n, [&](const DH_FRAME_INFO& fr) {
            if (interrupted) {
                return;
            }
            if (fr.type == 1 && fr.dataLength > 0) {
                if (!awaitTurn(&next)) {
                    interrupted = true;
                    return;
                }
                feeder.push(*channel, fr, kPushWaitMs);
                ++m_played;
            } else {
                feeder.push(*channel, fr, 0);
            }
        });
        if (!interrupted) {
            continue;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopReader) {
            return;
        }
        // A seek: on from the chosen key frame, with nothing of the old place queued.
        const KeyFrame key = m_keys[static_cast<size_t>(m_seekKey)];
        m_seekKey = -1;
        interrupted = false;
        std::fseek(f.get(), static_cast<long>(key.offset), SEEK_SET);
        feeder.reset();
        channel->flush();
        m_played = key.index;
        next = Clock::now();
    }
    // The end: once the last frames are shown, the window hears of it.
    for (int i = 0; i < 500 && !channel->idle(); ++i) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_stopReader) {
            return;
        }
        m_cv.wait_for(lock, std::chrono::milliseconds(10));
    }
    HWND window;
    uint32_t message;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopReader) {
            return;
        }
        window = m_endWindow;
        message = m_endMessage;
        m_playing = false;
    }
    if (window) {
        ::PostMessage(window, message, static_cast<WPARAM>(m_port), 0);
    }
}

}  // namespace qxplayer
