#include "camclient/QELSdkLog.h"

#include "bedrock/CLog.h"

namespace QELSDK {

bool logOn(int level) {
    return ORLEX::logEnable(level);
}

void logText(int level, const std::string& text, const char* file, int line) {
    ORLEX::logMsg(text, level, file, line);
}

}  // namespace QELSDK
