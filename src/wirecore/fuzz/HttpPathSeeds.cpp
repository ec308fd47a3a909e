// Writes the seed corpus of fuzz_wirecore_http_path into the folder given:
// request targets as they arrive on the request line.
#include <string>

#include "testing/SeedWriter.h"

int main(int argc, char** argv) {
    const std::string seeds[] = {
        "/cmd/help",
        "/cmd/showws?findstr=8080&verbose=1",
        "/cmd/show?remoteip=1.2.3.4&RemoteIP=5&a=%22%20-remoteip%201.1.1.1",
        "/cmd/x?a-b=1&a=%0a-remoteip&b=ok%20value",
        "/cmd/bad;name?x=y",
        "/index.html",
        "/css/a.css?v=2",
        "/in.html",
        "/out/secret.txt",
        "/css/../../outside/secret.txt",
        "/%2e%2e/outside/secret.txt",
        "/a%00.html",
        "/css\\a.css",
        "//index.html",
        "/./index.html",
    };
    return orlextest::seedMain(argc, argv, [&seeds](orlextest::SeedWriter& w) {
        for (const std::string& s : seeds) {
            w.add(s);
        }
    });
}
