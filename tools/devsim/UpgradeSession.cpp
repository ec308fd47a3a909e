#include "tools/devsim/UpgradeSession.h"

#include <Poco/DigestEngine.h>
#include <Poco/SHA2Engine.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <thread>
#include <vector>

#include "tools/devsim/SearchPacket.h"
#include "tools/devsim/SockUtil.h"

namespace devsim {

namespace {

// Waits of the device for the client's next packet or piece.
constexpr int kPacketWaitMs = 10000;
constexpr int kDataWaitMs = 30000;
constexpr int kCloseWaitMs = 30000;
constexpr size_t kFieldUser = 16;

std::string field(const uint8_t* p, size_t n) {
    size_t len = 0;
    while (len < n && p[len] != 0) {
        ++len;
    }
    return std::string(reinterpret_cast<const char*>(p), len);
}

std::string fileSha256(const std::string& path) {
    Poco::SHA2Engine sha(Poco::SHA2Engine::SHA_256);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        return std::string();
    }
    std::vector<char> buf(1 << 20);
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
        sha.update(buf.data(), n);
    }
    std::fclose(f);
    return Poco::DigestEngine::digestToHex(sha.digest());
}

}  // namespace

UpgradeSession::UpgradeSession(SimContext& ctx, SimDevice& dev, int fd)
    : m_ctx(ctx), m_dev(dev), m_fd(fd) {}

std::string UpgradeSession::safeName(const std::string& name) {
    std::string out;
    for (char c : name) {
        bool keep = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
        out += keep ? c : '_';
    }
    if (out.empty() || out[0] == '.') {
        out = "_" + out;
    }
    return out;
}

bool UpgradeSession::sendPacket(uint16_t type, uint16_t flag, uint16_t progress) {
    Packet p = makePacket(type, m_dev.id0, m_dev.id1);
    ORLEX::Bytes::storeLE16(p.data() + kOffFlag, flag);
    ORLEX::Bytes::storeLE16(p.data() + kOffProgress, progress);
    return writeFull(m_fd, p.data(), p.size(), m_ctx.stopping);
}

void UpgradeSession::run() {
    const int i = m_dev.index;
    Packet req;
    if (readFull(m_fd, req.data(), req.size(), kPacketWaitMs, m_ctx.stopping) != IoResult::kOk) {
        return;
    }
    if (ORLEX::Bytes::loadLE16(req.data()) != kMagic ||
        ORLEX::Bytes::loadLE16(req.data() + kOffType) != kUpgradeLogin) {
        m_ctx.log(false, "device %d: upgrade login packet of type 0x%04X refused", i,
                  ORLEX::Bytes::loadLE16(req.data() + kOffType));
        return;
    }
    std::string user = field(req.data() + 12, kFieldUser);
    std::string password = field(req.data() + 28, kFieldUser);
    {
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        if (user != m_dev.user.substr(0, kFieldUser) ||
            password != m_dev.password.substr(0, kFieldUser)) {
            m_ctx.log(false, "device %d: upgrade login of user '%s' refused", i, user.c_str());
            return;
        }
    }
    bool wrongType = m_ctx.faults.on("upgrade-login-type", i);
    if (!sendPacket(wrongType ? kUpgradeLoginReply + 1 : kUpgradeLoginReply, 1, 0) || wrongType) {
        waitPeerClose(m_fd, kCloseWaitMs, m_ctx.stopping);
        return;
    }

    if (readFull(m_fd, req.data(), req.size(), kPacketWaitMs, m_ctx.stopping) != IoResult::kOk) {
        return;
    }
    if (ORLEX::Bytes::loadLE16(req.data()) != kMagic ||
        ORLEX::Bytes::loadLE16(req.data() + kOffType) != kUpgradeInfo) {
        m_ctx.log(false, "device %d: expected file information, got type 0x%04X", i,
                  ORLEX::Bytes::loadLE16(req.data() + kOffType));
        return;
    }
    const uint8_t* info = req.data() + kPayloadOffset;
    uint32_t kind = ORLEX::Bytes::loadLE32(info);
    uint32_t size = ORLEX::Bytes::loadLE32(info + 4);
    std::string name = field(info + 8, 128);
    if (size == 0 || size > m_ctx.options.maxUpgradeBytes) {
        m_ctx.log(false, "device %d: upgrade of %u bytes refused", i, size);
        return;
    }
    m_ctx.log(true, "device %d: upgrade kind %u, %u bytes, '%s'", i, kind, size, name.c_str());
    if (!sendPacket(kUpgradeInfoReply, 1, 0)) {
        return;
    }
    if (!receiveFile(size, name)) {
        return;
    }
    reportProgress();
}

