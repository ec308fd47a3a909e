#include "tools/devsim/SdkUpgrade.h"

#include <chrono>

#include "platform/tessera/TesseraTypes.h"
#include "tools/devsim/SimDevice.h"
#include "tools/devsim/UpgradeSession.h"

namespace devsim {

SdkUpgrade::SdkUpgrade(SimContext& ctx, SimDevice& dev, Report report)
    : m_ctx(ctx), m_dev(dev), m_report(std::move(report)) {}

SdkUpgrade::~SdkUpgrade() {
    stopWriter();
    if (m_file) {
        std::fclose(m_file);
        std::remove(m_part.c_str());
    }
}

void SdkUpgrade::stopWriter() {
    m_stop = true;
    if (m_writer.joinable()) {
        m_writer.join();
    }
    m_stop = false;
}

bool SdkUpgrade::start(uint32_t size, const std::string& name) {
    abort();
    if (m_ctx.faults.on("sdk-upgrade-refuse", m_dev.index)) {
        m_ctx.log(false, "device %d: SDK upgrade refused (fault)", m_dev.index);
        return false;
    }
    if (size == 0 || size > m_ctx.options.maxUpgradeBytes) {
        m_ctx.log(false, "device %d: SDK upgrade of %u bytes refused", m_dev.index, size);
        return false;
    }
    int seq;
    {
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        seq = m_dev.upgrades + 1;
    }
    char prefix[48];
    std::snprintf(prefix, sizeof prefix, "/dev%03d-%d-", m_dev.index, seq);
    m_name = name;
    m_path = m_ctx.options.upgradeDir + prefix + UpgradeSession::safeName(name);
    m_part = m_path + ".part";
    m_file = std::fopen(m_part.c_str(), "wb");
    if (!m_file) {
        m_ctx.log(false, "device %d: cannot create %s", m_dev.index, m_part.c_str());
        return false;
    }
    m_size = size;
    m_got = 0;
    m_sha = std::make_unique<Poco::SHA2Engine>(Poco::SHA2Engine::SHA_256);
    return true;
}

void SdkUpgrade::data(const char* bytes, size_t n) {
    if (!m_file) {
        return;
    }
    if (n > m_size - m_got || std::fwrite(bytes, 1, n, m_file) != n) {
        // More than announced, or the disk is full: the upgrade fails.
        abort();
        return;
    }
    m_sha->update(bytes, n);
    m_got += static_cast<uint32_t>(n);
    m_report(static_cast<int32_t>(m_size), static_cast<int32_t>(m_got));
    if (m_got == m_size) {
        finish();
    }
}

void SdkUpgrade::abort() {
    stopWriter();
    if (!m_file) {
        return;
    }
    std::fclose(m_file);
    m_file = nullptr;
    std::remove(m_part.c_str());
    m_report(0, SDK_UPGRADE_FAILED);
}

void SdkUpgrade::finish() {
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!closed) {
        std::remove(m_part.c_str());
        m_report(0, SDK_UPGRADE_FAILED);
        return;
    }
    std::rename(m_part.c_str(), m_path.c_str());
    const std::string digest = Poco::DigestEngine::digestToHex(m_sha->digest());
    if (FILE* s = std::fopen((m_path + ".sha256").c_str(), "w")) {
        std::fprintf(s, "%s  %s\n", digest.c_str(), UpgradeSession::safeName(m_name).c_str());
        std::fclose(s);
    }
    {
        std::lock_guard<std::mutex> lock(m_dev.mutex);
        ++m_dev.upgrades;
        m_dev.lastUpgradeFile = m_path;
        m_dev.lastUpgradeName = m_name;
        m_dev.lastUpgradeSha256 = digest;
        m_dev.lastUpgradeSize = m_size;
    }
    m_ctx.log(false, "device %d: SDK firmware '%s' stored, sha256 %s", m_dev.index, m_name.c_str(),
              digest.c_str());
    m_writer = std::thread([this] { writeLoop(); });
}

void SdkUpgrade::writeLoop() {
    // The device writes the firmware: 0, 10, ... 100 percent, one step per --upgrade-step-ms.
    // Faults: sdk-upgrade-stall=P falls silent at P percent, sdk-upgrade-fail=P ends there
    // with a failure.
    int64_t stallAt = -1;
    int64_t failAt = -1;
    const bool stall = m_ctx.faults.on("sdk-upgrade-stall", m_dev.index, &stallAt);
    const bool fail = m_ctx.faults.on("sdk-upgrade-fail", m_dev.index, &failAt);
    for (int percent = 0; percent <= 100 && !m_stop; percent += 10) {
        if (stall && percent >= stallAt) {
            return;
        }
        if (fail && percent >= failAt) {
            m_report(0, SDK_UPGRADE_FAILED);
            return;
        }
        if (!m_report(-1, percent)) {
            return;
        }
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(m_ctx.options.upgradeStepMs);
        while (!m_stop && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    if (!m_stop) {
        {
            // The new firmware starts the device.
            std::lock_guard<std::mutex> lock(m_dev.mutex);
            m_dev.log.append(DeviceLog::now(), DeviceLog::kReboot, 0, std::string());
        }
        m_report(0, SDK_UPGRADE_DONE);
    }
}

}  // namespace devsim
