#pragma once

// Process-wide state of the SDK stand-in: logins, stream handles, searches, upgrades and
// configuration-file handles, callbacks, options, the call journal, the local audio capture
// thread and the reconnect thread. The exports (TesseraSdk*.cpp) are thin layers over it.
// Private to the library.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/qxplayer/CallJournal.h"
#include "platform/qxplayer/FrameFeeder.h"
#include "platform/tessera/BitRateMeter.h"
#include "platform/tessera/StreamView.h"
#include "platform/tessera/TesseraConnection.h"
#include "platform/tessera/TesseraSdk.h"
#include "playcore/CPlayChannel.h"

namespace tessera {

class TesseraUpgrade;

// One login: its connection and what logging in again needs.
struct Login {
    int32_t id = 0;
    std::string ip;
    uint16_t port = 0;
    std::string user;
    std::string password;                  // kept for logging in again; never logged
    std::atomic<bool> established{false};  // login accepted; losses are reported from then
    std::atomic<bool> lost{false};         // connection gone, waiting to log in again
    std::atomic<bool> listening{false};    // StartListen is asked again after a reconnect

    std::shared_ptr<TesseraConnection> connection() const {
        std::lock_guard<std::mutex> lock(m_connMutex);
        return m_conn;
    }
    void setConnection(std::shared_ptr<TesseraConnection> conn) {
        std::lock_guard<std::mutex> lock(m_connMutex);
        m_conn = std::move(conn);
    }

private:
    mutable std::mutex m_connMutex;
    std::shared_ptr<TesseraConnection> m_conn;  // @GuardedBy m_connMutex
};

// One handle of a live, playback, download or talk stream.
struct Stream {
    enum Kind { kLive, kPlayback, kDownload, kTalk };
    Kind kind = kLive;
    int32_t handle = 0;
    int32_t loginId = 0;
    int32_t channel = 0;
    uint32_t deviceStreamId = 0;  // = handle; set before the stream is published
    SDK_TIME from{};              // playback: the range asked for
    SDK_TIME to{};

    // Held while a callback of this stream runs; recursive so a callback may stop its own
    // stream or change its callbacks.
    std::recursive_mutex cbMutex;
    bool stopped = false;
    fRealDataCallBack realCb = nullptr;
    void* realUser = nullptr;
    fRealDataCallBackEx packetCb = nullptr;
    void* packetUser = nullptr;
    int32_t packetFlag = 0;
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
    bool keyFramesOnly = false;  // decode effort lowered (option 3)
    uint32_t decryptWords[4] = {0, 0, 0, 0};
    // The last key frame (its information holds its date) and the video frames since, for
    // SDK_GetPlayPos and the packet callback.
    bool haveKey = false;
    uint32_t sinceKey = 0;
    SDK_FRAMEINFO lastVideo{};

    // Notices of option 12; guarded by their own mutex because the draw hook runs on the
    // display's thread.
    std::mutex notifyMutex;
    fPlayNotify notifyCb = nullptr;  // @GuardedBy notifyMutex
    void* notifyUser = nullptr;      // @GuardedBy notifyMutex
    bool firstShown = false;         // @GuardedBy notifyMutex

    BitRateMeter meter;

    // Live and playback: the device frames are split and decoded into a playcore channel
    // that shows them in the caller's window (or counts them without one).
    std::unique_ptr<qxplayer::FrameFeeder> feeder;
    std::shared_ptr<StreamView> view;
    std::shared_ptr<CPlayChannel> playChannel;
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
    void setDrawCallback(fDrawCallBack cb, void* user);

    // Registers a connected login and returns its id.
    int32_t addLogin(std::shared_ptr<Login> login);
    std::shared_ptr<Login> login(int32_t id);
    // Removes the login and every stream and upgrade of it; the caller then closes the
    // connection.
    std::shared_ptr<Login> removeLogin(int32_t id);
    // Connects to the login's device, logs in and starts the reader (a new login or one
    // logged in again). The device information is written to info when not null. SDK_ERR_*.
    int connectLogin(const std::shared_ptr<Login>& login, SDK_DEVICEINFO* info);

    int32_t addStream(std::shared_ptr<Stream> s);
    std::shared_ptr<Stream> stream(int32_t handle);
    std::shared_ptr<Stream> removeStream(int32_t handle);

    int32_t addFind(std::shared_ptr<FindResult> f);
    std::shared_ptr<FindResult> find(int32_t handle);
    bool removeFind(int32_t handle);

    int32_t addUpgrade(std::shared_ptr<TesseraUpgrade> u);
    std::shared_ptr<TesseraUpgrade> upgrade(int32_t handle);
    std::shared_ptr<TesseraUpgrade> removeUpgrade(int32_t handle);

