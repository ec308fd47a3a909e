#pragma once

// Process-wide table in which modules register their name and version, in
// registration order. Registration happens during static initialisation;
// the table itself takes no lock.

#include <string>
#include <vector>

#include "bedrock/BedrockExport.h"

namespace ORLEX {

// Module interface of the host; stored and handed back, never used here.
class CIModule;

struct _IModule {
    std::string name;
    std::string version;
    CIModule* module;
};

class BEDROCK_API CModuleVersions {
public:
    // The table, created on first use (thread-safe) and destroyed at exit.
    static CModuleVersions& Instance();

    // Appends an entry; an existing entry of the same name is kept.
    void addModuleVersion(const std::string& name, const std::string& version, CIModule* module);
    // Version of the first entry with that name, else "".
    std::string getVersion(const std::string& name) const;
    const std::vector<_IModule>& getModuleVersions() const { return m_modules; }

private:
    CModuleVersions() = default;

    std::vector<_IModule> m_modules;
};

// Static registration object: registers name with version + " build " +
// date (the compiler's date text, as written).
class BEDROCK_API CModuleVersionRegister {
public:
    CModuleVersionRegister(const char* name, const char* version, const char* date,
                           CIModule* module);
};

}  // namespace ORLEX
