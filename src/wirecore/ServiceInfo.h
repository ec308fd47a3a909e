#pragma once

#include <ace/Basic_Types.h>

#include <cstddef>

namespace ORLEX {
namespace Net {

// Body of a service's info(): writes "<version> <build date time>" into
// *info (at most length bytes, NUL-terminated); 0, or -1 when there is no
// buffer. Callers pass their own __DATE__/__TIME__.
int copyServiceInfo(ACE_TCHAR** info, size_t length, const char* version, const char* buildDate,
                    const char* buildTime);

}  // namespace Net
}  // namespace ORLEX
