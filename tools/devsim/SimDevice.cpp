#include "tools/devsim/SimDevice.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tools/devsim/ConfigFile.h"
#include "tools/devsim/UserTable.h"

namespace devsim {

namespace {

std::string fmt(const char* f, int a, int b = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

bool parseU16(const std::string& v, uint16_t* out) {
    char* end = nullptr;
    unsigned long n = std::strtoul(v.c_str(), &end, 0);
    if (v.empty() || *end != 0 || n > 0xFFFF) {
        return false;
    }
    *out = static_cast<uint16_t>(n);
    return true;
}

}  // namespace

SimDevice::Profile SimDevice::defaultProfile(int index) {
    Profile s;
    s.id0 = static_cast<uint16_t>(0x1000 + index);
    s.id1 = static_cast<uint16_t>(0x2000 + index);
    s.name = fmt("devsim-%03d", index);
    s.ip = fmt("192.168.%d.%d", 1 + (index / 200), 10 + (index % 200));
    s.mask = "255.255.255.0";
    s.gateway = fmt("192.168.%d.1", 1 + (index / 200));
    s.mac = fmt("02-00-00-00-%02X-%02X", (index >> 8) & 0xFF, index & 0xFF);
    s.dns1 = "192.168.1.1";
    s.dns2 = "0.0.0.0";
    s.model = "QC-100";
    s.devno = "QEL-IPC-" + macDigits(s.mac);
    s.vendor = "devsim";
    s.hwVersion = "HW1.0";
    s.version = "V1.0.0 build 260101";
    s.uuid = fmt("devsim-uuid-%06d", index);
    s.cmei = fmt("CMEI%08d", index);
    s.user = "admin";
    s.password = "admin";
    s.key = fmt("KEY-%06d", index);
    return s;
}

bool SimDevice::parseProfile(const std::string& line, int index, Profile* profile,
                             std::string* error) {
    *profile = defaultProfile(index);
    std::istringstream in(line);
    std::string item;
    while (in >> item) {
        auto eq = item.find('=');
        if (eq == std::string::npos) {
            *error = "expected key=value: " + item;
            return false;
        }
        std::string k = item.substr(0, eq), v = item.substr(eq + 1);
        std::map<std::string, std::string*> texts = {
            {"name", &profile->name},
            {"ip", &profile->ip},
            {"mask", &profile->mask},
            {"gateway", &profile->gateway},
            {"mac", &profile->mac},
            {"dns1", &profile->dns1},
            {"dns2", &profile->dns2},
            {"model", &profile->model},
            {"devno", &profile->devno},
            {"vendor", &profile->vendor},
            {"hwversion", &profile->hwVersion},
            {"version", &profile->version},
            {"uuid", &profile->uuid},
            {"cmei", &profile->cmei},
            {"user", &profile->user},
            {"password", &profile->password},
            {"key", &profile->key},
        };
        auto t = texts.find(k);
        bool ok = true;
        if (t != texts.end()) {
            *t->second = v;
        } else if (k == "id0") {
            ok = parseU16(v, &profile->id0);
        } else if (k == "id1") {
            ok = parseU16(v, &profile->id1);
        } else if (k == "port") {
            ok = parseU16(v, &profile->port);
        } else if (k == "codec") {
            ok = v == "h264" || v == "h265";
            profile->h265 = v == "h265";
        } else if (k == "audio") {
            ok = v == "alaw" || v == "ulaw";
            profile->ulaw = v == "ulaw";
        } else if (k == "profile" || k == "locked") {
            std::vector<std::string>& list = k == "profile" ? profile->profiles : profile->locked;
            std::istringstream names(v);
            std::string name;
            while (std::getline(names, name, ',')) {
                if (!name.empty()) {
                    list.push_back(name);
                }
            }
        } else if (k == "channels") {
            uint16_t c = 0;
            ok = parseU16(v, &c) && c >= 1 && c <= 32;
            profile->channels = static_cast<uint8_t>(c);
        } else {
            *error = "unknown key: " + k;
            return false;
        }
        if (!ok) {
            *error = "bad value: " + item;
            return false;
        }
    }
    return true;
}

std::string SimDevice::macDigits(const std::string& macText) {
    std::string d;
    for (char c : macText) {
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            d += c;
        }
    }
    return d.substr(0, 12);
}

SimDevice::SimDevice(int idx, const Profile& s)
    : index(idx),
      id0(s.id0),
      id1(s.id1),
      user(s.user),
      password(s.password),
      channels(s.channels),
      h265(s.h265),
      ulaw(s.ulaw),
      port(s.port),
      started(std::chrono::steady_clock::now()),
      silentUntil(started),
      store(s.channels),
      lockedSeed(s.locked),
      offlineUntil(started) {
    uint8_t* p = payload.data();
    ORLEX::Bytes::storeLE32(p + kPort.offset, s.port);
    putText(p, kIp, s.ip);
    putText(p, kGateway, s.gateway);
    putText(p, kMask, s.mask);
    putText(p, kMac, s.mac);
    putText(p, kDns1, s.dns1);
    putText(p, kDns2, s.dns2);
    putText(p, kModel, s.model);
    putText(p, kDevNo, s.devno);
    putText(p, kName, s.name);
    putText(p, kVendor, s.vendor);
    putText(p, kHwVersion, s.hwVersion);
    putText(p, kSwVersion, s.version);
    putText(p, kUuid, s.uuid);
    putText(p, kCmei, s.cmei);
    // Opaque fields get recognisable values so a client that drops them shows up.
    for (size_t i = 0; i < 26; ++i) {
        p[196 + i] = static_cast<uint8_t>(0xB0 + i);
    }
    p[278] = 0x5A;
    p[282] = 0xA5;
    ORLEX::Bytes::storeLE32(p + 284, 0x01020304u);
    for (size_t i = 0; i < 32; ++i) {
        p[352 + i] = static_cast<uint8_t>(0xC0 + i);
    }
    ORLEX::Bytes::storeLE32(p + 384, 384);
    ORLEX::Bytes::storeLE32(p + 388, 388);
    ORLEX::Bytes::storeLE32(p + 392, 392);
    for (size_t i = 0; i < 4; ++i) {
        ORLEX::Bytes::storeLE32(p + 396 + 4 * i, 0x396u + static_cast<uint32_t>(i));
    }
    ORLEX::Bytes::storeLE32(p + kFreeMem.offset, 32u << 20);
    std::memcpy(key.data(), s.key.data(), s.key.size() < kKeySize ? s.key.size() : kKeySize);
    seedRecords();
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    log.seed(today);
}

SeedContext SimDevice::seedContext() {
    SeedContext ctx;
    ctx.device = index;
    ctx.channels = channels;
    ctx.name = getText(payload.data(), kName);
    ctx.devno = getText(payload.data(), kDevNo);
    ctx.version = getText(payload.data(), kSwVersion);
    ctx.ip = getText(payload.data(), kIp);
    ctx.mask = getText(payload.data(), kMask);
    ctx.gateway = getText(payload.data(), kGateway);
    ctx.mac = getText(payload.data(), kMac);
    ctx.dns1 = getText(payload.data(), kDns1);
    ctx.dns2 = getText(payload.data(), kDns2);
    return ctx;
}

void SimDevice::seedInto(RecordStore& target) {
    // What every device holds before its file's seeds: the channel count of the general
    // record, neutral colours and picture settings, the camera record (IR-cut mode at 15,
    // light mode at 24; the camera bytes of the device client library keep their offsets),
    // channel names and an exportable configuration file.
    static const std::vector<RecordSeed> builtin = [] {
        const char* lines[] = {
            "config 1 u8@181={channels}",
            "config 3 ch=all u8@240=128 u8@241=128 u8@242=128 u8@243=128",
            "config 231 ch=all u8@15=1 u8@24=2",
            "video-effect 0 ch=all hex@0=80808080",
            "encode-info 0 size=32x{channels} text@0+32x{channels}=\"Channel {i1}\"",
            "config-file 0 text@0=\"devsim configuration of {name}\"",
        };
        std::vector<RecordSeed> out;
        for (const char* line : lines) {
            RecordSeed seed;
            std::string error;
            if (RecordSeed::parse(line, &seed, &error)) {
                out.push_back(seed);
            }
        }
        return out;
    }();
    target.clear();
    target.setChannels(channels);
    const SeedContext ctx = seedContext();
    std::string error;
    for (const auto& seed : builtin) {
        seed.apply(ctx, target, &error);
    }
    // The accounts every device starts with (a device file's users record replaces them).
    target.put(Space::kUsers, 0, 0, UserTable::initial(user, password));
    for (const auto& seed : seeds) {
        seed.apply(ctx, target, &error);
    }
}

void SimDevice::seedRecords() {
    lockedOut = std::set<std::string>(lockedSeed.begin(), lockedSeed.end());
    seedInto(store);
}

void SimDevice::restoreAreas(uint32_t mask) {
    RecordStore fresh(channels);
    seedInto(fresh);
    for (const ResetArea& area : resetAreas()) {
        if ((mask & area.mask) == 0) {
            continue;
        }
        for (const ResetArea::Record& r : area.records) {
            store.restoreFrom(fresh, r.space, r.number);
        }
    }
}

void SimDevice::macBytes(uint8_t out[6]) {
    std::string d = macDigits(getText(payload.data(), kMac));
    for (int i = 0; i < 6; ++i) {
        out[i] = d.size() == 12
                     ? static_cast<uint8_t>(std::strtoul(d.substr(2 * i, 2).c_str(), nullptr, 16))
                     : 0;
    }
}

}  // namespace devsim
