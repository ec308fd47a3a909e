#include "bedrock/CModuleVersions.h"

namespace ORLEX {

CModuleVersions& CModuleVersions::Instance() {
    static CModuleVersions table;
    return table;
}

void CModuleVersions::addModuleVersion(const std::string& name, const std::string& version,
                                       CIModule* module) {
    m_modules.push_back(_IModule{name, version, module});
}

std::string CModuleVersions::getVersion(const std::string& name) const {
    for (const _IModule& m : m_modules) {
        if (m.name == name) {
            return m.version;
        }
    }
    return "";
}

CModuleVersionRegister::CModuleVersionRegister(const char* name, const char* version,
                                               const char* date, CIModule* module) {
    CModuleVersions::Instance().addModuleVersion(name, std::string(version) + " build " + date,
                                                 module);
}

namespace {
const CModuleVersionRegister g_bedrockVersion("Brevane", "V1.0.0", __DATE__, nullptr);
}

}  // namespace ORLEX
