#include "tools/devsim/SdkSession.h"
#include "tools/devsim/ThermalCamera.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/tessera/TesseraSdk.h"
#include "tools/devsim/ConfigFile.h"
#include "tools/devsim/DeviceLog.h"
#include "tools/devsim/DiskControl.h"
#include "tools/devsim/RecordIndex.h"
#include "tools/devsim/SdkJournal.h"
#include "tools/devsim/SockUtil.h"
#include "tools/devsim/UserTable.h"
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
// The camera's bad-pixel test: a read of this command lasts the test.
constexpr uint32_t kBadPixelTest = 0x80000262;
constexpr int64_t kBadPixelTestMs = 3000;
// The file record of the by-name requests (SDK_FILEINFO) and its channel and range.
constexpr size_t kFileRecord = 204;
constexpr size_t kFileStart = 136;

std::string u32s(uint32_t v) {
    std::string s;
    wire::appendU32(s, v);
    return s;
}

// Seconds since the epoch of a 24-byte SDK_TIME; -1 when it is not a valid time.
// The request that clears the device log (a read with a request block, byte 0 = 0).
constexpr uint32_t kClearLogCommand = 0x10003C;
constexpr size_t kClearLogAnswer = 48;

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
    // Device times are calendar times counted without a time zone (timegm neither reads nor
    // changes the process's zone), like the frames' date words.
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

// The device's clock: local time now, as calendar seconds.
int64_t localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    return static_cast<int64_t>(::timegm(&tm));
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

bool SdkSession::sendAnalysis(int32_t channel, int32_t a, int32_t b, int32_t c) {
    if (!m_loggedIn) {
        return false;
    }
    std::string p;
    for (int32_t v : {channel, a, b, c}) {
        wire::appendU32(p, static_cast<uint32_t>(v));
    }
    return send(wire::kAnalysis, wire::kFlagEvent, 0, 0, 0, p);
}

bool SdkSession::streamData(uint32_t id, uint32_t type, const std::string& bytes) {
    return send(wire::kStreamData, wire::kFlagEvent, 0, 0, 0, u32s(id) + u32s(type) + bytes);
}

void SdkSession::run() {
    // Replies are small frames written as header and payload: without this each one would
    // wait for the peer's delayed acknowledgement.
    int one = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    {
        // An offline or rebooting device does not serve: the client sees the connection end.
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        if (std::chrono::steady_clock::now() < m_dev.offlineUntil) {
            return;
        }
    }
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
    m_upgrade.reset();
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
        {wire::kStoreGet, &SdkSession::onStore},
        {wire::kStoreSet, &SdkSession::onStore},
        {wire::kPtz, &SdkSession::onDeviceCall},
        {wire::kPtzEx, &SdkSession::onDeviceCall},
        {wire::kDiskControl, &SdkSession::onDeviceCall},
        {wire::kUserOperate, &SdkSession::onDeviceCall},
        {wire::kUnlockUser, &SdkSession::onDeviceCall},
        {wire::kTalkFormat, &SdkSession::onDeviceCall},
        {wire::kReboot, &SdkSession::onReboot},
        {wire::kPlaybackByName, &SdkSession::onStreamStart},
        {wire::kDownloadByName, &SdkSession::onStreamStart},
        {wire::kUpgradeStart, &SdkSession::onUpgrade},
        {wire::kUpgradeData, &SdkSession::onUpgrade},
        {wire::kUpgradeAbort, &SdkSession::onUpgrade},
    };
    return table;
}

