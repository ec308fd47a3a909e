#include "bedrock/ExitOnFatal.h"

#include <cstdlib>
#include <string>

#include "bedrock/Logging.h"

namespace ORLEX {

void exit_on_fatal(int code, const char* reason) {
    ORLEX_LOG_FATAL("application exit on fatal error, code=" << code << " reason:"
                                                             << (reason != nullptr ? reason : ""));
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
