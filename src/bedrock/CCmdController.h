#pragma once

// CCmdController: the process-wide console. A command line (from standard
// input, or remote through the JSON-RPC method "execmd" at
// "/ORLEX/system/execmd") is handed to every registered target in slot
// order; the targets write into the command's output.
//
// Targets are added and removed under the controller's lock; onCommand calls
// the targets outside it (on the caller's thread), so a target may run
// commands or remove itself. removeTarget does not wait for a command that
// is running: a target is removed before it is destroyed, at shut-down.

#include <istream>
#include <mutex>
#include <ostream>

#include "bedrock/BedrockExport.h"
#include "bedrock/CCmd.h"
#include "bedrock/ICmdTarget.h"

namespace ORLEX {

class CJsonRPCRequest;
class CJsonRPCResponse;

class BEDROCK_API CCmdController {
public:
    static constexpr int kMaxTargets = 50;

    // The controller, made on first use (any thread). The first call also
    // registers "execmd" with the JSON-RPC registry.
    static CCmdController& Instance();

    virtual ~CCmdController();
    CCmdController(const CCmdController&) = delete;
    CCmdController& operator=(const CCmdController&) = delete;

    // Stores the target (not owned) in the first free slot; with all 50
    // slots taken it is silently not added.
    void addTarget(ICmdTarget* target);
    // Clears the first slot holding the target.
    void removeTarget(ICmdTarget* target);
    // Hands the command to every stored target, slot 0 to 49. Exceptions of
    // a target pass out to the caller.
    void onCommand(CCmd& cmd);

    // Runs the console on standard input; never returns.
    void run_cin_loop();
    // One turn of the console: reads a line (at most 255 characters) from
    // in, runs it and writes its output and "\n" to out (a Poco exception is
    // reported as "cmd: <line> execute exception: <class> <message>"); a
    // failed input is cleared. True when a line was read.
    bool consoleStep(std::istream& in, std::ostream& out);

private:
    CCmdController();

    ICmdTarget* m_targets[kMaxTargets];
    std::mutex m_lock;
};

// The handler of "execmd": runs params.cmdstr on every target and replies
// with the output followed by "\n[  executed time:<local time>  time used:<n>
// ms  ]\n". Error 20105 without a string "cmdstr"; when a target throws,
// error -32603 "Internal error" with the output as its data. Returns 0.
BEDROCK_API int onJsonRPCCmd(CJsonRPCRequest& request, CJsonRPCResponse& response);

}  // namespace ORLEX
