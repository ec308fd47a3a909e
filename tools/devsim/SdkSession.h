#pragma once

// Device side of one SDK connection (the framing of platform/tessera/TesseraWire.h): login,
// the device's records (configuration commands, abilities, states and the other stores, by
// the rules of RecordSizes.h), time, reset, PTZ, users, disks, reboot, firmware upgrade,
// alarms and analysis reports, and the live, playback, download and talk streams, each
// produced by a thread of its own. Every request is journalled (SimContext::journal,
// SdkJournal.h) with what the client asked for before it is answered.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/tessera/TesseraWire.h"
#include "tools/devsim/MediaClip.h"
#include "tools/devsim/SdkUpgrade.h"
#include "tools/devsim/SimContext.h"

namespace devsim {

class SdkSession {
public:
    SdkSession(SimContext& ctx, SimDevice& dev, int fd);
    ~SdkSession();

    // Serves requests until the peer closes, the session is dropped or the simulator stops.
    void run();

    // Sends an alarm event when the client listens (any thread). False when not listening.
    bool sendAlarm(uint32_t type, const std::string& data);
    // Sends an analysis overlay report of a channel to a logged-in client (any thread).
    bool sendAnalysis(int32_t channel, int32_t a, int32_t b, int32_t c);
    // Ends the session as a lost connection would (any thread).
    void drop();

private:
    struct DevStream {
        enum Kind { kLive, kPlayback, kDownload, kTalk } kind;
        uint32_t id = 0;
        int32_t channel = 0;
        uint32_t frames = 0;  // playback and download: video frames of the range
        int64_t start = 0;    // seconds of the first frame's time stamp
        bool ulaw = false;
        std::shared_ptr<const MediaClip> clip;  // null for talk
        std::string picture;                    // a picture download: the JPEG file
        std::atomic<bool> stop{false};
        std::atomic<int> steps{0};  // playback: frames still to send while paused
        std::atomic<bool> paused{false};
        std::atomic<int> speed{0};      // log2 of the speed, -3..3
        std::atomic<int64_t> seek{-1};  // playback: frame to go on from
        std::thread thread;
    };

    // One handler per command, found through handlers(); each answers its request.
    using Handler = void (SdkSession::*)(const tessera::wire::Header&, const std::string&);
    static const std::map<uint16_t, Handler>& handlers();
    void handle(const tessera::wire::Header& h, const std::string& payload);
    void onLogin(const tessera::wire::Header& h, const std::string& payload);
    void onLogout(const tessera::wire::Header& h, const std::string& payload);
    void onKeepAlive(const tessera::wire::Header& h, const std::string& payload);
    void onRecord(const tessera::wire::Header& h, const std::string& payload);
    void onAbility(const tessera::wire::Header& h, const std::string& payload);
    // Command 49's clock fields follow the device clock; a write of them sets it. Call with
    // the device's mutex held.
    void putClockIntoSystemRecord(std::string* record);
    // A user-table operation under the account rules: the reply status.
    int32_t operateUsers(uint32_t op, const char* record, const char* second);
    void setClockFromSystemRecord(const std::string& record);
    // The restart after an import or a repartition (options.restartMs; none when 0).
    void restartDevice();
    // Export (a read) or import (a write) of the configuration file.
    void onConfigFile(const tessera::wire::Header& h, bool import, const std::string& bytes);
    void onStore(const tessera::wire::Header& h, const std::string& payload);
    void onDeviceCall(const tessera::wire::Header& h, const std::string& payload);
    void onReboot(const tessera::wire::Header& h, const std::string& payload);
    void onUpgrade(const tessera::wire::Header& h, const std::string& payload);
    void onSetTime(const tessera::wire::Header& h, const std::string& payload);
    void onGetTime(const tessera::wire::Header& h, const std::string& payload);
    void onReset(const tessera::wire::Header& h, const std::string& payload);
    void onListenStart(const tessera::wire::Header& h, const std::string& payload);
    void onListenStop(const tessera::wire::Header& h, const std::string& payload);
    void onStreamStart(const tessera::wire::Header& h, const std::string& payload);
    void onStreamStop(const tessera::wire::Header& h, const std::string& payload);
    void onPlaybackCtrl(const tessera::wire::Header& h, const std::string& payload);
    void onFindFile(const tessera::wire::Header& h, const std::string& payload);
    void onTalkData(const tessera::wire::Header& h, const std::string& payload);
    bool send(uint16_t command, uint16_t flags, int32_t channel, int32_t status, uint32_t seq,
              const std::string& payload);
    bool reply(const tessera::wire::Header& req, int32_t status,
               const std::string& payload = std::string());
    // Starts a stream of the request's channel: id, stream type, the range's start and
    // length (playback and download); picture: a download of the JPEG of the picture at from.
    void startStream(const tessera::wire::Header& h, DevStream::Kind kind, uint32_t id,
                     uint32_t streamType, int64_t from, int64_t seconds, bool picture = false);
    void stopStream(uint32_t id);
    void stopAllStreams();
    void produce(DevStream& s);
    // The device-format frames of video frame n of a stream, and of one audio block.
    std::string videoFrame(const DevStream& s, uint32_t n) const;
    std::string audioFrame(const DevStream& s) const;
    // Sends video frame n and an audio block, as the fault modes allow; false when the
    // connection is gone.
    bool sendMedia(DevStream& s, uint32_t n);
    bool stalled(uint32_t n) const;
    bool streamData(uint32_t id, uint32_t type, const std::string& bytes);
    std::string findFiles(int32_t channel, const std::string& payload);

    SimContext& m_ctx;
    SimDevice& m_dev;
    int m_fd;
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_loggedIn{false};
    std::string m_loginUser;  // the account of the session's login
    std::atomic<bool> m_listening{false};
    std::mutex m_sendMutex;
    std::mutex m_streamsMutex;
    std::map<uint32_t, std::unique_ptr<DevStream>> m_streams;
    std::unique_ptr<SdkUpgrade> m_upgrade;  // session thread only
};

}  // namespace devsim