void SdkSession::handle(const wire::Header& h, const std::string& payload) {
    // Journalled before the reply, so a client that has its answer finds the line.
    std::string line = describeRequest(h, payload);
    if (m_ctx.options.journalBytes && h.command == wire::kSetConfig && payload.size() >= 4) {
        static const char kHex[] = "0123456789abcdef";
        line += " data=";
        for (size_t i = 4; i < payload.size(); ++i) {
            const auto b = static_cast<uint8_t>(payload[i]);
            line += kHex[b >> 4];
            line += kHex[b & 0xF];
        }
    }
    if (!line.empty()) {
        m_ctx.journal(m_dev, line);
    }
    int64_t lateMs = 0;
    if (m_ctx.faults.on("sdk-late", m_dev.index, &lateMs) && lateMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(lateMs));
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
        if (ok) {
            m_dev.log.append(DeviceLog::now(), DeviceLog::kLogin, 0, user);
            m_loginUser = user;
        }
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

namespace {

int32_t statusOf(RecordStore::Result r) {
    switch (r) {
        case RecordStore::kOk:
            return wire::kOk;
        case RecordStore::kNoRecord:
            return wire::kNoRecord;
        default:
            return wire::kBadRequest;
    }
}

// The system record (command 49) carries the device clock: year, month, day at 44, 48, 52,
// hour, minute, second at 60, 64, 68 (i32).
constexpr uint32_t kSystemCommand = 49;
constexpr uint32_t kDiskCommand = 80;
constexpr size_t kClockDate = 44;
constexpr size_t kClockTime = 60;

}  // namespace

void SdkSession::putClockIntoSystemRecord(std::string* record) {
    if (record->size() < kClockTime + 12) {
        return;
    }
    uint8_t t[24];
    if (m_dev.deviceTime.size() == 24) {
        std::memcpy(t, m_dev.deviceTime.data(), 24);
    } else if (ORLEX::Bytes::loadLE32(record->data() + kClockDate) == 0) {
        putTime(t, localNow());
    } else {
        return;  // a record seeded with a clock of its own keeps it until the clock is set
    }
    std::memcpy(&(*record)[kClockDate], t, 12);
    std::memcpy(&(*record)[kClockTime], t + 12, 12);
}

void SdkSession::setClockFromSystemRecord(const std::string& record) {
    if (record.size() < kClockTime + 12) {
        return;
    }
    uint8_t t[24];
    std::memcpy(t, record.data() + kClockDate, 12);
    std::memcpy(t + 12, record.data() + kClockTime, 12);
    // A clock the device cannot hold leaves it as it was.
    if (timeOf(t) >= 0) {
        m_dev.deviceTime.assign(t, t + 24);
    }
}

void SdkSession::onRecord(const wire::Header& h, const std::string& payload) {
    if (payload.size() < 4) {
        reply(h, wire::kBadRequest);
        return;
    }
    const uint32_t command = ORLEX::Bytes::loadLE32(payload.data());
    const std::string bytes = payload.substr(4);
    if (command == kBadPixelTest && h.command == wire::kGetConfig) {
        // The camera runs its bad-pixel test during this read: it answers (with
        // nothing) once the test is done, or never with the hang fault.
        if (m_ctx.faults.on("bad-pixel-hang", m_dev.index)) {
            return;
        }
        int64_t ms = kBadPixelTestMs;
        m_ctx.faults.on("bad-pixel-ms", m_dev.index, &ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max<int64_t>(ms, 0)));
        reply(h, wire::kOk, std::string());
        return;
    }
    if (m_ctx.faults.onValue(h.command == wire::kSetConfig ? "fail-write" : "fail-read",
                             m_dev.index, command)) {
        reply(h, wire::kNotSupported);
        return;
    }
    RecordStore::Result r;
    std::string record;
    bool restart = false;
    {
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        m_dev.store.setChannels(m_dev.channels);
        if (h.command == wire::kSetConfig) {
            r = m_dev.store.write(Space::kConfig, command, h.channel, bytes);
            if (r == RecordStore::kOk) {
                m_dev.log.append(DeviceLog::now(), DeviceLog::kConfigSave, 0, std::string());
            }
            if (r == RecordStore::kOk && command == kSystemCommand) {
                setClockFromSystemRecord(bytes);
            }
            if (r == RecordStore::kOk && command == kDiskCommand && h.channel == 0) {
                const DiskControlResult done = applyDiskControl(bytes, m_dev.store);
                r = done == DiskControlResult::kRefused ? RecordStore::kWrongSize : r;
                restart = done == DiskControlResult::kRestart;
            }
        } else if (h.command == wire::kTransact && !bytes.empty()) {
            // The generic transaction keeps what it is given, whatever the record's size.
            r = m_dev.store.put(Space::kConfig, command, h.channel, bytes);
        } else if (h.command == wire::kGetConfig && command == kClearLogCommand && !bytes.empty() &&
                   bytes[0] == 0) {
            m_dev.log.clear();
            m_dev.log.append(DeviceLog::now(), DeviceLog::kLogCleared, 0, std::string());
            record.assign(kClearLogAnswer, '\0');
            r = RecordStore::kOk;
        } else if (h.command == wire::kGetConfig && command == kRecordSearchCommand) {
            record = searchRecordsByCommand(bytes);
            r = RecordStore::kOk;
        } else {
            r = m_dev.store.read(Space::kConfig, command, h.channel, &record);
            // A read with a request block of a command the device keeps nothing for (the
            // pane commands) is done and answers nothing.
            if (r == RecordStore::kNoRecord && h.command == wire::kGetConfig && !bytes.empty()) {
                r = RecordStore::kOk;
            }
            if (r == RecordStore::kOk && command == kSystemCommand) {
                putClockIntoSystemRecord(&record);
            }
            if (r == RecordStore::kOk && command == kThermalMatrixCommand &&
                advanceThermalMatrix(&record)) {
                m_dev.store.put(Space::kConfig, command, h.channel, record);
            }
        }
    }
    reply(h, statusOf(r), r == RecordStore::kOk ? record : std::string());
    if (restart) {
        restartDevice();
    }
}

