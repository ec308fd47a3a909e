#include "HttpTestSupport.h"

#include <gtest/gtest.h>

#include <Poco/String.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <unistd.h>

#include "bedrock/CConfigApplication.h"
#include "bedrock/CSqliteObj.h"
#include "testing/Files.h"
#include "testing/Ports.h"
#include "testing/Process.h"
#include "testing/TempDir.h"
#include "wirecore/HTTP_Service.h"

namespace httptest {

namespace {

ORLEX::CConfigApplication* g_app = nullptr;
HTTP_Service* g_service = nullptr;
int g_port = 0;

class HttpEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        tempDir();
        ::mkdir(webRoot().c_str(), 0755);
        writeFile(webRoot() + "/main.html", "<html>main</html>");
        g_app = new ORLEX::CConfigApplication;
        ORLEX::CSqliteObj::setDefaulConfigDBFile(CData(tempDir() + "/data.db"));
        g_port = orlextest::freeLoopbackPort(SOCK_STREAM);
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
        delete g_app;  // the folder goes at exit, with its TempDir
    }
};

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new HttpEnvironment);

}  // namespace

const std::string& tempDir() {
    static const orlextest::TempDir dir("wirecore_http");
    return dir.path();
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
    orlextest::RunOptions o;
    o.mergeStderr = false;
    orlextest::RunResult r = orlextest::runShell(command, o);
    if (status != nullptr) {
        *status = r.status >= 0 && r.status < 128 ? r.status : -1;
    }
    return r.output;
}

Reply curl(const std::string& args) {
    static int counter = 0;
    const std::string stem = tempDir() + "/curl" + std::to_string(++counter);
    const std::string cmd =
        "curl -s --max-time 5 -D '" + stem + ".h' -o '" + stem + ".b' -w '%{http_code}' " + args;
    Reply r;
    r.code = std::atoi(run(cmd).c_str());
    r.headers = orlextest::readText(stem + ".h");
    r.body = orlextest::readText(stem + ".b");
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

void setConfig(const std::string& key, const std::string& value) {
    g_app->set(key, value);
}

}  // namespace httptest
