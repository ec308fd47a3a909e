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
#include "tools/devsim/XmFrames.h"

namespace devsim {

namespace wire = tessera::wire;

namespace {

// A session that sends nothing for this long is dropped (the client keeps no keepalive
// obligation, so this is only a guard against dead peers).
constexpr int kIdleMs = 10 * 60 * 1000;
constexpr size_t kTalkBlock = 320;
// Longest recording a playback or a download delivers.
constexpr int64_t kMaxRecordSeconds = 120;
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
    tm.tm_year = static_cast<int32_t>(ORLEX::Bytes::loadLE32(p)) - 1900;
    tm.tm_mon = static_cast<int32_t>(ORLEX::Bytes::loadLE32(p + 4)) - 1;
    tm.tm_mday = static_cast<int32_t>(ORLEX::Bytes::loadLE32(p + 8));
    tm.tm_hour = static_cast<int32_t>(ORLEX::Bytes::loadLE32(p + 12));
    tm.tm_min = static_cast<int32_t>(ORLEX::Bytes::loadLE32(p + 16));
    tm.tm_sec = static_cast<int32_t>(ORLEX::Bytes::loadLE32(p + 20));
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
        ORLEX::Bytes::storeLE32(out + 4 * i, static_cast<uint32_t>(f[i]));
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
    std::snprintf(t, sizeof t, "%d-%02d-%02dT%02d:%02d:%02d",
                  static_cast<int32_t>(ORLEX::Bytes::loadLE32(p)),
                  static_cast<int32_t>(ORLEX::Bytes::loadLE32(p + 4)),
                  static_cast<int32_t>(ORLEX::Bytes::loadLE32(p + 8)),
                  static_cast<int32_t>(ORLEX::Bytes::loadLE32(p + 12)),
                  static_cast<int32_t>(ORLEX::Bytes::loadLE32(p + 16)),
                  static_cast<int32_t>(ORLEX::Bytes::loadLE32(p + 20)));
    return t;
}

// Journal line of a request: what the client asked for, before any check (empty: not
// journalled). Never carries the password.
std::string describe(const wire::Header& h, const std::string& payload) {
    const auto* p = reinterpret_cast<const uint8_t*>(payload.data());
    const size_t n = payload.size();
    std::string ch = " ch=" + std::to_string(h.channel);
    auto u32at = [&](size_t at) { return std::to_string(ORLEX::Bytes::loadLE32(p + at)); };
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
            std::snprintf(m, sizeof m, "reset mask=0x%08X", ORLEX::Bytes::loadLE32(p));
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
            return n < 12 ? "playback-ctrl len=" + std::to_string(n)
                          : "playback-ctrl op=" + u32at(4) + " value=" +
                                std::to_string(static_cast<int32_t>(ORLEX::Bytes::loadLE32(p + 8)));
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

SdkSession::SdkSession(SimContext& ctx, SimDevice& dev, int fd)
    : m_ctx(ctx), m_dev(dev), m_fd(fd) {}

SdkSession::~SdkSession() {
    stopAllStreams();
}

void SdkSession::drop() {
    m_closing = true;
    ::shutdown(m_fd, SHUT_RDWR);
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
    std::lock_guard<std::mutex> lock(m_sendMutex);
    return writeFull(m_fd, head, sizeof head, m_closing) &&
           writeFull(m_fd, payload.data(), payload.size(), m_closing);
}

bool SdkSession::reply(const wire::Header& req, int32_t status, const std::string& payload) {
    return send(req.command, wire::kFlagReply, req.channel, status, req.seq, payload);
}

bool SdkSession::sendAlarm(uint32_t type, const std::string& data) {
    if (!m_listening) {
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
        IoResult r = readFull(m_fd, head, sizeof head, kIdleMs, m_ctx.stopping);
        if (r != IoResult::kOk || m_closing) {
            break;
        }
        if (!wire::decodeHeader(head, h)) {
            m_ctx.log(false, "device %d: bad SDK frame header, closing", m_dev.index);
            break;
        }
        payload.assign(h.length, '\0');
        if (h.length > 0 &&
            readFull(m_fd, &payload[0], h.length, kIdleMs, m_ctx.stopping) != IoResult::kOk) {
            break;
        }
        handle(h, payload);
        if (m_closing) {
            break;
        }
    }
    m_closing = true;
    stopAllStreams();
}

const std::map<uint16_t, SdkSession::Handler>& SdkSession::handlers() {
    static const std::map<uint16_t, Handler> table = {
        {wire::kLogin, &SdkSession::onLogin},
        {wire::kLogout, &SdkSession::onLogout},
        {wire::kKeepAlive, &SdkSession::onKeepAlive},
        {wire::kGetConfig, &SdkSession::onRecord},
        {wire::kSetConfig, &SdkSession::onRecord},
        {wire::kTransact, &SdkSession::onRecord},
        {wire::kAbility, &SdkSession::onAbility},
        {wire::kSetTime, &SdkSession::onSetTime},
        {wire::kGetTime, &SdkSession::onGetTime},
        {wire::kReset, &SdkSession::onReset},
        {wire::kListenStart, &SdkSession::onListenStart},
        {wire::kListenStop, &SdkSession::onListenStop},
        {wire::kLiveStart, &SdkSession::onStreamStart},
        {wire::kPlaybackStart, &SdkSession::onStreamStart},
        {wire::kDownloadStart, &SdkSession::onStreamStart},
        {wire::kTalkStart, &SdkSession::onStreamStart},
        {wire::kStreamStop, &SdkSession::onStreamStop},
        {wire::kPlaybackCtrl, &SdkSession::onPlaybackCtrl},
        {wire::kFindFile, &SdkSession::onFindFile},
        {wire::kTalkData, &SdkSession::onTalkData},
    };
    return table;
}

void SdkSession::handle(const wire::Header& h, const std::string& payload) {
    // Journalled before the reply, so a client that has its answer finds the line.
    std::string line = describe(h, payload);
    if (!line.empty()) {
        m_ctx.journal(m_dev, line);
    }
    if (h.command != wire::kLogin && !m_loggedIn) {
        reply(h, wire::kNotLoggedIn);
        return;
    }
    auto it = handlers().find(h.command);
    if (it == handlers().end()) {
        reply(h, wire::kNotSupported);
        return;
    }
    (this->*(it->second))(h, payload);
}

void SdkSession::onLogin(const wire::Header& h, const std::string& payload) {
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
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        ok = user == m_dev.user && password == m_dev.password;
        std::string devno = getText(m_dev.payload.data(), kDevNo);
        std::strncpy(info.serialNumber, devno.c_str(), sizeof info.serialNumber - 1);
        info.channels = m_dev.channels;
    }
    if (!ok) {
        m_ctx.log(false, "device %d: SDK login of user '%s' refused", m_dev.index, user.c_str());
        reply(h, wire::kBadLogin);
        m_closing = true;
        return;
    }
    info.alarmInputs = 1;
    info.alarmOutputs = 1;
    info.disks = 1;
    info.deviceType = 1;
    m_loggedIn = true;
    reply(h, wire::kOk, std::string(reinterpret_cast<const char*>(&info), sizeof info));
}

void SdkSession::onLogout(const wire::Header& h, const std::string&) {
    reply(h, wire::kOk);
    m_closing = true;
}

void SdkSession::onKeepAlive(const wire::Header& h, const std::string&) {
    reply(h, wire::kOk);
}

void SdkSession::onRecord(const wire::Header& h, const std::string& payload) {
    if (payload.size() < 4) {
        reply(h, wire::kBadRequest);
        return;
    }
    auto key = std::make_pair(ORLEX::Bytes::loadLE32(payload.data()), h.channel);
    std::string record = payload.substr(4);
    bool store = h.command == wire::kSetConfig || (h.command == wire::kTransact && !record.empty());
    int32_t status = wire::kOk;
    {
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        if (store) {
            if (m_dev.records.size() >= kMaxRecords && m_dev.records.count(key) == 0) {
                status = wire::kBadRequest;
            } else {
                m_dev.records[key] = record;
            }
            record.clear();
        } else {
            auto it = m_dev.records.find(key);
            if (it == m_dev.records.end()) {
                status = wire::kNoRecord;
            } else {
                record = it->second;
            }
        }
    }
    reply(h, status, status == wire::kOk ? record : std::string());
}

void SdkSession::onAbility(const wire::Header& h, const std::string& payload) {
    if (payload.size() < 4) {
        reply(h, wire::kBadRequest);
        return;
    }
    uint32_t type = ORLEX::Bytes::loadLE32(payload.data());
    std::string text;
    {
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        if (type == SDK_ABILITY_VERSION) {
            text = getText(m_dev.payload.data(), kSwVersion);
        }
        if (type == SDK_ABILITY_SERIAL) {
            text = getText(m_dev.payload.data(), kDevNo);
        }
    }
    if (text.empty()) {
        reply(h, wire::kNotSupported);
    } else {
        reply(h, wire::kOk, text + std::string(1, '\0'));
    }
}

void SdkSession::onSetTime(const wire::Header& h, const std::string& payload) {
    const auto* p = reinterpret_cast<const uint8_t*>(payload.data());
    if (payload.size() != 24 || timeOf(p) < 0) {
        reply(h, wire::kBadRequest);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        m_dev.deviceTime.assign(p, p + 24);
    }
    reply(h, wire::kOk);
}

void SdkSession::onGetTime(const wire::Header& h, const std::string&) {
    std::string t(24, '\0');
    {
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        if (m_dev.deviceTime.size() == 24) {
            std::memcpy(&t[0], m_dev.deviceTime.data(), 24);
        } else {
            putTime(reinterpret_cast<uint8_t*>(&t[0]), std::time(nullptr));
        }
    }
    reply(h, wire::kOk, t);
}

void SdkSession::onReset(const wire::Header& h, const std::string& payload) {
    if (payload.size() != 4) {
        reply(h, wire::kBadRequest);
        return;
    }
    uint32_t mask = ORLEX::Bytes::loadLE32(payload.data());
    {
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        ++m_dev.resets;
        m_dev.lastResetMask = mask;
        if (mask & SDK_RESET_ALL) {
            m_dev.seedRecords();
        }
    }
    reply(h, wire::kOk);
}

void SdkSession::onListenStart(const wire::Header& h, const std::string&) {
    m_listening = true;
    reply(h, wire::kOk);
    if (m_ctx.options.alarmOnListen) {
        std::string mask(32, '\0');
        mask[0] = 1;
        sendAlarm(SDK_MSG_MOTION, mask);
    }
}

void SdkSession::onListenStop(const wire::Header& h, const std::string&) {
    m_listening = false;
    reply(h, wire::kOk);
}

void SdkSession::onStreamStart(const wire::Header& h, const std::string& payload) {
    static const std::map<uint16_t, DevStream::Kind> kinds = {
        {wire::kLiveStart, DevStream::kLive},
        {wire::kPlaybackStart, DevStream::kPlayback},
        {wire::kDownloadStart, DevStream::kDownload},
        {wire::kTalkStart, DevStream::kTalk},
    };
    startStream(h, payload, kinds.at(h.command));
}

void SdkSession::onStreamStop(const wire::Header& h, const std::string& payload) {
    if (payload.size() != 4) {
        reply(h, wire::kBadRequest);
        return;
    }
    stopStream(ORLEX::Bytes::loadLE32(payload.data()));
    reply(h, wire::kOk);
}

void SdkSession::onPlaybackCtrl(const wire::Header& h, const std::string& payload) {
    if (payload.size() != 12) {
        reply(h, wire::kBadRequest);
        return;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(payload.data());
    std::lock_guard<std::mutex> lock(m_streamsMutex);
    auto it = m_streams.find(ORLEX::Bytes::loadLE32(p));
    if (it == m_streams.end() || it->second->kind != DevStream::kPlayback) {
        reply(h, wire::kNoStream);
        return;
    }
    DevStream& s = *it->second;
    int32_t value = static_cast<int32_t>(ORLEX::Bytes::loadLE32(p + 8));
    switch (ORLEX::Bytes::loadLE32(p + 4)) {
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
            // Playback goes on at the key frame at or before the requested second.
            s.seek = value < 0 ? 0 : static_cast<int64_t>(value) * s.clip->profile().fps;
            break;
        case wire::kOpStep:
            s.paused = true;
            ++s.steps;
            break;
        case wire::kOpNormal:
            s.speed = 0;
            s.paused = false;
            break;
        default:
            reply(h, wire::kBadRequest);
            return;
    }
    reply(h, wire::kOk);
}

void SdkSession::onFindFile(const wire::Header& h, const std::string& payload) {
    if (payload.size() != 52) {
        reply(h, wire::kBadRequest);
        return;
    }
    reply(h, wire::kOk, findFiles(h.channel, payload));
}

void SdkSession::onTalkData(const wire::Header&, const std::string& payload) {
    // Talk data has no reply.
    if (payload.size() >= 4) {
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        m_dev.talkBytes += static_cast<int64_t>(payload.size() - 4);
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
    if (h.channel < 0 || h.channel >= m_dev.channels) {
        reply(h, wire::kBadRequest);
        return;
    }
    auto s = std::make_unique<DevStream>();
    s->kind = kind;
    s->id = ORLEX::Bytes::loadLE32(payload.data());
    s->channel = h.channel;
    s->ulaw = m_dev.ulaw;
    uint32_t total = 0;
    if (kind != DevStream::kTalk) {
        // Live stream type 3 is the sub stream; everything else shows the main clip.
        const uint32_t streamType = ORLEX::Bytes::loadLE32(payload.data() + 4);
        ClipProfile profile = kind == DevStream::kLive && streamType == 3 ? m_ctx.options.subClip
                                                                          : m_ctx.options.mainClip;
        profile.h265 = m_dev.h265;
        std::string error;
        s->clip = m_ctx.media.clip(m_dev.index, h.channel, profile, &error);
        if (!s->clip) {
            m_ctx.log(false, "device %d: no media: %s", m_dev.index, error.c_str());
            reply(h, wire::kNotSupported);
            return;
        }
    }
    if (kind == DevStream::kLive) {
        s->start = static_cast<int64_t>(std::time(nullptr));
    } else if (kind == DevStream::kPlayback || kind == DevStream::kDownload) {
        int64_t from = 0;
        const int64_t secs = std::min(rangeSeconds(payload, 8, &from), kMaxRecordSeconds);
        s->start = from;
        s->frames = static_cast<uint32_t>(secs * s->clip->profile().fps);
        uint64_t bytes = 0;
        for (uint32_t n = 0; n < s->frames; ++n) {
            bytes += videoFrame(*s, n).size() + audioFrame(*s).size();
        }
        total = kind == DevStream::kDownload && m_ctx.faults.on("download-total0", m_dev.index)
                    ? 0
                    : static_cast<uint32_t>(bytes);
    }
    std::lock_guard<std::mutex> lock(m_streamsMutex);
    if (m_streams.count(s->id)) {
        reply(h, wire::kBadRequest);
        return;
    }
    // The reply goes out before the first data frame of the stream.
    reply(
        h, wire::kOk,
        kind == DevStream::kPlayback || kind == DevStream::kDownload ? u32s(total) : std::string());
    DevStream* raw = s.get();
    s->thread = std::thread([this, raw] { produce(*raw); });
    m_streams[raw->id] = std::move(s);
}

void SdkSession::stopStream(uint32_t id) {
    std::unique_ptr<DevStream> s;
    {
        std::lock_guard<std::mutex> lock(m_streamsMutex);
        auto it = m_streams.find(id);
        if (it == m_streams.end()) {
            return;
        }
        s = std::move(it->second);
        m_streams.erase(it);
    }
    s->stop = true;
    if (s->thread.joinable()) {
        s->thread.join();
    }
}

void SdkSession::stopAllStreams() {
    std::map<uint32_t, std::unique_ptr<DevStream>> all;
    {
        std::lock_guard<std::mutex> lock(m_streamsMutex);
        all.swap(m_streams);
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

std::string SdkSession::videoFrame(const DevStream& s, uint32_t n) const {
    const MediaClip& clip = *s.clip;
    const ClipProfile& p = clip.profile();
    const size_t k = n % clip.frameCount();
    return xm::videoFrame(clip.frame(k), clip.key(k), p.h265, p.width, p.height, p.fps,
                          s.start + n / static_cast<uint32_t>(p.fps), static_cast<uint8_t>(n));
}

std::string SdkSession::audioFrame(const DevStream& s) const {
    return xm::audioFrame(g711Block(s.ulaw), s.ulaw);
}

bool SdkSession::sendMedia(DevStream& s, uint32_t n) {
    int64_t every = 0;
    if (m_ctx.faults.on("drop-frames", m_dev.index, &every) &&
        n % (every > 0 ? every : 10) == (every > 0 ? every : 10) - 1) {
        return true;
    }
    std::string video = videoFrame(s, n);
    if (m_ctx.faults.on("corrupt-frame", m_dev.index, &every) &&
        n % (every > 0 ? every : 10) == (every > 0 ? every : 10) - 1 &&
        !s.clip->key(n % s.clip->frameCount())) {
        // A truncated NAL unit with garbage inside, still framed as a whole frame.
        const size_t head = xm::kFrameHeader;
        std::string payload = video.substr(head, (video.size() - head) / 2);
        for (size_t i = 4; i < payload.size(); i += 7) {
            payload[i] = static_cast<char>(~payload[i]);
        }
        video = video.substr(0, head) + payload;
        ORLEX::Bytes::storeLE24(&video[4], static_cast<uint32_t>(payload.size()));
    }
    return streamData(s.id, SDK_DATA_VIDEO, video) &&
           streamData(s.id, SDK_DATA_AUDIO, audioFrame(s));
}

bool SdkSession::stalled(uint32_t n) const {
    int64_t after = 0;
    return m_ctx.faults.on("stall-stream", m_dev.index, &after) && n >= after;
}

void SdkSession::produce(DevStream& s) {
    using Clock = std::chrono::steady_clock;
    auto sleepUntil = [&](Clock::time_point t) {
        while (!s.stop && !m_closing && Clock::now() < t) {
            std::this_thread::sleep_for(
                std::min<Clock::duration>(t - Clock::now(), std::chrono::milliseconds(5)));
        }
    };
    auto sleepMs = [&](int ms) { sleepUntil(Clock::now() + std::chrono::milliseconds(ms)); };
    if (s.kind != DevStream::kTalk) {
        const ClipProfile& p = s.clip->profile();
        char header[128];
        std::snprintf(header, sizeof header,
                      "DEVSIM dev=%d ch=%d kind=%d codec=%s size=%dx%d fps=%d", m_dev.index,
                      s.channel, static_cast<int>(s.kind), p.h265 ? "h265" : "h264", p.width,
                      p.height, p.fps);
        if (!streamData(s.id, SDK_DATA_SYSTEM_HEADER, std::string(header))) {
            return;
        }
    }
    const auto interval = s.clip ? std::chrono::microseconds(1000000 / s.clip->profile().fps)
                                 : std::chrono::microseconds(20000);
    switch (s.kind) {
        case DevStream::kLive: {
            // Paced on the steady clock from the start, so the rate holds under load.
            const auto start = Clock::now();
            for (uint32_t n = 0; !s.stop && !m_closing; ++n) {
                if (stalled(n)) {
                    sleepMs(50);
                    continue;
                }
                if (!sendMedia(s, n)) {
                    return;
                }
                sleepUntil(start + interval * (n + 1));
            }
            return;
        }
        case DevStream::kPlayback: {
            auto next = Clock::now();
            for (uint32_t n = 0; n < s.frames && !s.stop && !m_closing;) {
                int64_t seek = s.seek.exchange(-1);
                if (seek >= 0) {
                    const int64_t gop = s.clip->gop();
                    n = static_cast<uint32_t>(std::min<int64_t>(seek - seek % gop, s.frames));
                }
                bool step = false;
                if (s.paused) {
                    if (s.steps == 0) {
                        sleepMs(10);
                        next = Clock::now();
                        continue;
                    }
                    --s.steps;
                    step = true;
                }
                if (n >= s.frames) {
                    break;
                }
                if (stalled(n)) {
                    sleepMs(50);
                    continue;
                }
                if (!sendMedia(s, n)) {
                    return;
                }
                ++n;
                if (!step) {
                    const int sp = s.speed;
                    next += sp >= 0 ? interval / (1 << sp) : interval * (1 << -sp);
                    sleepUntil(next);
                }
            }
            break;
        }
        case DevStream::kDownload:
            for (uint32_t n = 0; n < s.frames && !s.stop && !m_closing;) {
                if (stalled(n)) {
                    sleepMs(50);
                    continue;
                }
                if (!sendMedia(s, n)) {
                    return;
                }
                ++n;
            }
            break;
        case DevStream::kTalk:
            while (!s.stop && !m_closing) {
                if (!streamData(s.id, SDK_DATA_AUDIO,
                                g711Block(m_dev.ulaw).substr(0, kTalkBlock))) {
                    return;
                }
                sleepMs(20);
            }
            return;
    }
    if (!s.stop && !m_closing) {
        send(wire::kStreamEnd, wire::kFlagEvent, 0, 0, 0, u32s(s.id));
    }
}

}  // namespace devsim