void SdkSession::onAbility(const wire::Header& h, const std::string& payload) {
    if (payload.size() < 4) {
        reply(h, wire::kBadRequest);
        return;
    }
    const uint32_t type = ORLEX::Bytes::loadLE32(payload.data());
    std::string record;
    RecordStore::Result r;
    bool answered = !m_ctx.faults.onValue("fail-ability", m_dev.index, type);
    {
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        // A device whose profiles list its abilities answers those only.
        answered = answered && (!m_dev.abilitiesListed || m_dev.abilities.count(type) != 0);
    }
    if (!answered) {
        reply(h, wire::kNotSupported);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        r = m_dev.store.read(Space::kAbility, type, 0, &record);
        // Unless seeded, the version and serial abilities answer the texts the device
        // reports now (the search channel can change them).
        if (r == RecordStore::kNoRecord &&
            (type == SDK_ABILITY_VERSION || type == SDK_ABILITY_SERIAL)) {
            record =
                getText(m_dev.payload.data(), type == SDK_ABILITY_VERSION ? kSwVersion : kDevNo);
            record.push_back('\0');
            r = RecordStore::kOk;
        }
    }
    reply(h, r == RecordStore::kOk ? wire::kOk : wire::kNotSupported,
          r == RecordStore::kOk ? record : std::string());
}

void SdkSession::onStore(const wire::Header& h, const std::string& payload) {
    Space space = Space::kConfig;
    if (payload.size() < 8 || !spaceOfStore(ORLEX::Bytes::loadLE32(payload.data()), &space)) {
        reply(h, wire::kBadRequest);
        return;
    }
    const uint32_t number = ORLEX::Bytes::loadLE32(payload.data() + 4);
    const std::string bytes = payload.substr(8);
    const bool set = h.command == wire::kStoreSet;
    if (space == Space::kState && m_ctx.faults.onValue("fail-state", m_dev.index, number)) {
        reply(h, wire::kNotSupported);
        return;
    }
    if (space == Space::kAlarmIO && m_ctx.faults.onValue("fail-alarm-io", m_dev.index, number)) {
        reply(h, wire::kNotSupported);
        return;
    }
    if (space == Space::kConfigFile) {
        onConfigFile(h, set, bytes);
        return;
    }
    std::string record;
    int32_t status = wire::kOk;
    {
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        m_dev.store.setChannels(m_dev.channels);
        if (space == Space::kUserLock) {
            // The lock state of the user the request names.
            status = set ? wire::kBadRequest : wire::kOk;
            record.assign(1, m_dev.lockedOut.count(bytes) ? '\1' : '\0');
        } else if (set) {
            status = statusOf(m_dev.store.write(space, number, h.channel, bytes));
        } else if (space == Space::kLog && !m_dev.store.has(space, number, h.channel)) {
            // The device's own log, by the query's range (a seeded log record answers as is).
            record = m_dev.log.query(bytes);
        } else {
            // Reads ignore what the request adds (a log's filter and range).
            status = statusOf(m_dev.store.read(space, number, h.channel, &record));
        }
    }
    reply(h, status, status == wire::kOk ? record : std::string());
}

void SdkSession::restartDevice() {
    if (m_ctx.options.restartMs > 0) {
        if (m_ctx.goOffline) {
            m_ctx.goOffline(m_dev.index, m_ctx.options.restartMs);
        }
        m_closing = true;
    }
}

void SdkSession::onConfigFile(const wire::Header& h, bool import, const std::string& bytes) {
    if (!import) {
        std::string file;
        {
            std::lock_guard<std::mutex> lock(m_dev.mutex);
            file = exportConfigFile(m_dev.store);
        }
        reply(h, wire::kOk, file);
        return;
    }
    bool taken = !m_ctx.faults.on("refuse-import", m_dev.index);
    if (taken) {
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        std::string error;
        taken = importConfigFile(bytes, m_dev.store, &error);
    }
    if (!taken) {
        reply(h, wire::kBadRequest);
        return;
    }
    // The device restarts with the imported records, as after a reboot.
    reply(h, wire::kOk);
    restartDevice();
}

