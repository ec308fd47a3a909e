#include "wirecore/HTTPAuthUtil.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>

namespace ORLEX {
namespace Net {

std::string md5Hex(const std::string& text) {
    Poco::MD5Engine md5;
    md5.update(text);
    return Poco::DigestEngine::digestToHex(md5.digest());
}

std::string digestHA1(const std::string& user, const std::string& realm,
                      const std::string& password) {
    return md5Hex(user + ":" + realm + ":" + password);
}

bool constantTimeEquals(const std::string& a, const std::string& b) {
    // Lengths of the hashes compared here are fixed, so only contents matter.
    unsigned diff = static_cast<unsigned>(a.size() ^ b.size());
    const size_t n = a.size() > b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned>(x ^ y);
    }
    return diff == 0;
}

}  // namespace Net
}  // namespace ORLEX