bool UpgradeSession::receiveFile(uint32_t size, const std::string& name) {
    const int i = m_dev.index;
    int seq;
    {
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        seq = m_dev.upgrades + 1;
    }
    char prefix[48];
    std::snprintf(prefix, sizeof prefix, "/dev%03d-%d-", i, seq);
    std::string path = m_ctx.options.upgradeDir + prefix + safeName(name);
    std::string part = path + ".part";
    FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) {
        m_ctx.log(false, "device %d: cannot create %s", i, part.c_str());
        return false;
    }
    int64_t closeAt = -1, stallAt = -1, v = 0;
    if (m_ctx.faults.on("upgrade-close", i, &v)) {
        closeAt = v;
    }
    if (m_ctx.faults.on("upgrade-stall", i, &v)) {
        stallAt = v;
    }

    std::vector<uint8_t> buf(256 * 1024);
    uint64_t got = 0;
    bool ok = true;
    while (got < size) {
        size_t want = std::min<uint64_t>(buf.size(), size - got);
        if (closeAt >= 0 && got + want > static_cast<uint64_t>(closeAt)) {
            want = static_cast<size_t>(closeAt - static_cast<int64_t>(got));
        }
        if (stallAt >= 0 && got + want > static_cast<uint64_t>(stallAt)) {
            want = static_cast<size_t>(stallAt - static_cast<int64_t>(got));
        }
        if (want == 0) {
            ok = false;
            if (got == static_cast<uint64_t>(stallAt)) {
                m_ctx.log(false, "device %d: upgrade stalled at %llu bytes", i,
                          static_cast<unsigned long long>(got));
                waitPeerClose(m_fd, kCloseWaitMs * 10, m_ctx.stopping);
            } else {
                m_ctx.log(false, "device %d: upgrade closed at %llu bytes", i,
                          static_cast<unsigned long long>(got));
            }
            break;
        }
        // Whatever has arrived, up to `want` bytes.
        IoResult r = readFull(m_fd, buf.data(), 1, kDataWaitMs, m_ctx.stopping);
        if (r != IoResult::kOk) {
            ok = false;
            break;
        }
        ssize_t more = want > 1 ? ::recv(m_fd, buf.data() + 1, want - 1, MSG_DONTWAIT) : 0;
        size_t n = 1 + (more > 0 ? static_cast<size_t>(more) : 0);
        if (std::fwrite(buf.data(), 1, n, f) != n) {
            ok = false;
            break;
        }
        got += n;
    }
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(part.c_str());
        return false;
    }
    std::rename(part.c_str(), path.c_str());
    // Hashed after the transfer, so the digest never slows the transfer down; the client
    // waits several seconds before it reads the first progress report anyway.
    std::string digest = fileSha256(path);
    if (FILE* s = std::fopen((path + ".sha256").c_str(), "w")) {
        std::fprintf(s, "%s  %s\n", digest.c_str(), safeName(name).c_str());
        std::fclose(s);
    }
    {
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        ++m_dev.upgrades;
        m_dev.lastUpgradeFile = path;
        m_dev.lastUpgradeName = name;
        m_dev.lastUpgradeSha256 = digest;
        m_dev.lastUpgradeSize = got;
    }
    m_ctx.log(false, "device %d: firmware '%s' stored, sha256 %s", i, name.c_str(), digest.c_str());
    return true;
}

void UpgradeSession::reportProgress() {
    const int i = m_dev.index;
    std::vector<uint16_t> steps;
    if (m_ctx.faults.on("progress-skip", i)) {
        steps = {50, 101};
    } else {
        for (uint16_t p = 10; p <= 100; p = static_cast<uint16_t>(p + 10)) {
            steps.push_back(p);
        }
        steps.push_back(101);
    }
    int64_t stallAt = -1, closeAt = -1, v = 0;
    if (m_ctx.faults.on("progress-stall", i, &v)) {
        stallAt = v;
    }
    if (m_ctx.faults.on("progress-close", i, &v)) {
        closeAt = v;
    }
    for (uint16_t p : steps) {
        std::this_thread::sleep_for(std::chrono::milliseconds(m_ctx.options.upgradeStepMs));
        if (m_ctx.stopping) {
            return;
        }
        if (!sendPacket(kUpgradeInfoReply, 1, p)) {
            return;
        }
        if (closeAt >= 0 && p >= closeAt) {
            return;
        }
        if (stallAt >= 0 && p >= stallAt) {
            break;
        }
    }
    // The client closes after the last report (or gives up on a stall).
    waitPeerClose(m_fd, stallAt >= 0 ? kCloseWaitMs * 40 : kCloseWaitMs, m_ctx.stopping);
}

}  // namespace devsim
