#pragma once

// Registry of JSON command objects by name. Nothing in the libraries reads
// it; hosts may. No lock: filled at start-up.

#include <map>
#include <string>

#include "wirecore/WirecoreExport.h"

namespace ORLEX {

// A JSON command object of a host (only stored and handed back here).
class WIRECORE_API CIJsonRPCCmd {
public:
    virtual ~CIJsonRPCCmd() = default;
};

namespace Net {

class WIRECORE_API CHTTPJsonCmdRegister {
public:
    // The single registry, made on first use.
    static CHTTPJsonCmdRegister& instance();
    virtual ~CHTTPJsonCmdRegister() = default;
    CHTTPJsonCmdRegister(const CHTTPJsonCmdRegister&) = delete;
    CHTTPJsonCmdRegister& operator=(const CHTTPJsonCmdRegister&) = delete;

    // Stores cmd (not owned) under name, replacing an earlier one; 0.
    int RegCmd(ORLEX::CIJsonRPCCmd* cmd, const std::string& name);
    // The command, or null.
    ORLEX::CIJsonRPCCmd* getNetCmd(const std::string& name) const;

private:
    CHTTPJsonCmdRegister() = default;
    std::map<std::string, ORLEX::CIJsonRPCCmd*> m_cmds;
};

}  // namespace Net
}  // namespace ORLEX
