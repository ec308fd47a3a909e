#include "HttpTestSupport.h"

#include <gtest/gtest.h>

#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/String.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bedrock/CConfigApplication.h"
#include "bedrock/CSqliteObj.h"
#include "wirecore/HTTP_Service.h"

namespace httptest {

namespace {

ORLEX::CConfigApplication* g_app = nullptr;
HTTP_Service* g_service = nullptr;
int g_port = 0;

int freePort() {
    Poco::Net::ServerSocket s(Poco::Net::SocketAddress("127.0.0.1", 0));
    return s.address().port();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class HttpEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        tempDir();
        ::mkdir(webRoot().c_str(), 0755);
        writeFile(webRoot() + "/main.html", "<html>main</html>");
        g_app = new ORLEX::CConfigApplication;
        ORLEX::CSqliteObj::setDefaulConfigDBFile(CData(tempDir() + "/data.db"));
        g_port = freePort();
        setConfig("web.port", std::to_string(g_port));
        setConfig("web.bind", "127.0.0.1");
        setConfig("web.root", webRoot());
        setConfig("web.authentication", "no");
        setConfig("web.admin.password", "s3cret-Admin");
        g_service = new HTTP_Service;
        g_service->init(0, nullptr);
    }
    void TearDown() override {
        g_service->fini();
        delete g_service;
        delete g_app;
        run("rm -rf '" + tempDir() + "'");
    }
};

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new HttpEnvironment);

}  // namespace

const std::string& tempDir() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/wirecore_http_XXXXXX";
        const char* d = ::mkdtemp(tmpl);
        return std::string(d != nullptr ? d : "/tmp");
    }();
    return dir;
}

std::string webRoot() {
    return tempDir() + "/webdoc";
}

int port() {
    return g_port;
}

std::string base() {
    return "http://127.0.0.1:" + std::to_string(g_port);
}

std::string run(const std::string& command, int* status) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) {
        if (status != nullptr) {
            *status = -1;
        }
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) {
        out.append(buf, n);
    }
    const int st = ::pclose(p);
    if (status != nullptr) {
        *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    return out;
}

Reply curl(const std::string& args) {
    static int counter = 0;
    const std::string stem = tempDir() + "/curl" + std::to_string(++counter);
    const std::string cmd =
        "curl -s --max-time 5 -D '" + stem + ".h' -o '" + stem + ".b' -w '%{http_code}' " + args;
    Reply r;
    r.code = std::atoi(run(cmd).c_str());
    r.headers = readFile(stem + ".h");
    r.body = readFile(stem + ".b");
    ::unlink((stem + ".h").c_str());
    ::unlink((stem + ".b").c_str());
    return r;
}

std::string header(const Reply& r, const std::string& name) {
    std::istringstream in(r.headers);
    std::string line;
    std::string value;
    const std::string want = Poco::toLower(name) + ":";
    while (std::getline(in, line)) {
        if (Poco::toLower(line).compare(0, want.size(), want) == 0) {
            value = Poco::trim(line.substr(want.size()));  // the last block wins
        }
    }
    return value;
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

void setConfig(const std::string& key, const std::string& value) {
    g_app->set(key, value);
}

}  // namespace httptest
