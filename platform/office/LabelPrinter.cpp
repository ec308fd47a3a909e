#include "platform/office/LabelPrinter.h"

#include <chrono>

#include "platform/win32/CChildProcess.h"

namespace office {

bool LabelPrinter::print(const std::string& path, const std::string& printer, int copies,
                         const std::string& title, std::string& error) {
    if (copies < 1 || copies > 1000) {
        error = "copies must be from 1 to 1000, not " + std::to_string(copies);
        return false;
    }
    if (!printer.empty() && printer[0] == '-') {
        error = "no such printer \"" + printer + "\"";
        return false;
    }
    std::vector<std::string> argv = {"lp"};
    if (!printer.empty()) {
        argv.insert(argv.end(), {"-d", printer});
    }
    argv.insert(argv.end(), {"-n", std::to_string(copies), "-t", title, "--", path});
    win32::CChildProcess lp;
    if (lp.Start(argv) != 0) {
        error = "cannot start lp (CUPS client)";
        return false;
    }
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    char buffer[512];
    while (std::chrono::steady_clock::now() < deadline) {
        const int n = lp.Read(buffer, sizeof buffer, 100);
        if (n < 0) {
            break;
        }
        if (output.size() < 4096) {
            output.append(buffer, static_cast<size_t>(n));
        }
    }
    int status = -1;
    if (lp.Wait(1000, &status) != 1) {
        lp.Kill();
        error = "lp did not finish within " + std::to_string(kTimeoutMs / 1000) + " s";
        return false;
    }
    if (status != 0) {
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
            output.pop_back();
        }
        error = output.empty() ? "lp failed with status " + std::to_string(status) : output;
        return false;
    }
    return true;
}

}  // namespace office
