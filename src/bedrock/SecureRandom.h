#pragma once

// Unpredictable random bytes from the kernel (getrandom), for everything
// security-relevant: session ids, WebSocket masking keys, nonces. Thread-safe.

#include <cstddef>
#include <cstdint>
#include <string>

#include "bedrock/BedrockExport.h"

namespace ORLEX {

// Fills n bytes at p; 0, or -1 when the kernel gives no randomness (p is then
// zero-filled).
BEDROCK_API int secureRandomBytes(void* p, size_t n);
// A random 32-bit number (0 only by chance or when secureRandomBytes fails).
BEDROCK_API uint32_t secureRandomUInt32();
// n random bytes as 2n lower-case hex digits (session ids).
BEDROCK_API std::string secureRandomHex(size_t n);

}  // namespace ORLEX
