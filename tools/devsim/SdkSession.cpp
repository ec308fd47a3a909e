#include "tools/devsim/SdkSession.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/tessera/TesseraSdk.h"
#include "tools/devsim/SockUtil.h"

namespace devsim {

namespace wire = tessera::wire;

namespace {

// A session that sends nothing for this long is dropped (the client keeps no keepalive
// obligation, so this is only a guard against dead peers).
constexpr int kIdleMs = 10 * 60 * 1000;
constexpr size_t kVideoFrame = 1024;
constexpr size_t kAudioBlock = 320;
constexpr uint32_t kFramesPerSecond = 5;  // of recorded time in playback
constexpr uint32_t kMaxPlaybackFrames = 500;
constexpr uint32_t kMaxDownload = 4u << 20;
// Records a client may create on one device; keeps a peer from growing memory without end.
constexpr size_t kMaxRecords = 4096;

std::string u32s(uint32_t v) {
    std::string s;
    wire::appendU32(s, v);
    return s;
}

// Seconds since the epoch of a 24-byte SDK_TIME; -1 when it is not a valid time.
int64_t timeOf(const uint8_t* p) {
    std::tm tm{};
    tm.tm_year = static_cast<int32_t>(wire::getU32(p)) - 1900;
    tm.tm_mon = static_cast<int32_t>(wire::getU32(p + 4)) - 1;
    tm.tm_mday = static_cast<int32_t>(wire::getU32(p + 8));
    tm.tm_hour = static_cast<int32_t>(wire::getU32(p + 12));
    tm.tm_min = static_cast<int32_t>(wire::getU32(p + 16));
    tm.tm_sec = static_cast<int32_t>(wire::getU32(p + 20));
    if (tm.tm_year < 70 || tm.tm_year > 1100 || tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 ||
        tm.tm_mday > 31 || tm.tm_hour < 0 || tm.tm_hour > 23 || tm.tm_min < 0 || tm.tm_min > 59 ||
        tm.tm_sec < 0 || tm.tm_sec > 60) {
        return -1;
    }
    return static_cast<int64_t>(::timegm(&tm));
}

void putTime(uint8_t* out, int64_t t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    ::gmtime_r(&tt, &tm);
    int32_t f[6] = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    for (int i = 0; i < 6; ++i) {
        wire::putU32(out + 4 * i, static_cast<uint32_t>(f[i]));
    }
}

// Seconds between the two times at payload offsets `at` and `at + 24` (0 when invalid).
int64_t rangeSeconds(const std::string& payload, size_t at, int64_t* from) {
    if (payload.size() < at + 48) {
        return 0;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(payload.data());
    int64_t a = timeOf(p + at), b = timeOf(p + at + 24);
    if (from) {
        *from = a;
    }
    return a < 0 || b < a ? 0 : b - a;
}

// The six fields of a 24-byte SDK_TIME as sent, unchecked ("2026-12-01T10:00:00").
std::string timeText(const uint8_t* p) {
    char t[96];
    std::snprintf(
        t, sizeof t, "%d-%02d-%02dT%02d:%02d:%02d", static_cast<int32_t>(wire::getU32(p)),
        static_cast<int32_t>(wire::getU32(p + 4)), static_cast<int32_t>(wire::getU32(p + 8)),
        static_cast<int32_t>(wire::getU32(p + 12)), static_cast<int32_t>(wire::getU32(p + 16)),
        static_cast<int32_t>(wire::getU32(p + 20)));
    return t;
}

// Journal line of a request: what the client asked for, before any check (empty: not
// journalled). Never carries the password.
std::string describe(const wire::Header& h, const std::string& payload) {
    const auto* p = reinterpret_cast<const uint8_t*>(payload.data());
    const size_t n = payload.size();
    std::string ch = " ch=" + std::to_string(h.channel);
    auto u32at = [&](size_t at) { return std::to_string(wire::getU32(p + at)); };
    // u32 at `at`, then from and to; the stream requests and the file search.
    auto range = [&](const char* what, const char* key, size_t at) {
        std::string s = what + ch;
        if (n < at + 52) {
            return s + " len=" + std::to_string(n);
        }
        return s + " " + key + "=" + u32at(at) + " from=" + timeText(p + at + 4) +
               " to=" + timeText(p + at + 28);
    };
    switch (h.command) {
        case wire::kLogin:
            return "login user=" +
                   std::string(payload.c_str(),
                               strnlen(payload.c_str(), std::min(n, wire::kUserField)));
        case wire::kLogout:
            return "logout";
        case wire::kKeepAlive:
        case wire::kTalkData:
            return std::string();
        case wire::kGetConfig:
        case wire::kSetConfig:
        case wire::kTransact: {
            const char* what = h.command == wire::kGetConfig   ? "get-config"
                               : h.command == wire::kSetConfig ? "set-config"
                                                               : "transact";
            if (n < 4) {
                return what + ch + " len=" + std::to_string(n);
            }
            return what + ch + " command=" + u32at(0) + " len=" + std::to_string(n - 4);
        }
        case wire::kAbility:
            return n < 4 ? "ability" + ch : "ability" + ch + " type=" + u32at(0);
        case wire::kSetTime:
            return n < 24 ? "set-time len=" + std::to_string(n) : "set-time time=" + timeText(p);
        case wire::kGetTime:
            return "get-time";
        case wire::kReset: {
            if (n < 4) {
                return "reset len=" + std::to_string(n);
            }
            char m[32];
            std::snprintf(m, sizeof m, "reset mask=0x%08X", wire::getU32(p));
            return m;
        }
        case wire::kListenStart:
            return "listen-start";
        case wire::kListenStop:
            return "listen-stop";
        case wire::kLiveStart:
            return n < 8 ? "live" + ch + " len=" + std::to_string(n)
                         : "live" + ch + " stream=" + u32at(4);
        case wire::kStreamStop:
            return "stream-stop";
        case wire::kPlaybackStart:
            return range("playback", "stream", 4);
        case wire::kPlaybackCtrl:
            return n < 12
                       ? "playback-ctrl len=" + std::to_string(n)
                       : "playback-ctrl op=" + u32at(4) +
                             " value=" + std::to_string(static_cast<int32_t>(wire::getU32(p + 8)));
        case wire::kDownloadStart:
            return range("download", "type", 4);
        case wire::kFindFile:
            return range("find-file", "type", 0);
        case wire::kTalkStart:
            return "talk" + ch;
        default:
            return "command=" + std::to_string(h.command) + ch;
    }
}

}  // namespace

SdkSession::SdkSession(SimContext& ctx, SimDevice& dev, int fd) : ctx_(ctx), dev_(dev), fd_(fd) {}

SdkSession::~SdkSession() {
    stopAllStreams();
}

void SdkSession::drop() {
    closing_ = true;
    ::shutdown(fd_, SHUT_RDWR);
}

bool SdkSession::send(uint16_t command, uint16_t flags, int32_t channel, int32_t status,
                      uint32_t seq, const std::string& payload) {
    wire::Header h;
    h.command = command;
    h.flags = flags;
    h.channel = channel;
    h.status = status;
    h.seq = seq;
    h.length = static_cast<uint32_t>(payload.size());
    uint8_t head[wire::kHeaderSize];
    wire::encodeHeader(h, head);
    std::lock_guard<std::mutex> lock(sendMutex_);
    return writeFull(fd_, head, sizeof head, closing_) &&
           writeFull(fd_, payload.data(), payload.size(), closing_);
}

bool SdkSession::reply(const wire::Header& req, int32_t status, const std::string& payload) {
    return send(req.command, wire::kFlagReply, req.channel, status, req.seq, payload);
}

bool SdkSession::sendAlarm(uint32_t type, const std::string& data) {
    if (!listening_) {
        return false;
    }
    return send(wire::kAlarm, wire::kFlagEvent, 0, 0, 0, u32s(type) + data);
}

bool SdkSession::streamData(uint32_t id, uint32_t type, const std::string& bytes) {
    return send(wire::kStreamData, wire::kFlagEvent, 0, 0, 0, u32s(id) + u32s(type) + bytes);
}

void SdkSession::run() {
    std::string payload;
    for (;;) {
        uint8_t head[wire::kHeaderSize];
        wire::Header h;
        IoResult r = readFull(fd_, head, sizeof head, kIdleMs, ctx_.stopping);
        if (r != IoResult::kOk || closing_) {
            break;
        }
        if (!wire::decodeHeader(head, h)) {
            ctx_.log(false, "device %d: bad SDK frame header, closing", dev_.index);
            break;
        }
        payload.assign(h.length, '\0');
        if (h.length > 0 &&
            readFull(fd_, &payload[0], h.length, kIdleMs, ctx_.stopping) != IoResult::kOk) {
            break;
        }
        handle(h, payload);
        if (closing_) {
            break;
        }
    }
    closing_ = true;
    stopAllStreams();
}

void SdkSession::handle(const wire::Header& h, const std::string& payload) {
    const auto* p = reinterpret_cast<const uint8_t*>(payload.data());
    // Journalled before the reply, so a client that has its answer finds the line.
    std::string line = describe(h, payload);
    if (!line.empty()) {
        ctx_.journal(dev_, line);
    }
    if (h.command == wire::kLogin) {
        if (payload.size() != wire::kUserField + wire::kPasswordField) {
            reply(h, wire::kBadRequest);
            return;
        }
        std::string user(payload.c_str(), strnlen(payload.c_str(), wire::kUserField));
        const char* pw = payload.c_str() + wire::kUserField;
        std::string password(pw, strnlen(pw, wire::kPasswordField));
        SDK_DEVICEINFO info{};
        bool ok;
        {
            std::lock_guard<std::mutex> lock(dev_.mutex);
            ok = user == dev_.user && password == dev_.password;
            std::string devno = getText(dev_.payload.data(), kDevNo);
            std::strncpy(info.serialNumber, devno.c_str(), sizeof info.serialNumber - 1);
            info.channels = dev_.channels;
        }
        if (!ok) {
            ctx_.log(false, "device %d: SDK login of user '%s' refused", dev_.index, user.c_str());
            reply(h, wire::kBadLogin);
            closing_ = true;
            return;
        }
        info.alarmInputs = 1;
        info.alarmOutputs = 1;
        info.disks = 1;
        info.deviceType = 1;
        loggedIn_ = true;
        reply(h, wire::kOk, std::string(reinterpret_cast<const char*>(&info), sizeof info));
        return;
    }
    if (!loggedIn_) {
        reply(h, wire::kNotLoggedIn);
        return;
    }
    switch (h.command) {
        case wire::kLogout:
            reply(h, wire::kOk);
            closing_ = true;
            return;
        case wire::kKeepAlive:
            reply(h, wire::kOk);
            return;
        case wire::kGetConfig:
        case wire::kSetConfig:
        case wire::kTransact: {
            if (payload.size() < 4) {
                reply(h, wire::kBadRequest);
                return;
            }
            auto key = std::make_pair(wire::getU32(p), h.channel);
            std::string record = payload.substr(4);
            std::unique_lock<std::mutex> lock(dev_.mutex);
            bool store =
                h.command == wire::kSetConfig || (h.command == wire::kTransact && !record.empty());
            if (store) {
                if (dev_.records.size() >= kMaxRecords && dev_.records.count(key) == 0) {
                    lock.unlock();
                    reply(h, wire::kBadRequest);
                    return;
                }
                dev_.records[key] = record;
                lock.unlock();
                reply(h, wire::kOk);
                return;
            }
            auto it = dev_.records.find(key);
            if (it == dev_.records.end()) {
                lock.unlock();
                reply(h, wire::kNoRecord);
                return;
            }
            record = it->second;
            lock.unlock();
            reply(h, wire::kOk, record);
            return;
        }
        case wire::kAbility: {
            if (payload.size() < 4) {
                reply(h, wire::kBadRequest);
                return;
            }
            uint32_t type = wire::getU32(p);
            std::string text;
            {
                std::lock_guard<std::mutex> lock(dev_.mutex);
                if (type == SDK_ABILITY_VERSION) {
                    text = getText(dev_.payload.data(), kSwVersion);
                }
                if (type == SDK_ABILITY_SERIAL) {
                    text = getText(dev_.payload.data(), kDevNo);
                }
            }
            if (text.empty()) {
                reply(h, wire::kNotSupported);
            } else {
                reply(h, wire::kOk, text + std::string(1, '\0'));
            }
            return;
        }
        case wire::kSetTime: {
            if (payload.size() != 24 || timeOf(p) < 0) {
                reply(h, wire::kBadRequest);
                return;
            }
            {
                std::lock_guard<std::mutex> lock(dev_.mutex);
                dev_.deviceTime.assign(p, p + 24);
            }
            reply(h, wire::kOk);
            return;
        }
        case wire::kGetTime: {
            std::string t(24, '\0');
            {
                std::lock_guard<std::mutex> lock(dev_.mutex);
                if (dev_.deviceTime.size() == 24) {
                    std::memcpy(&t[0], dev_.deviceTime.data(), 24);
                } else {
                    putTime(reinterpret_cast<uint8_t*>(&t[0]), std::time(nullptr));
                }
            }
            reply(h, wire::kOk, t);
            return;
        }
        case wire::kReset: {
            if (payload.size() != 4) {
                reply(h, wire::kBadRequest);
                return;
            }
            uint32_t mask = wire::getU32(p);
            {
                std::lock_guard<std::mutex> lock(dev_.mutex);
                ++dev_.resets;
                dev_.lastResetMask = mask;
                if (mask & SDK_RESET_ALL) {
                    dev_.seedRecords();
                }
            }
            reply(h, wire::kOk);
            return;
        }
        case wire::kListenStart:
            listening_ = true;
            reply(h, wire::kOk);
            if (ctx_.options.alarmOnListen) {
                std::string mask(32, '\0');
                mask[0] = 1;
                sendAlarm(SDK_MSG_MOTION, mask);
            }
            return;
        case wire::kListenStop:
            listening_ = false;
            reply(h, wire::kOk);
            return;
        case wire::kLiveStart:
            startStream(h, payload, DevStream::kLive);
            return;
        case wire::kPlaybackStart:
            startStream(h, payload, DevStream::kPlayback);
            return;
        case wire::kDownloadStart:
            startStream(h, payload, DevStream::kDownload);
            return;
        case wire::kTalkStart:
            startStream(h, payload, DevStream::kTalk);
            return;
        case wire::kStreamStop:
            if (payload.size() != 4) {
                reply(h, wire::kBadRequest);
                return;
            }
            stopStream(wire::getU32(p));
            reply(h, wire::kOk);
            return;
        case wire::kPlaybackCtrl: {
            if (payload.size() != 12) {
                reply(h, wire::kBadRequest);
                return;
            }
            std::lock_guard<std::mutex> lock(streamsMutex_);
            auto it = streams_.find(wire::getU32(p));
            if (it == streams_.end() || it->second->kind != DevStream::kPlayback) {
                reply(h, wire::kNoStream);
                return;
            }
            DevStream& s = *it->second;
            int32_t value = static_cast<int32_t>(wire::getU32(p + 8));
            switch (wire::getU32(p + 4)) {
                case wire::kOpPause:
                    s.paused = true;
                    break;
                case wire::kOpResume:
                    s.paused = false;
                    break;
                case wire::kOpFast:
                    if (s.speed < 3) {
                        ++s.speed;
                    }
                    break;
                case wire::kOpSlow:
                    if (s.speed > -3) {
                        --s.speed;
                    }
                    break;
                case wire::kOpSeek:
                    s.seek = value < 0 ? 0 : static_cast<int64_t>(value) * kFramesPerSecond;
                    break;
                default:
                    reply(h, wire::kBadRequest);
                    return;
            }
            reply(h, wire::kOk);
            return;
        }
        case wire::kFindFile:
            if (payload.size() != 52) {
                reply(h, wire::kBadRequest);
                return;
            }
            reply(h, wire::kOk, findFiles(h.channel, payload));
            return;
        case wire::kTalkData:
            if (payload.size() >= 4) {
                std::lock_guard<std::mutex> lock(dev_.mutex);
                dev_.talkBytes += static_cast<int64_t>(payload.size() - 4);
            }
            return;  // no reply
        default:
            reply(h, wire::kNotSupported);
            return;
    }
}

std::string SdkSession::findFiles(int32_t channel, const std::string& payload) {
    int64_t from = 0;
    int64_t seconds = rangeSeconds(payload, 4, &from);
    std::string out;
    if (seconds <= 0) {
        return out;
    }
    int64_t count = std::min<int64_t>((seconds + 3599) / 3600, 32);
    for (int64_t i = 0; i < count; ++i) {
        SDK_FILEINFO f{};
        int64_t start = from + i * 3600;
        int64_t end = std::min<int64_t>(start + 3600, from + seconds);
        f.channel = static_cast<uint32_t>(channel);
        std::time_t tt = static_cast<std::time_t>(start);
        std::tm tm{};
        ::gmtime_r(&tt, &tm);
        std::snprintf(f.fileName, sizeof f.fileName, "ch%02d_%04d%02d%02d_%02d%02d%02d.dav",
                      channel, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                      tm.tm_sec);
        f.frameNum = static_cast<uint32_t>((end - start) * 25);
        putTime(reinterpret_cast<uint8_t*>(&f.startTime), start);
        putTime(reinterpret_cast<uint8_t*>(&f.endTime), end);
        f.fileSize = 1u << 20;
        f.startCluster = static_cast<uint32_t>(i);
        out.append(reinterpret_cast<const char*>(&f), sizeof f);
    }
    return out;
}

void SdkSession::startStream(const wire::Header& h, const std::string& payload,
                             DevStream::Kind kind) {
    size_t need = kind == DevStream::kTalk ? 4 : kind == DevStream::kLive ? 8 : 56;
    if (payload.size() != need) {
        reply(h, wire::kBadRequest);
        return;
    }
    if (h.channel < 0 || h.channel >= dev_.channels) {
        reply(h, wire::kBadRequest);
        return;
    }
    auto s = std::make_unique<DevStream>();
    s->kind = kind;
    s->id = wire::getU32(reinterpret_cast<const uint8_t*>(payload.data()));
    s->channel = h.channel;
    uint32_t total = 0;
    if (kind == DevStream::kPlayback) {
        int64_t secs = rangeSeconds(payload, 8, nullptr);
        s->frames =
            static_cast<uint32_t>(std::min<int64_t>(secs * kFramesPerSecond, kMaxPlaybackFrames));
        total = s->frames * static_cast<uint32_t>(kVideoFrame);
    } else if (kind == DevStream::kDownload) {
        int64_t secs = rangeSeconds(payload, 8, nullptr);
        s->frames = static_cast<uint32_t>(std::min<int64_t>(secs * 1024, kMaxDownload));
        total = ctx_.faults.on("download-total0", dev_.index) ? 0 : s->frames;
    }
    std::lock_guard<std::mutex> lock(streamsMutex_);
    if (streams_.count(s->id)) {
        reply(h, wire::kBadRequest);
        return;
    }
    // The reply goes out before the first data frame of the stream.
    reply(
        h, wire::kOk,
        kind == DevStream::kPlayback || kind == DevStream::kDownload ? u32s(total) : std::string());
    DevStream* raw = s.get();
    s->thread = std::thread([this, raw] { produce(*raw); });
    streams_[raw->id] = std::move(s);
}

void SdkSession::stopStream(uint32_t id) {
    std::unique_ptr<DevStream> s;
    {
        std::lock_guard<std::mutex> lock(streamsMutex_);
        auto it = streams_.find(id);
        if (it == streams_.end()) {
            return;
        }
        s = std::move(it->second);
        streams_.erase(it);
    }
    s->stop = true;
    if (s->thread.joinable()) {
        s->thread.join();
    }
}

void SdkSession::stopAllStreams() {
    std::map<uint32_t, std::unique_ptr<DevStream>> all;
    {
        std::lock_guard<std::mutex> lock(streamsMutex_);
        all.swap(streams_);
    }
    for (auto& s : all) {
        s.second->stop = true;
    }
    for (auto& s : all) {
        if (s.second->thread.joinable()) {
            s.second->thread.join();
        }
    }
}

void SdkSession::produce(DevStream& s) {
    auto sleepMs = [&](int ms) {
        for (int waited = 0; waited < ms && !s.stop && !closing_; waited += 5) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    auto videoFrame = [&](uint32_t n) {
        std::string f(kVideoFrame, static_cast<char>(n & 0xFF));
        wire::putU32(reinterpret_cast<uint8_t*>(&f[0]), n);
        return f;
    };
    char header[64];
    std::snprintf(header, sizeof header, "DEVSIM dev=%d ch=%d kind=%d", dev_.index, s.channel,
                  static_cast<int>(s.kind));
    if (s.kind != DevStream::kTalk &&
        !streamData(s.id, SDK_DATA_SYSTEM_HEADER, std::string(header))) {
        return;
    }
    switch (s.kind) {
        case DevStream::kLive:
            for (uint32_t n = 0; !s.stop && !closing_; ++n) {
                if (!streamData(s.id, SDK_DATA_VIDEO, videoFrame(n))) {
                    return;
                }
                if (n % 5 == 0 && !streamData(s.id, SDK_DATA_AUDIO, std::string(kAudioBlock, 0))) {
                    return;
                }
                sleepMs(40);
            }
            return;
        case DevStream::kPlayback:
            for (uint32_t n = 0; n < s.frames && !s.stop && !closing_;) {
                int64_t seek = s.seek.exchange(-1);
                if (seek >= 0) {
                    n = static_cast<uint32_t>(std::min<int64_t>(seek, s.frames));
                }
                if (s.paused) {
                    sleepMs(10);
                    continue;
                }
                if (n >= s.frames) {
                    break;
                }
                if (!streamData(s.id, SDK_DATA_VIDEO, videoFrame(n))) {
                    return;
                }
                ++n;
                int sp = s.speed;
                sleepMs(sp >= 0 ? 40 >> sp : 40 << -sp);
            }
            break;
        case DevStream::kDownload:
            for (uint32_t sent = 0; sent < s.frames && !s.stop && !closing_;) {
                uint32_t n = std::min<uint32_t>(16 * 1024, s.frames - sent);
                if (!streamData(s.id, SDK_DATA_VIDEO,
                                std::string(n, static_cast<char>(sent >> 14)))) {
                    return;
                }
                sent += n;
                sleepMs(1);
            }
            break;
        case DevStream::kTalk:
            while (!s.stop && !closing_) {
                if (!streamData(s.id, SDK_DATA_AUDIO, std::string(kAudioBlock, 0))) {
                    return;
                }
                sleepMs(20);
            }
            return;
    }
    if (!s.stop && !closing_) {
        send(wire::kStreamEnd, wire::kFlagEvent, 0, 0, 0, u32s(s.id));
    }
}

}  // namespace devsim