void SdkSession::onDeviceCall(const wire::Header& h, const std::string& payload) {
    // Calls a device carries out without a record to read back: they are journalled and
    // answered once their payload has the size of the request.
    size_t want = 0;
    switch (h.command) {
        case wire::kPtz:
            want = 12;
            break;
        case wire::kPtzEx:
            want = 20;
            break;
        case wire::kDiskControl:
            if (payload.size() >= 4 &&
                ORLEX::Bytes::loadLE32(payload.data()) == SDK_DISK_CONTROL_RECORD) {
                bool done = false;
                {
                    std::lock_guard<std::mutex> lock(m_dev.mutex);
                    done = applyDiskStateControl(payload.substr(4), m_dev.store);
                }
                reply(h, done ? wire::kOk : wire::kBadRequest);
                return;
            }
            want = 8;
            break;
        case wire::kTalkFormat:
            want = 16;
            break;
        case wire::kUnlockUser: {
            std::lock_guard<std::mutex> lock(m_dev.mutex);
            reply(h, m_dev.lockedOut.erase(payload) ? wire::kOk : wire::kNoRecord);
            return;
        }
        case wire::kUserOperate: {
            // Group records for operations 0..2, user records for 3..6; 2, 5 and 6 carry the
            // record as read too. The device's table changes as the operation says, when the
            // account rules let it.
            if (payload.size() < 4) {
                reply(h, wire::kBadRequest);
                return;
            }
            const uint32_t op = ORLEX::Bytes::loadLE32(payload.data());
            const size_t record = op <= 2 ? SDK_GROUP_RECORD_SIZE : SDK_USER_RECORD_SIZE;
            const bool two = op == 2 || op == 5 || op == 6;
            want = op > SDK_USER_OP_LAST ? 0 : 4 + record * (two ? 2 : 1);
            if (want == 0 || payload.size() != want) {
                break;
            }
            reply(h, operateUsers(op, payload.data() + 4,
                                  two ? payload.data() + 4 + record : nullptr));
            return;
        }
        default:
            break;
    }
    reply(h, want != 0 && payload.size() == want ? wire::kOk : wire::kBadRequest);
}

int32_t SdkSession::operateUsers(uint32_t op, const char* record, const char* second) {
    std::lock_guard<std::mutex> lock(m_dev.mutex);
    std::string table;
    if (m_dev.store.read(Space::kUsers, 0, 0, &table) != RecordStore::kOk) {
        return wire::kNoRecord;
    }
    const UserTable::Done done = UserTable::apply(table, op, record, second, m_loginUser);
    if (done.result == UserTable::Result::WrongPassword) {
        return wire::kBadLogin;
    }
    if (done.result != UserTable::Result::Ok ||
        m_dev.store.write(Space::kUsers, 0, 0, table) != RecordStore::kOk) {
        return wire::kNoRecord;
    }
    m_dev.log.append(DeviceLog::now(), done.logCode, 0, done.name);
    return wire::kOk;
}

void SdkSession::onReboot(const wire::Header& h, const std::string&) {
    reply(h, wire::kOk);
    // The device goes away for the reboot time; every session of it ends.
    if (m_ctx.goOffline) {
        m_ctx.goOffline(m_dev.index, m_ctx.options.rebootMs);
    }
    m_closing = true;
}

