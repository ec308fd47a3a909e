#pragma once

// ICmdTarget: a console command target. Every target sees every command and
// writes into the command's output when it knows the command ("help" is
// answered with one outHelpInfo line per command). Called on the thread that
// runs the command; a target guards its own data.

#include "bedrock/BedrockExport.h"
#include "bedrock/CCmd.h"

namespace ORLEX {

class BEDROCK_API ICmdTarget {
public:
    virtual void onCommand(CCmd& cmd) = 0;

protected:
    // Targets are owned by their services, never deleted through this.
    ~ICmdTarget() = default;
};

}  // namespace ORLEX
