#pragma once

// Bytes per second a stream received over the last two seconds, in ten 200 ms buckets on the
// steady clock. Any thread.

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>

namespace tessera {

class BitRateMeter {
public:
    using Clock = std::chrono::steady_clock;

    void add(uint64_t bytes, Clock::time_point now = Clock::now());
    // Bytes per second over the window that ends now (the time the stream has run when that
    // is shorter).
    int32_t rate(Clock::time_point now = Clock::now());

private:
    static constexpr int kBuckets = 10;
    static constexpr int64_t kBucketMs = 200;
    // Moves the window to now, clearing the buckets it passed; m_mutex held.
    void advanceLocked(int64_t nowMs);

    std::mutex m_mutex;
    std::array<uint64_t, kBuckets> m_bytes{};  // @GuardedBy m_mutex
    int64_t m_bucket = -1;                     // @GuardedBy m_mutex: index of the newest
    int64_t m_firstBucket = -1;                // @GuardedBy m_mutex: first one with data
};

}  // namespace tessera
