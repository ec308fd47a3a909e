#pragma once

#include "bedrock/ICmdTarget.h"
#include "wirecore/WirecoreExport.h"

#include <ostream>

namespace ORLEX {
namespace Net {

class CTCPConnection;

// Console commands of the network transport: "showtcp" (-all, -c, -h
// handle) and "netthread". Runs on the thread executing the command; the
// table lookups take the table's lock, connection fields are read as they are.
class WIRECORE_API CNetCmdTarget : public ORLEX::ICmdTarget {
public:
    CNetCmdTarget() = default;
    virtual ~CNetCmdTarget() = default;
    void onCommand(CCmd& cmd) override;

private:
    void showTcp(CCmd& cmd);
    void showOne(CTCPConnection* c, std::ostream& os);
};

}  // namespace Net
}  // namespace ORLEX
