#include "browserctl/control/CHostPolicy.h"

#include <strings.h>

#include <string>

#include "bedrock/Singleton.h"

CHostPolicy& CHostPolicy::Instance() {
    return *ORLEX::Singleton<CHostPolicy>::instance();
}

bool CHostPolicy::IsDestructiveMethod(std::string_view name) {
    const std::string n(name);
    for (const char* m :
         {"RebootDevice", "DefaultConfigDev", "SoftUpdateDlg", "SoftUpdateByLogID"}) {
        if (strcasecmp(n.c_str(), m) == 0) {
            return true;
        }
    }
    return false;
}
