#include "tools/devsim/SdkJournal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tools/devsim/RecordSizes.h"

namespace devsim {

namespace wire = tessera::wire;

namespace {

constexpr size_t kFileRecord = 204;  // SDK_FILEINFO
constexpr size_t kFileName = 4;      // name[128] at 4
constexpr size_t kFileStart = 136;   // start and end times

// FNV-1a 32 of bytes, the digest journal lines give of records ("len=52 digest=0a1b2c3d").
std::string digestText(const char* data, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        h = (h ^ static_cast<uint8_t>(data[i])) * 16777619u;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%08x", h);
    return text;
}

// A name from the peer, as far as it is printable text.
std::string nameText(const char* p, size_t n) {
    std::string s(p, strnlen(p, n));
    for (char& c : s) {
        if (static_cast<unsigned char>(c) < 0x20 || c == ' ') {
            c = '_';
        }
    }
    return s;
}

}  // namespace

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

std::string describeRequest(const wire::Header& h, const std::string& payload) {
    const auto* p = reinterpret_cast<const uint8_t*>(payload.data());
    const size_t n = payload.size();
    const std::string ch = " ch=" + std::to_string(h.channel);
    const std::string len = " len=" + std::to_string(n);
    auto u32at = [&](size_t at) { return std::to_string(ORLEX::Bytes::loadLE32(p + at)); };
    auto i32at = [&](size_t at) {
        return std::to_string(static_cast<int32_t>(ORLEX::Bytes::loadLE32(p + at)));
    };
    // Named signed words from offset `at` on ("code=14 value=1 stop=0").
    auto words = [&](size_t at, std::initializer_list<const char*> names) {
        std::string s;
        for (const char* name : names) {
            s += std::string(" ") + name + "=" + i32at(at);
            at += 4;
        }
        return s;
    };
    // u32 at `at`, then from and to; the stream requests and the file search.
    auto range = [&](const char* what, const char* key, size_t at) {
        std::string s = what + ch;
        if (n < at + 52) {
            return s + len;
        }
        return s + " " + key + "=" + u32at(at) + " from=" + timeText(p + at + 4) +
               " to=" + timeText(p + at + 28);
    };
    // A file record after the stream id: its name and range.
    auto byName = [&](const char* what) {
        std::string s = what + ch;
        if (n != 4 + kFileRecord) {
            return s + len;
        }
        const uint8_t* f = p + 4;
        return s + " name=" + nameText(reinterpret_cast<const char*>(f + kFileName), 128) +
               " from=" + timeText(f + kFileStart) + " to=" + timeText(f + kFileStart + 24);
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
        case wire::kUpgradeData:
            return std::string();
        case wire::kGetConfig:
        case wire::kSetConfig:
        case wire::kTransact: {
            const char* what = h.command == wire::kGetConfig   ? "get-config"
                               : h.command == wire::kSetConfig ? "set-config"
                                                               : "transact";
            if (n < 4) {
                return what + ch + len;
            }
            std::string s = what + ch + " command=" + u32at(0);
            if (h.command == wire::kGetConfig) {
                // A read sends no record; what follows the command is a request block.
                return s + " len=0" + (n > 4 ? " in=" + std::to_string(n - 4) : "");
            }
            return s + " len=" + std::to_string(n - 4);
        }
        case wire::kAbility:
            return n < 4 ? "ability" + ch : "ability" + ch + " type=" + u32at(0);
        case wire::kStoreGet:
        case wire::kStoreSet: {
            Space space = Space::kConfig;
            if (n < 8 || !spaceOfStore(ORLEX::Bytes::loadLE32(p), &space)) {
                return (h.command == wire::kStoreGet ? "store-get" : "store-set") + ch + len;
            }
            std::string s = h.command == wire::kStoreGet ? spaceName(space)
                                                         : std::string("set-") + spaceName(space);
            s += ch + " number=" + u32at(4);
            if (h.command == wire::kStoreSet) {
                return s + " len=" + std::to_string(n - 8) +
                       " digest=" + digestText(payload.data() + 8, n - 8);
            }
            if (space == Space::kLog && n == 8 + 52) {
                return s + " filter=" + i32at(8) + " from=" + timeText(p + 12) +
                       " to=" + timeText(p + 36);
            }
            if (space == Space::kUserLock) {
                return s + " name=" + nameText(payload.data() + 8, n - 8);
            }
            return s;
        }
        case wire::kSetTime:
            return n < 24 ? "set-time" + len : "set-time time=" + timeText(p);
        case wire::kGetTime:
            return "get-time";
        case wire::kReset: {
            if (n < 4) {
                return "reset" + len;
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
            return n < 8 ? "live" + ch + len : "live" + ch + " stream=" + u32at(4);
        case wire::kStreamStop:
            return "stream-stop";
        case wire::kPlaybackStart:
            return range("playback", "stream", 4);
        case wire::kPlaybackCtrl:
            return n < 12 ? "playback-ctrl" + len
                          : "playback-ctrl op=" + u32at(4) + " value=" + i32at(8);
        case wire::kDownloadStart:
            return range("download", "type", 4);
        case wire::kFindFile:
            return range("find-file", "type", 0);
        case wire::kTalkStart:
            return "talk" + ch;
        case wire::kPtz:
            return n != 12 ? "ptz" + ch + len : "ptz" + ch + words(0, {"code", "value", "stop"});
        case wire::kPtzEx:
            return n != 20 ? "ptzex" + ch + len
                           : "ptzex" + ch + words(0, {"code", "p1", "p2", "p3", "p4"});
        case wire::kReboot:
            return "reboot";
        case wire::kDiskControl:
            if (n == 16) {  // operation 2 with its 12-byte record
                return "disk-control" + words(0, {"op", "size", "entry", "action"});
            }
            return n != 8 ? "disk-control" + len : "disk-control" + words(0, {"op", "param"});
        case wire::kUserOperate:
            return n < 4 ? "user-op" + len
                         : "user-op op=" + u32at(0) + " len=" + std::to_string(n - 4) +
                               " digest=" + digestText(payload.data() + 4, n - 4);
        case wire::kUnlockUser:
            return "unlock-user name=" + nameText(payload.data(), n);
        case wire::kTalkFormat:
            return n != 16 ? "talk-format" + len
                           : "talk-format" + words(0, {"type", "encode", "bits", "rate"});
        case wire::kPlaybackByName:
            return byName("playback-name");
        case wire::kDownloadByName:
            return byName("download-name");
        case wire::kUpgradeStart:
            return n < 4 ? "upgrade-start" + len
                         : "upgrade-start size=" + u32at(0) +
                               " name=" + nameText(payload.data() + 4, n - 4);
        case wire::kUpgradeAbort:
            return "upgrade-abort";
        default:
            return "command=" + std::to_string(h.command) + ch;
    }
}

}  // namespace devsim
