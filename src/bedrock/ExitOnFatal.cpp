#include "bedrock/ExitOnFatal.h"

#include <cstdlib>
#include <string>

#include "bedrock/CLog.h"

namespace ORLEX {

void exit_on_fatal(int code, const char* reason) {
    if (logEnable(1)) {
        logMsg("application exit on fatal error, code=" + std::to_string(code) +
                   " reason:" + (reason != nullptr ? reason : ""),
               1, __FILE__, __LINE__);
    }
    CLog::Instance().flush();
    std::exit(code);
}

void exit_on_fatal(int code) {
    switch (code) {
        case 2:
            exit_on_fatal(code, "tcp listen failed");
        case 3:
            exit_on_fatal(code, "udp open failed");
        default:
            exit_on_fatal(code, "unknow reason");
    }
}

}  // namespace ORLEX
