#pragma once

// Serves files under the web root for the 9 file types of the MIME table,
// with If-Modified-Since answered 304 on an exact match. Request paths are
// refused unless, after decoding, they hold no "..", NUL or backslash and
// the real file (symbolic links resolved) lies under the real web root.

#include <string>

#include "wirecore/CAbstractHTTPRequestHandler.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

class WIRECORE_API CWebStaticFileHandler : public CAbstractHTTPRequestHandler {
public:
    CWebStaticFileHandler();
    ~CWebStaticFileHandler() override;

    // Type of the path's extension (text after its last "."), compared in
    // lower case with the table; null when none matches.
    static const char* mimeType(const std::string& path);

    void setMimeType(const char* type) { m_mimeType = type; }

    void processRequest(Poco::Net::HTTPServerRequest& request,
                        Poco::Net::HTTPServerResponse& response, const Poco::URI& uri) override;

    // The file under root for a decoded request path, or "" when the path is
    // refused (dot segments, NUL, backslash, outside the root after
    // resolving links, not a regular file).
    static std::string resolveUnderRoot(const std::string& root, const std::string& path);

private:
    const char* m_mimeType;
};

}  // namespace Net
}  // namespace ORLEX
