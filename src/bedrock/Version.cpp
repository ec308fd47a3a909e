#include "bedrock/Version.h"

#include <string>

#include "bedrock/TimeUtil.h"

namespace ORLEX {

const char* version() {
    static const std::string text = std::string("V2.8") + ".002" + " for linux" + " build " +
                                    compileDataFormat(__DATE__) + " " + __TIME__;
    return text.c_str();
}

CData serviceVersion(const char* prefix, const char* buildDate, const char* buildTime) {
    CData text(prefix);
    text += " build ";
    text += compileDataFormat(buildDate);
    text += " ";
    text += buildTime;
    return text;
}

}  // namespace ORLEX
