#pragma once

// One firmware upgrade of a login: the file to send, the thread that sends it after
// SDK_BeginUpgrade, and the progress callback, which the device's progress events reach on
// the login's reader thread. Private to the library.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/tessera/TesseraTypes.h"

namespace tessera {

class TesseraUpgrade {
public:
    TesseraUpgrade(int32_t loginId, std::string path, uint64_t size, fUpgradeCallBack cb,
                   void* user);
    ~TesseraUpgrade();

    int32_t handle = 0;  // set when registered
    const int32_t loginId;

    // Announces the file to the device and starts the sending thread. SDK_ERR_*.
    int begin();
    bool begun() const { return m_begun.load(); }
    // Reports progress (reader thread); nothing after close().
    void report(int32_t total, int32_t count);
    // Stops sending, joins the thread; no report runs after it returns (also from inside
    // the callback). Any thread.
    void close();

private:
    void sendLoop();

    const std::string m_path;
    const uint64_t m_size;
    std::atomic<bool> m_begun{false};
    std::atomic<bool> m_stop{false};
    std::thread m_sender;
    std::mutex m_threadMutex;  // guards m_sender's start and join

    // Held while the callback runs; recursive so the callback may close its own upgrade.
    std::recursive_mutex m_cbMutex;
    fUpgradeCallBack m_cb;  // @GuardedBy m_cbMutex
    void* m_user;           // @GuardedBy m_cbMutex
    bool m_closed = false;  // @GuardedBy m_cbMutex
};

}  // namespace tessera
