#include "bedrock/CCmdController.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <thread>

#include <Poco/DateTimeFormatter.h>
#include <Poco/Exception.h>
#include <Poco/LocalDateTime.h>

#include "bedrock/CJsonRPCRegHelper.h"
#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/CJsonRPCResponse.h"
#include "bedrock/Logging.h"

namespace ORLEX {

namespace {

constexpr int kMaxConsoleLine = 255;
constexpr int kMissingCmdstr = 20105;

// Readable class name of an exception ("Poco::IOException"); Poco gives the
// compiler's mangled type name.
std::string className(const Poco::Exception& e) {
    int status = 0;
    char* readable = abi::__cxa_demangle(e.className(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : e.className();
    std::free(readable);
    return name;
}

}  // namespace

CCmdController::CCmdController() {
    for (ICmdTarget*& t : m_targets) {
        t = nullptr;
    }
}

CCmdController::~CCmdController() = default;

CCmdController& CCmdController::Instance() {
    // Made once, also when the first calls race; lives until the library is
    // unloaded.
    static CCmdController controller;
    static std::once_flag registered;
    std::call_once(registered,
                   [] { CJsonRPCRegHelper("execmd", "/ORLEX/system/execmd", onJsonRPCCmd); });
    return controller;
}

void CCmdController::addTarget(ICmdTarget* target) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (ICmdTarget*& slot : m_targets) {
        if (slot == nullptr) {
            slot = target;
            return;
        }
    }
}

void CCmdController::removeTarget(ICmdTarget* target) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (ICmdTarget*& slot : m_targets) {
        if (slot == target) {
            slot = nullptr;
            return;
        }
    }
}

void CCmdController::onCommand(CCmd& cmd) {
    ICmdTarget* targets[kMaxTargets];
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::copy(std::begin(m_targets), std::end(m_targets), targets);
    }
    for (ICmdTarget* target : targets) {
        if (target != nullptr) {
            target->onCommand(cmd);
        }
    }
}

bool CCmdController::consoleStep(std::istream& in, std::ostream& out) {
    char line[kMaxConsoleLine + 1] = {0};
    in.getline(line, sizeof line);
    const bool read = in.gcount() > 0 || !in.fail();
    if (read) {
        CCmd cmd(line);
        try {
            onCommand(cmd);
        } catch (const Poco::Exception& e) {
            out << "cmd: " << line << " execute exception: " << className(e) << " " << e.message();
        }
        out << cmd.sstr() << "\n";
    }
    if (in.fail()) {
        in.clear();
    }
    return read;
}

void CCmdController::run_cin_loop() {
    for (;;) {
        consoleStep(std::cin, std::cout);
        std::cout.flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

int onJsonRPCCmd(CJsonRPCRequest& request, CJsonRPCResponse& response) {
    CData cmdstr;
    if (!request.getParamString("cmdstr", cmdstr)) {
        response.writeError(kMissingCmdstr);
        return 0;
    }
    CCmd cmd(cmdstr);
    const auto started = std::chrono::steady_clock::now();
    bool failed = false;
    try {
        CCmdController::Instance().onCommand(cmd);
    } catch (const Poco::Exception& e) {
        failed = true;
        std::ostringstream what;
        what << className(e) << ", " << e.code() << ":" << e.message();
        cmd.stream() << "server exception " << what.str();
        ORLEX_LOG_ERROR("onJsonRPCCmd exception " << what.str());
    } catch (...) {
        failed = true;
        ORLEX_LOG_ERROR("onJsonRPCCmd exception");
        cmd.stream() << "server exception ";
    }
    const auto used = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - started)
                          .count();
    cmd.stream() << "\n[  executed time:"
                 << Poco::DateTimeFormatter::format(Poco::LocalDateTime(), "%Y-%m-%d %H:%M:%S")
                 << "  "
                 << "time used:" << used << " ms  ]\n";
    const std::string output = cmd.sstr();
    if (failed) {
        // A failing target must not look like success to the caller.
        response.writeError(CJsonRPCResponse::kInternalError, "Internal error", output.c_str());
        return 0;
    }
    response.beginWrite().String(output);
    response.endWrite();
    return 0;
}

}  // namespace ORLEX
