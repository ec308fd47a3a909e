#pragma once

// Orderly end of the process on a fatal start-up error of a service.

#include "bedrock/BedrockExport.h"

namespace ORLEX {

// Logs "application exit on fatal error, code=<code> reason:<reason>" at
// level 1, writes the cached log file out and ends the process with `code`
// as exit status (normal process shutdown). Never returns.
[[noreturn]] BEDROCK_API void exit_on_fatal(int code, const char* reason);
// The same with the reason of the code: 2 "tcp listen failed", 3 "udp open
// failed", any other "unknow reason".
[[noreturn]] BEDROCK_API void exit_on_fatal(int code);

}  // namespace ORLEX
