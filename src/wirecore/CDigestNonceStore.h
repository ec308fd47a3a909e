#pragma once

// Server nonces of the HTTP Digest authentication. A nonce is the issue time
// and a random part followed by their HMAC under a per-process secret, so the
// server can tell its own nonces from forged ones without keeping them; the
// nonce counts seen per nonce are kept so a captured Authorization header
// cannot be sent again. Thread-safe; "now" is passed in (monotonic seconds).

#include <cstdint>
#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

class WIRECORE_API CDigestNonceStore {
public:
    enum Result { Valid = 0, Stale = 1, Invalid = 2, Replayed = 3 };

    // lifetime: seconds a nonce is accepted; maxTracked: nonces whose counts
    // are remembered (the oldest are forgotten first, and then refused).
    explicit CDigestNonceStore(int lifetime = 300, size_t maxTracked = 4096);

    // A fresh nonce issued at now (16 hex digits of time, 16 random, 40 of
    // HMAC-SHA1).
    std::string create(int64_t now) const;
    // Checks a nonce and its count ("nc", hexadecimal) answered at now:
    // Invalid for a nonce this process did not issue or a malformed count,
    // Stale once its lifetime has passed, Replayed for a count used before
    // (or older than the last 64). Valid records the count.
    Result check(const std::string& nonce, const std::string& nc, int64_t now);

    void setLifetime(int seconds) { m_lifetime = seconds; }

private:
    std::string sign(const std::string& head) const;

    unsigned char m_secret[32];
    std::atomic<int> m_lifetime;
    size_t m_maxTracked;
    std::mutex m_mutex;
    // Counts seen of one nonce: the highest, and which of the kWindow counts
    // up to it (bit i: max - i) were used.
    static const uint32_t kWindow = 64;
    struct Seen {
        uint32_t max;
        uint64_t bits;
    };
    // Keys start with the fixed-width issue time: map order is issue order.
    std::map<std::string, Seen> m_counts;
    // Issue time of the newest nonce dropped from m_counts to make room.
    int64_t m_forgottenUpTo = -1;
};

}  // namespace Net
}  // namespace ORLEX
