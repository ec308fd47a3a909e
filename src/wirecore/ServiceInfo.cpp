#include "wirecore/ServiceInfo.h"

#include "bedrock/CData.h"
#include "bedrock/StringUtil.h"
#include "bedrock/Version.h"

namespace ORLEX {
namespace Net {

int copyServiceInfo(ACE_TCHAR** info, size_t length, const char* version, const char* buildDate,
                    const char* buildTime) {
    if (info == nullptr || *info == nullptr || length == 0) {
        return -1;
    }
    const CData text = ORLEX::serviceVersion(version, buildDate, buildTime);
    ORLEX::strncpy_s(*info, text.c_str(), static_cast<unsigned>(length));
    return 0;
}

}  // namespace Net
}  // namespace ORLEX
