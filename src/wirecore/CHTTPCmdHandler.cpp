#include "wirecore/CHTTPCmdHandler.h"

#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/Exception.h>
#include <Poco/LocalDateTime.h>
#include <Poco/String.h>
#include <Poco/Timestamp.h>

#include <sstream>

#include "bedrock/CCmd.h"
#include "bedrock/CCmdController.h"
#include "bedrock/Logging.h"

namespace ORLEX {
namespace Net {

namespace {

bool isName(const std::string& s) {
    if (s.empty()) {
        return false;
    }
    for (char c : s) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_')) {
            return false;
        }
    }
    return true;
}

// Values are quoted; a quote or a control character inside could end the
// quoting or the line, so such a parameter is dropped.
bool isQuotableValue(const std::string& s) {
    for (char c : s) {
        if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool CHTTPCmdHandler::buildCommandLine(const std::string& path,
                                       const Poco::URI::QueryParameters& query,
                                       const std::string& clientIp, std::string& line) {
    const std::string command = path.size() > 5 ? path.substr(5) : std::string();
    if (!command.empty() && !isName(command)) {
        return false;
    }
    // The server's -remoteip comes first, so no later text can shadow it.
    line = command + " -remoteip " + clientIp;
    for (const auto& param : query) {
        if (!isName(param.first) ||
            Poco::icompare(param.first, 0, 8, std::string("remoteip")) == 0 ||
            !isQuotableValue(param.second)) {
            continue;
        }
        line += " -" + param.first + " \"" + param.second + "\"";
    }
    return true;
}

void CHTTPCmdHandler::processRequest(Poco::Net::HTTPServerRequest& request,
                                     Poco::Net::HTTPServerResponse& response,
                                     const Poco::URI& uri) {
    if (!consoleAllowed(request)) {
        sendHttpError(response, Poco::Net::HTTPResponse::HTTP_FORBIDDEN);
        return;
    }
    std::string line;
    if (!buildCommandLine(uri.getPath(), uri.getQueryParameters(),
                          request.clientAddress().host().toString(), line)) {
        sendHttpError(response, Poco::Net::HTTPResponse::HTTP_BAD_REQUEST);
        return;
    }
    ORLEX_LOG_DEBUG("http cmd: " << line << "\n");
    CCmd cmd(line);
    const Poco::Timestamp start;
    try {
        ORLEX::CCmdController::Instance().onCommand(cmd);
    } catch (const Poco::Exception& e) {
        std::ostringstream what;
        what << e.className() << ", " << e.code() << ":" << e.message();
        cmd.stream() << "server exception " << what.str();
        ORLEX_LOG_ERROR("CCmdHandler::handleReques exception" << what.str());
    } catch (...) {
        ORLEX_LOG_ERROR("CCmdHandler::handleReques exception");
        cmd.stream() << "server exception ";
    }
    const Poco::Timestamp end;
    cmd.stream() << "\n[  executed time:"
                 << Poco::DateTimeFormatter::format(Poco::LocalDateTime(end),
                                                    Poco::DateTimeFormat::SORTABLE_FORMAT)
                 << "  "
                 << "time used:" << (end - start) / 1000 << " ms  ]\n";
    const std::string text = cmd.sstr();
    response.setContentType("text/plain");
    response.sendBuffer(text.data(), text.size());
}

}  // namespace Net
}  // namespace ORLEX
