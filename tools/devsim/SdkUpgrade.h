#pragma once

// The firmware upgrade of an SDK session: the announced file arrives in data frames and is
// stored with its SHA-256 (as the TCP upgrade stores it), the device reports the bytes it
// received, then writes the firmware and reports its percentage, then the end. Requests run
// on the session's thread; the writing phase on a thread of its own.

#include <Poco/SHA2Engine.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "tools/devsim/SimContext.h"

namespace devsim {

class SdkUpgrade {
public:
    // report sends one progress event (total, count as the SDK's upgrade callback takes
    // them); false when the connection is gone.
    using Report = std::function<bool(int32_t total, int32_t count)>;
    SdkUpgrade(SimContext& ctx, SimDevice& dev, Report report);
    ~SdkUpgrade();

    // A new upgrade of size bytes; the one before it is dropped. False when refused (size).
    bool start(uint32_t size, const std::string& name);
    // The next bytes of the file (nothing while no upgrade is receiving).
    void data(const char* bytes, size_t n);
    // Drops the upgrade; a running one is reported as failed.
    void abort();

private:
    void finish();
    void writeLoop();
    void stopWriter();

    SimContext& m_ctx;
    SimDevice& m_dev;
    Report m_report;
    FILE* m_file = nullptr;
    std::string m_part;  // the file while it arrives
    std::string m_path;
    std::string m_name;
    uint32_t m_size = 0;
    uint32_t m_got = 0;
    std::unique_ptr<Poco::SHA2Engine> m_sha;
    std::atomic<bool> m_stop{false};
    std::thread m_writer;
};

}  // namespace devsim
