#pragma once

// Small helpers of the HTTP authentication: MD5 hex digests and a comparison
// whose time does not depend on where two secrets differ.

#include <string>

#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

// MD5 of text as 32 lower-case hexadecimal digits.
WIRECORE_API std::string md5Hex(const std::string& text);
// Digest HA1 of a user: MD5(user ":" realm ":" password).
WIRECORE_API std::string digestHA1(const std::string& user, const std::string& realm,
                                   const std::string& password);
// True when a and b are equal; runs over the whole of both texts.
WIRECORE_API bool constantTimeEquals(const std::string& a, const std::string& b);

}  // namespace Net
}  // namespace ORLEX