    int32_t addConfigFile();
    bool removeConfigFile(int32_t handle);

    // Sends a request on the login's connection. SDK_ERR_* (device status mapped).
    int request(int32_t loginId, uint16_t command, int32_t channel, const std::string& payload,
                int waitMs, std::string* reply);
    // Sends a frame without a reply on the login's connection.
    bool post(int32_t loginId, uint16_t command, int32_t channel, const std::string& payload);

    bool setOption(const std::string& key, const std::string& value);
    void setNetParam(const SDK_NETPARAM& param);
    int connectTimeoutMs() const { return m_connectTimeoutMs.load(); }
    void setPlayBufFrames(int frames) { m_playBufFrames = frames; }

    bool startCapture();
    void stopCapture();

    // Opens the playcore channel of a live or playback stream, shown in window (may be null).
    // False when no channel is free.
    bool openChannel(Stream& s, void* window);
    // Runs the drawing and first-picture callbacks after each picture of a registered
    // stream with a channel.
    void attachDrawHook(Stream& s);
    // Sound of one play handle at a time: the new handle's channel plays, the old one's stops.
    bool openSound(int32_t playHandle);
    bool closeSound();

    standin::CallJournal& journal() { return m_journal; }

    std::atomic<int64_t> audioDecoded{0};
    std::atomic<int64_t> talkSent{0};
    std::atomic<int64_t> reconnects{0};
    int64_t loginCount();

    // Reader-thread entry points of a login's connection.
    void onEvent(int32_t loginId, const wire::Header& h, const uint8_t* data, size_t len);
    void onClosed(int32_t loginId);

private:
    TesseraLibrary() = default;
    void deliverStream(const std::shared_ptr<Stream>& s, uint32_t type, const uint8_t* data,
                       size_t len);
    void endStream(const std::shared_ptr<Stream>& s);
    // Splits live or playback data, hands its frames to the stream's channel and the packets
    // to the packet callback.
    void decode(Stream& s, uint32_t type, const uint8_t* data, size_t len);
    // After each picture a stream's display showed (its draw hook).
    void onPictureShown(int32_t handle, void* dc);
    void onAlarm(int32_t loginId, const uint8_t* data, size_t len);
    void onAnalysis(int32_t loginId, const uint8_t* data, size_t len);
    void onUpgradeProgress(int32_t loginId, const uint8_t* data, size_t len);
    void captureLoop();
    // Logs lost logins in again, every reconnect interval, until none is left.
    void reconnectLoop();
    void startReconnectThread();
    std::shared_ptr<Stream> streamByDevice(int32_t loginId, uint32_t deviceStreamId);
    // The next login, stream, search, upgrade or file handle (> 0); m_mutex held.
    int32_t takeHandleLocked();

    std::mutex m_mutex;  // guards everything below except the atomics and the journal
    bool m_initialised = false;
    fDisConnect m_disconnectCb = nullptr;
    void* m_disconnectUser = nullptr;
    fHaveReConnect m_reconnectCb = nullptr;
    void* m_reconnectUser = nullptr;
    fMessageCallBack m_messageCb = nullptr;
    void* m_messageUser = nullptr;
    fDrawCallBack m_drawCb = nullptr;
    void* m_drawUser = nullptr;
    int32_t m_nextHandle = 0;
    std::map<int32_t, std::shared_ptr<Login>> m_logins;
    std::map<int32_t, std::shared_ptr<Stream>> m_streams;
    std::map<int32_t, std::shared_ptr<FindResult>> m_finds;
    std::map<int32_t, std::shared_ptr<TesseraUpgrade>> m_upgrades;
    std::map<int32_t, bool> m_configFiles;
    int32_t m_soundHandle = 0;
    bool m_reconnectRun = false;
    std::condition_variable m_reconnectCv;  // wakes the reconnect thread (cleanup, new loss)

    std::mutex m_captureMutex;  // guards the capture thread's start and stop
    std::thread m_capture;
    std::atomic<bool> m_captureRun{false};

    std::mutex m_reconnectThreadMutex;  // guards m_reconnect's start and join
    std::thread m_reconnect;

    std::atomic<int> m_connectTimeoutMs{2000};
    std::atomic<int> m_reconnectIntervalMs{5000};
    std::atomic<int> m_playBufFrames{0};
    std::atomic<bool> m_audioCapture{true};
    standin::CallJournal m_journal;
};

// Last error of the calling thread.
void setLastError(int err);
int lastError();

}  // namespace tessera
