#include "wirecore/CWebStaticFileHandler.h"

#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/String.h>

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "bedrock/CClassInstanceStat.h"
#include "wirecore/CIStaticFilePathTransform.h"
#include "wirecore/HTTPSharedValues.h"

namespace ORLEX {
namespace Net {

namespace {

struct MimeRow {
    char extension[15];
    char type[50];
};

const MimeRow kMimeTable[9] = {
    {"html", "text/html"}, {"htm", "text/html"},
    {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"},
    {"txt", "text/plain"}, {"css", "text/css"},
    {"gif", "image/gif"},  {"js", "application/x-javascript"},
    {"png", "image/png"},
};

void send404(Poco::Net::HTTPServerResponse& response) {
    if (response.sent()) {
        return;
    }
    response.setStatusAndReason(Poco::Net::HTTPResponse::HTTP_NOT_FOUND);
    response.setContentLength(0);
    response.send();
}

std::string realPath(const std::string& p) {
    char buf[PATH_MAX];
    if (::realpath(p.c_str(), buf) == nullptr) {
        return std::string();
    }
    return buf;
}

}  // namespace

CWebStaticFileHandler::CWebStaticFileHandler() : m_mimeType(nullptr) {
    ORLEX::CClassInstanceStat::instance()->classConstruct("CWebStaticFileHandler");
}

CWebStaticFileHandler::~CWebStaticFileHandler() {
    ORLEX::CClassInstanceStat::instance()->classDestruct("CWebStaticFileHandler");
}

const char* CWebStaticFileHandler::mimeType(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        return nullptr;
    }
    const std::string ext = Poco::toLower(path.substr(dot + 1));
    for (const MimeRow& row : kMimeTable) {
        if (ext == row.extension) {
            return row.type;
        }
    }
    return nullptr;
}

std::string CWebStaticFileHandler::resolveUnderRoot(const std::string& root,
                                                    const std::string& path) {
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos ||
        path.find('\\') != std::string::npos) {
        return std::string();
    }
    // Any "." or ".." segment is refused rather than folded away.
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string seg = path.substr(start, end - start);
        if (seg == "." || seg == "..") {
            return std::string();
        }
        start = end + 1;
    }
    const std::string realRoot = realPath(root);
    if (realRoot.empty()) {
        return std::string();
    }
    const std::string file = realPath(root + path);
    if (file.empty()) {
        return std::string();
    }
    const std::string prefix = realRoot == "/" ? realRoot : realRoot + "/";
    if (file.compare(0, prefix.size(), prefix) != 0) {
        return std::string();
    }
    struct stat st;
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::string();
    }
    return file;
}

void CWebStaticFileHandler::processRequest(Poco::Net::HTTPServerRequest& request,
                                           Poco::Net::HTTPServerResponse& response,
                                           const Poco::URI& uri) {
    const std::string root = HTTPShared::webRootOrDot();
    try {
        std::string path = uri.getPath();
        if (path == "/") {
            path += HTTPShared::defaultPage();
        }
        if (m_mimeType == nullptr) {
            send404(response);
            return;
        }
        std::string filePath;
        CIStaticFilePathTransform* transform = HTTPShared::pathTransform();
        if (transform == nullptr || !transform->transform(path, filePath)) {
            filePath = resolveUnderRoot(root, path);
            if (filePath.empty()) {
                send404(response);
                return;
            }
        }
        Poco::File file(filePath);
        const std::string modified = Poco::DateTimeFormatter::format(
            file.getLastModified(), Poco::DateTimeFormat::HTTP_FORMAT);
        if (request.get("If-Modified-Since", "") == modified) {
            response.setStatusAndReason(Poco::Net::HTTPResponse::HTTP_NOT_MODIFIED);
            response.setContentLength(0);
            response.send();
            return;
        }
        response.sendFile(filePath, m_mimeType);
    } catch (const Poco::Exception&) {
        send404(response);
    }
}

}  // namespace Net
}  // namespace ORLEX
