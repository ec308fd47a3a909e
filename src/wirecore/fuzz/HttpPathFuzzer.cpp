// Request targets of the "/cmd/*" and static-file handlers: the URI parsed as
// Poco parses it, the console command line built from its path and query
// (checked by reading it back as the console does: the command name and the
// server's -remoteip cannot be changed by the query), and the decoded path
// resolved under a small web root with a link that leaves it (the result is
// "" or a regular file inside the root).
#include "wirecore/CHTTPCmdHandler.h"
#include "wirecore/CWebStaticFileHandler.h"

#include <Poco/Exception.h>
#include <Poco/URI.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bedrock/CCmd.h"

using ORLEX::Net::CHTTPCmdHandler;
using ORLEX::Net::CWebStaticFileHandler;

namespace {

std::string g_base;      // the temporary folder, removed at exit
std::string g_root;      // as given to the resolver
std::string g_realRoot;  // with links resolved

void writeFile(const std::string& path) {
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs("x", f);
        std::fclose(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/fuzz_wirecore_http_path.XXXXXX";
    const char* base = ::mkdtemp(tmpl);
    if (base == nullptr) {
        std::abort();
    }
    const std::string b = base;
    g_base = b;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_base, ec);
    });
    ::mkdir((b + "/outside").c_str(), 0700);
    writeFile(b + "/outside/secret.txt");
    g_root = b + "/www";
    ::mkdir(g_root.c_str(), 0700);
    ::mkdir((g_root + "/css").c_str(), 0700);
    writeFile(g_root + "/index.html");
    writeFile(g_root + "/css/a.css");
    if (::symlink("../outside", (g_root + "/out").c_str()) != 0 ||
        ::symlink("index.html", (g_root + "/in.html").c_str()) != 0) {
        std::abort();
    }
    char real[PATH_MAX];
    if (::realpath(g_root.c_str(), real) == nullptr) {
        std::abort();
    }
    g_realRoot = real;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) {
        return 0;
    }
    const std::string target(reinterpret_cast<const char*>(data), size);

    // The raw text as a decoded path straight to the resolver.
    const std::string direct = CWebStaticFileHandler::resolveUnderRoot(g_root, target);
    CWebStaticFileHandler::mimeType(target);

    Poco::URI uri;
    try {
        uri = Poco::URI(target);
    } catch (const Poco::Exception&) {
        return 0;
    }
    const std::string path = uri.getPath();
    Poco::URI::QueryParameters query;
    try {
        query = uri.getQueryParameters();
    } catch (const Poco::Exception&) {
        return 0;
    }
    const std::string resolved = CWebStaticFileHandler::resolveUnderRoot(g_root, path);
    for (const std::string* r : {&direct, &resolved}) {
        if (r->empty()) {
            continue;
        }
        struct stat st;
        if (r->compare(0, g_realRoot.size() + 1, g_realRoot + "/") != 0 ||
            ::stat(r->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            std::abort();  // a file outside the root, or not a file
        }
    }

    std::string line;
    const std::string clientIp = "10.0.0.7";
    if (CHTTPCmdHandler::buildCommandLine(path, query, clientIp, line)) {
        const CCmd cmd(line);
        const std::string command = path.size() > 5 ? path.substr(5) : std::string();
        // Without a command the line starts with "-remoteip", which no
        // console target is named after.
        if (!command.empty() && (cmd.name().convertString() != command ||
                                 cmd.getOpt("remoteip").convertString() != clientIp)) {
            std::abort();  // the query changed the command or the client's address
        }
    }
    return 0;
}
