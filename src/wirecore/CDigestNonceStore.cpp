#include "wirecore/CDigestNonceStore.h"

#include <Poco/DigestEngine.h>
#include <Poco/HMACEngine.h>
#include <Poco/SHA1Engine.h>

#include <cstdio>
#include <cstdlib>

#include "bedrock/SecureRandom.h"
#include "wirecore/HTTPAuthUtil.h"

namespace ORLEX {
namespace Net {

namespace {

constexpr size_t kTimeDigits = 16;
constexpr size_t kRandomDigits = 16;  // two challenges in one second differ
constexpr size_t kMacDigits = 40;

bool isHex(const std::string& s) {
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return !s.empty();
}

// Issue time of a well-formed nonce.
int64_t issuedOf(const std::string& nonce) {
    return static_cast<int64_t>(std::strtoull(nonce.substr(0, kTimeDigits).c_str(), nullptr, 16));
}

}  // namespace

CDigestNonceStore::CDigestNonceStore(int lifetime, size_t maxTracked)
    : m_lifetime(lifetime), m_maxTracked(maxTracked) {
    ORLEX::secureRandomBytes(m_secret, sizeof m_secret);
}

std::string CDigestNonceStore::sign(const std::string& timeHex) const {
    Poco::HMACEngine<Poco::SHA1Engine> hmac(
        std::string(reinterpret_cast<const char*>(m_secret), sizeof m_secret));
    hmac.update(timeHex);
    return Poco::DigestEngine::digestToHex(hmac.digest());
}

std::string CDigestNonceStore::create(int64_t now) const {
    char head[kTimeDigits + kRandomDigits + 1];
    std::snprintf(head, sizeof head, "%016llx", static_cast<unsigned long long>(now));
    const std::string random = ORLEX::secureRandomHex(kRandomDigits / 2);
    std::snprintf(head + kTimeDigits, kRandomDigits + 1, "%s", random.c_str());
    return std::string(head) + sign(head);
}

CDigestNonceStore::Result CDigestNonceStore::check(const std::string& nonce, const std::string& nc,
                                                   int64_t now) {
    const size_t headSize = kTimeDigits + kRandomDigits;
    if (nonce.size() != headSize + kMacDigits || !isHex(nonce)) {
        return Invalid;
    }
    if (!constantTimeEquals(sign(nonce.substr(0, headSize)), nonce.substr(headSize))) {
        return Invalid;
    }
    if (nc.empty() || nc.size() > 8 || !isHex(nc)) {
        return Invalid;
    }
    const int64_t issued = issuedOf(nonce);
    if (issued > now + 5 || now - issued >= m_lifetime) {
        return Stale;
    }
    const uint32_t count = static_cast<uint32_t>(std::strtoul(nc.c_str(), nullptr, 16));
    std::lock_guard<std::mutex> lock(m_mutex);
    // Forget nonces that expired; they would be answered stale anyway.
    while (!m_counts.empty()) {
        if (now - issuedOf(m_counts.begin()->first) < m_lifetime) {
            break;
        }
        m_counts.erase(m_counts.begin());
    }
    auto it = m_counts.find(nonce);
    if (it == m_counts.end()) {
        // A nonce no longer tracked cannot be told from a replay: ask again.
        if (issued <= m_forgottenUpTo) {
            return Stale;
        }
        if (count == 0) {
            return Invalid;
        }
        if (m_counts.size() >= m_maxTracked) {
            m_forgottenUpTo = issuedOf(m_counts.begin()->first);
            m_counts.erase(m_counts.begin());
            if (issued <= m_forgottenUpTo) {
                return Stale;
            }
        }
        m_counts.emplace(nonce, Seen{count, 1});
        return Valid;
    }
    Seen& seen = it->second;
    if (count > seen.max) {
        const uint32_t shift = count - seen.max;
        seen.bits = shift >= kWindow ? 0 : seen.bits << shift;
        seen.bits |= 1;
        seen.max = count;
        return Valid;
    }
    // Parallel requests may arrive out of order: any count not seen yet
    // within the window is fresh; older ones cannot be told from replays.
    const uint32_t back = seen.max - count;
    if (back >= kWindow || (seen.bits & (uint64_t(1) << back)) != 0) {
        return Replayed;
    }
    seen.bits |= uint64_t(1) << back;
    return Valid;
}

}  // namespace Net
}  // namespace ORLEX