void SdkSession::onUpgrade(const wire::Header& h, const std::string& payload) {
    if (!m_upgrade) {
        m_upgrade =
            std::make_unique<SdkUpgrade>(m_ctx, m_dev, [this](int32_t total, int32_t count) {
                std::string p;
                wire::appendU32(p, static_cast<uint32_t>(total));
                wire::appendU32(p, static_cast<uint32_t>(count));
                return send(wire::kUpgradeProgress, wire::kFlagEvent, 0, 0, 0, p);
            });
    }
    switch (h.command) {
        case wire::kUpgradeStart:
            if (payload.size() < 4 || payload.size() > 4 + 260) {
                reply(h, wire::kBadRequest);
                return;
            }
            reply(h, m_upgrade->start(ORLEX::Bytes::loadLE32(payload.data()), payload.substr(4))
                         ? wire::kOk
                         : wire::kBadRequest);
            return;
        case wire::kUpgradeData:
            // Data frames have no reply; the device reports what it received.
            m_upgrade->data(payload.data(), payload.size());
            return;
        default:
            m_upgrade->abort();
            reply(h, wire::kOk);
            return;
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
            putTime(reinterpret_cast<uint8_t*>(&t[0]), localNow());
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
    if (m_ctx.faults.onValue("fail-reset", m_dev.index, mask)) {
        reply(h, wire::kNotSupported);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        ++m_dev.resets;
        m_dev.lastResetMask = mask;
        if (mask & SDK_RESET_ALL) {
            m_dev.seedRecords();
        } else {
            m_dev.restoreAreas(mask);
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
    const auto* p = reinterpret_cast<const uint8_t*>(payload.data());
    const size_t n = payload.size();
    int64_t from = 0;
    switch (h.command) {
        case wire::kLiveStart:
            if (n != 8) {
                break;
            }
            if (m_ctx.faults.onValue("fail-live", m_dev.index, h.channel)) {
                reply(h, wire::kNotSupported);
                return;
            }
            startStream(h, DevStream::kLive, ORLEX::Bytes::loadLE32(p),
                        ORLEX::Bytes::loadLE32(p + 4), 0, 0);
            return;
        case wire::kTalkStart:
            if (n != 4) {
                break;
            }
            startStream(h, DevStream::kTalk, ORLEX::Bytes::loadLE32(p), 0, 0, 0);
            return;
        case wire::kPlaybackStart:
        case wire::kDownloadStart: {
            if (n != 56) {
                break;
            }
            const int64_t seconds = rangeSeconds(payload, 8, &from);
            // A playback's u32 is its stream type; a download's the file type (main stream).
            const uint32_t streamType =
                h.command == wire::kPlaybackStart ? ORLEX::Bytes::loadLE32(p + 4) : 0;
            startStream(
                h, h.command == wire::kPlaybackStart ? DevStream::kPlayback : DevStream::kDownload,
                ORLEX::Bytes::loadLE32(p), streamType, from, seconds);
            return;
        }
        case wire::kPlaybackByName:
        case wire::kDownloadByName: {
            if (n != 4 + kFileRecord) {
                break;
            }
            // The file's own range; its channel is the request's.
            const int64_t seconds = rangeSeconds(payload, 4 + kFileStart, &from);
            SDK_FILEINFO file{};
            std::memcpy(&file, p + 4, sizeof file);
            startStream(
                h, h.command == wire::kPlaybackByName ? DevStream::kPlayback : DevStream::kDownload,
                ORLEX::Bytes::loadLE32(p), 0, from, seconds,
                h.command == wire::kDownloadByName && isPictureRecord(file));
            return;
        }
        default:
            break;
    }
    reply(h, wire::kBadRequest);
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
    const int64_t seconds = rangeSeconds(payload, 4, &from);
    std::string out;
    if (seconds <= 0) {
        return out;
    }
    const uint32_t type = ORLEX::Bytes::loadLE32(payload.data());
    for (const SDK_FILEINFO& f : findRecordFiles(channel, type, from, from + seconds)) {
        out.append(reinterpret_cast<const char*>(&f), sizeof f);
    }
    return out;
}

void SdkSession::startStream(const wire::Header& h, DevStream::Kind kind, uint32_t id,
                             uint32_t streamType, int64_t from, int64_t seconds, bool picture) {
    if (h.channel < 0 || h.channel >= m_dev.channels) {
        reply(h, wire::kBadRequest);
        return;
    }
    auto s = std::make_unique<DevStream>();
    s->kind = kind;
    s->id = id;
    s->channel = h.channel;
    s->ulaw = m_dev.ulaw;
    uint32_t total = 0;
    if (kind != DevStream::kTalk) {
        // Live stream type 3 is the sub stream; everything else shows the main clip.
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
        s->start = localNow();
    } else if (picture) {
        // A snapshot of the channel's live picture at its time.
        std::string error;
        s->picture = encodeJpeg(s->clip->profile(), m_dev.index, h.channel,
                                static_cast<int>(from % 1000), &error);
        if (s->picture.empty()) {
            m_ctx.log(false, "device %d: no picture: %s", m_dev.index, error.c_str());
            reply(h, wire::kNotSupported);
            return;
        }
        total = static_cast<uint32_t>(s->picture.size());
    } else if (kind == DevStream::kPlayback || kind == DevStream::kDownload) {
        const int64_t secs = std::min(seconds, kMaxRecordSeconds);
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
            if (!s.picture.empty() && !streamData(s.id, SDK_DATA_VIDEO, s.picture)) {
                return;
            }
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
