#include "bedrock/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace ORLEX {

int secureRandomBytes(void* p, size_t n) {
    unsigned char* out = static_cast<unsigned char*>(p);
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::getrandom(out + done, n - done, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::memset(out, 0, n);
            return -1;
        }
        done += static_cast<size_t>(got);
    }
    return 0;
}

uint32_t secureRandomUInt32() {
    uint32_t v = 0;
    secureRandomBytes(&v, sizeof(v));
    return v;
}

std::string secureRandomHex(size_t n) {
    static const char kDigits[] = "0123456789abcdef";
    std::vector<unsigned char> bytes(n);
    secureRandomBytes(bytes.data(), n);
    std::string out;
    out.reserve(n * 2);
    for (unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

}  // namespace ORLEX
