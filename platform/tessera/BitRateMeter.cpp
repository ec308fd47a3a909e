#include "platform/tessera/BitRateMeter.h"

#include <algorithm>

namespace tessera {

namespace {

int64_t millis(BitRateMeter::Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

}  // namespace

void BitRateMeter::advanceLocked(int64_t nowMs) {
    const int64_t bucket = nowMs / kBucketMs;
    if (m_bucket < 0) {
        m_bucket = bucket;
        return;
    }
    for (int64_t b = m_bucket + 1; b <= bucket && b <= m_bucket + kBuckets; ++b) {
        m_bytes[static_cast<size_t>(b % kBuckets)] = 0;
    }
    m_bucket = std::max(m_bucket, bucket);
}

void BitRateMeter::add(uint64_t bytes, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    advanceLocked(millis(now));
    if (m_firstBucket < 0) {
        m_firstBucket = m_bucket;
    }
    m_bytes[static_cast<size_t>(m_bucket % kBuckets)] += bytes;
}

int32_t BitRateMeter::rate(Clock::time_point now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_firstBucket < 0) {
        return 0;
    }
    advanceLocked(millis(now));
    uint64_t sum = 0;
    for (uint64_t b : m_bytes) {
        sum += b;
    }
    // A stream younger than the window is measured over the time it has run.
    const int64_t buckets = std::min<int64_t>(kBuckets, m_bucket - m_firstBucket + 1);
    const uint64_t perSecond = sum * 1000 / static_cast<uint64_t>(buckets * kBucketMs);
    return static_cast<int32_t>(std::min<uint64_t>(perSecond, INT32_MAX));
}

}  // namespace tessera
