#pragma once

// Message bodies as shown on the console and in the log: the value of every
// JSON member whose name contains secret, password, passwd, pwd, key or token
// (any case) is replaced by "<hidden>". Works on any text (a peer's body may
// be no valid JSON); everything else stays byte for byte.

#include <string>

#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

WIRECORE_API std::string redactSecrets(const std::string& text);

}  // namespace Net
}  // namespace ORLEX
