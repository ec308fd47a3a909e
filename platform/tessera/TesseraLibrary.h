#pragma once

// Process-wide state of the SDK stand-in: logins, stream handles, callbacks, options and the
// local audio capture thread. The exports in TesseraSdk.cpp are thin layers over it.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/qxplayer/FrameFeeder.h"
#include "platform/tessera/TesseraConnection.h"
#include "playcore/CPlayChannel.h"
#include "platform/tessera/TesseraSdk.h"

namespace tessera {

// One login: its connection and the device's address.
struct Login {
    int32_t id = 0;
    std::string ip;
    uint16_t port = 0;
    std::shared_ptr<TesseraConnection> conn;
    std::atomic<bool> established{false};  // login accepted; losses are reported from then
};

// One handle of a live, playback, download or talk stream.
struct Stream {
    enum Kind { kLive, kPlayback, kDownload, kTalk };
    Kind kind = kLive;
    int32_t handle = 0;
    int32_t loginId = 0;
    uint32_t deviceStreamId = 0;  // = handle; set before the stream is published

    // Held while a callback of this stream runs; recursive so a callback may stop its own
    // stream or change its callbacks.
    std::recursive_mutex cbMutex;
    bool stopped = false;
    fRealDataCallBack realCb = nullptr;
    void* realUser = nullptr;
    fDataCallBack dataCb = nullptr;
    void* dataUser = nullptr;
    fDownLoadPosCallBack posCb = nullptr;
    void* posUser = nullptr;
    fAudioDataCallBack audioCb = nullptr;
    void* audioUser = nullptr;
    FILE* file = nullptr;  // SaveRealData target or download file
    uint32_t total = 0;
    uint32_t done = 0;
    uint32_t videoFrames = 0;

    // Live and playback: the device frames are split and decoded into a playcore channel
    // that shows them in the caller's window (or counts them without one).
    std::unique_ptr<qxplayer::FrameFeeder> feeder;
    std::shared_ptr<CPlayChannel> channel;
    int playcoreHandle = 0;
};

// Search results of SDK_FindFile.
struct FindResult {
    std::vector<SDK_FILEINFO> files;
    size_t next = 0;
};

class TesseraLibrary {
public:
    static TesseraLibrary& instance();

    bool init(fDisConnect cb, void* user);
    void cleanup();
    bool initialised();
    void setReconnect(fHaveReConnect cb, void* user);
    void setMessageCallback(fMessageCallBack cb, void* user);

    // Registers a connected login and returns its id.
    int32_t addLogin(std::shared_ptr<Login> login);
    std::shared_ptr<Login> login(int32_t id);
    // Removes the login and every stream of it; the caller then closes the connection.
    std::shared_ptr<Login> removeLogin(int32_t id);

    int32_t addStream(std::shared_ptr<Stream> s);
    std::shared_ptr<Stream> stream(int32_t handle);
    std::shared_ptr<Stream> removeStream(int32_t handle);

    int32_t addFind(std::shared_ptr<FindResult> f);
    std::shared_ptr<FindResult> find(int32_t handle);
    bool removeFind(int32_t handle);

    // Sends a request on the login's connection. SDK_ERR_* (device status mapped).
    int request(int32_t loginId, uint16_t command, int32_t channel, const std::string& payload,
                int waitMs, std::string* reply);

    bool setOption(const std::string& key, const std::string& value);
    int connectTimeoutMs() const { return m_connectTimeoutMs.load(); }

    bool startCapture();
    void stopCapture();

    // Opens the playcore channel of a live or playback stream, shown in window (may be null).
    // False when no channel is free.
    bool openChannel(Stream& s, void* window);
    // Sound of one play handle at a time: the new handle's channel plays, the old one's stops.
    bool openSound(int32_t playHandle);
    bool closeSound();

    std::atomic<int64_t> audioDecoded{0};
    std::atomic<int64_t> talkSent{0};
    int64_t loginCount();

    // Reader-thread entry points of a login's connection.
    void onEvent(int32_t loginId, const wire::Header& h, const uint8_t* data, size_t len);
    void onClosed(int32_t loginId);

private:
    TesseraLibrary() = default;
    void deliverStream(const std::shared_ptr<Stream>& s, uint32_t type, const uint8_t* data,
                       size_t len);
    void endStream(const std::shared_ptr<Stream>& s);
    // Splits live or playback data and hands its frames to the stream's channel.
    void decode(Stream& s, uint32_t type, const uint8_t* data, size_t len);
    void captureLoop();
    std::shared_ptr<Stream> streamByDevice(int32_t loginId, uint32_t deviceStreamId);
    // The next login, stream or search handle (> 0); m_mutex held.
    int32_t takeHandleLocked();

    std::mutex m_mutex;  // guards everything below except the atomics
    bool m_initialised = false;
    fDisConnect m_disconnectCb = nullptr;
    void* m_disconnectUser = nullptr;
    fHaveReConnect m_reconnectCb = nullptr;
    void* m_reconnectUser = nullptr;
    fMessageCallBack m_messageCb = nullptr;
    void* m_messageUser = nullptr;
    int32_t m_nextHandle = 0;
    std::map<int32_t, std::shared_ptr<Login>> m_logins;
    std::map<int32_t, std::shared_ptr<Stream>> m_streams;
    std::map<int32_t, std::shared_ptr<FindResult>> m_finds;
    int32_t m_soundHandle = 0;

    std::mutex m_captureMutex;  // guards the capture thread's start and stop
    std::thread m_capture;
    std::atomic<bool> m_captureRun{false};

    std::atomic<int> m_connectTimeoutMs{2000};
    std::atomic<bool> m_audioCapture{true};
};

// Last error of the calling thread.
void setLastError(int err);
int lastError();

}  // namespace tessera
