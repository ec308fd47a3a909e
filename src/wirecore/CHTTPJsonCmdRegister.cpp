#include "wirecore/CHTTPJsonCmdRegister.h"

namespace ORLEX {
namespace Net {

CHTTPJsonCmdRegister& CHTTPJsonCmdRegister::instance() {
    static CHTTPJsonCmdRegister* s_instance = new CHTTPJsonCmdRegister;
    return *s_instance;
}

int CHTTPJsonCmdRegister::RegCmd(ORLEX::CIJsonRPCCmd* cmd, const std::string& name) {
    m_cmds[name] = cmd;
    return 0;
}

ORLEX::CIJsonRPCCmd* CHTTPJsonCmdRegister::getNetCmd(const std::string& name) const {
    auto it = m_cmds.find(name);
    return it == m_cmds.end() ? nullptr : it->second;
}

}  // namespace Net
}  // namespace ORLEX
