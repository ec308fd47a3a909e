// wrk POSTs a small JSON-RPC request with keep-alive to the framework's HTTP
// server and to a bare Poco HTTPServer answering 200, in one run: our server
// with authentication off, Basic and Digest (each wrk thread answers with
// its own server nonce and growing nonce counts, pre-computed), and, with
// authentication off, the console method ("execmd" running "help"). Prints
// requests/s and p99 of each, and the ratios to the bare server.

#include <Poco/Net/HTTPAuthenticationParams.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SocketAddress.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <string>

#include "bedrock/CCmdController.h"
#include "bedrock/CJsonRPCRegister.h"
#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/CJsonRPCResponse.h"
#include "wirecore/CDigestAuthentication.h"
#include "wirecore/CHTTPAuthentication.h"
#include "wirecore/CHTTPServer.h"

namespace {

const char kBody[] = "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"bench.echo\",\"params\":{}}";
const char kExecmdBody[] =
    "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"execmd\",\"params\":{\"cmdstr\":\"help\"}}";

class Bare : public Poco::Net::HTTPRequestHandler {
public:
    void handleRequest(Poco::Net::HTTPServerRequest& req,
                       Poco::Net::HTTPServerResponse& resp) override {
        std::string body;
        std::istream& in = req.stream();
        char buf[256];
        while (in.read(buf, sizeof buf) || in.gcount() > 0) {
            body.append(buf, static_cast<size_t>(in.gcount()));
        }
        static const char reply[] = "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":\"success\"}";
        resp.setContentType("application/json");
        resp.sendBuffer(reply, sizeof reply - 1);
    }
};

class BareFactory : public Poco::Net::HTTPRequestHandlerFactory {
public:
    Poco::Net::HTTPRequestHandler* createRequestHandler(
        const Poco::Net::HTTPServerRequest&) override {
        return new Bare;
    }
};

int echo(ORLEX::CJsonRPCRequest&, ORLEX::CJsonRPCResponse& resp) {
    resp.writeSuccess();
    return 0;
}

struct Result {
    double rps = 0;
    std::string p99;
    long failed = 0;  // non-2xx answers
};

Result runWrk(int port, const std::string& script, const std::string& args = "",
              const std::string& path = "/ORLEX/bench/echo") {
    const std::string cmd = "wrk -t2 -c16 -d3s --latency -s " + script + " http://127.0.0.1:" +
                            std::to_string(port) + path + " " + args + " 2>&1";
    Result r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (p == nullptr) {
        return r;
    }
    char line[512];
    while (fgets(line, sizeof line, p) != nullptr) {
        std::string s(line);
        if (s.find("Non-2xx") != std::string::npos) {
            r.failed = std::atol(s.substr(s.find(':') + 1).c_str());
        }
        if (s.find("Requests/sec:") != std::string::npos) {
            r.rps = std::atof(s.substr(s.find(':') + 1).c_str());
        }
        if (s.find(" 99%") != std::string::npos) {
            r.p99 = s.substr(s.find("99%") + 3);
            while (!r.p99.empty() && (r.p99.back() == '\n' || r.p99.front() == ' ')) {
                r.p99.back() == '\n' ? r.p99.pop_back() : (void)r.p99.erase(0, 1);
            }
        }
    }
    ::pclose(p);
    return r;
}

// Digest Authorization values for one wrk thread: one nonce from the
// server's challenge, counts 1..n.
bool writeDigestHeaders(int port, const std::string& file, int n) {
    Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(port));
    Poco::Net::HTTPRequest req(Poco::Net::HTTPRequest::HTTP_POST, "/ORLEX/bench/echo");
    req.setContentLength(0);
    session.sendRequest(req);
    Poco::Net::HTTPResponse resp;
    session.receiveResponse(resp).ignore(1 << 20);
    const std::string www = resp.get("WWW-Authenticate", "");
    if (www.compare(0, 7, "Digest ") != 0) {
        return false;
    }
    Poco::Net::HTTPAuthenticationParams challenge;
    challenge.fromAuthInfo(www.substr(7));
    ORLEX::Net::CDigestAuthentication client("admin", "bench-pw");
    std::ofstream out(file);
    for (int i = 0; i < n; ++i) {
        CData value;
        if (!client.createAuthorization("POST", "/ORLEX/bench/echo", value, challenge)) {
            return false;
        }
        out << "Digest " << value.c_str() << "\n";
    }
    return true;
}

const char kDigestLua[] =
    "local counter = 1\n"
    "function setup(thread) thread:set('id', counter); counter = counter + 1 end\n"
    "local lines, n, i = {}, 0, 0\n"
    "function init(args)\n"
    "  for line in io.lines(args[1] .. id) do n = n + 1; lines[n] = line end\n"
    "end\n"
    "function request()\n"
    "  i = i + 1; if i > n then i = 1 end\n"
    "  wrk.headers['Authorization'] = lines[i]\n"
    "  return wrk.format()\n"
    "end\n";

void print(const char* name, const Result& r, const Result& base) {
    std::printf("%-26s %.0f req/s  p99 %s", name, r.rps, r.p99.c_str());
    if (r.failed > 0) {
        std::printf("  (%ld non-2xx)", r.failed);
    }
    std::printf("\n");
    if (&r != &base) {
        std::printf("ratio %s = %.2f (ours / bare)\n", name, base.rps > 0 ? r.rps / base.rps : 0.0);
    }
}

}  // namespace

int main() {
    const std::string script = "/tmp/bench_wirecore_http_post.lua";
    std::ofstream(script) << "wrk.method = \"POST\"\nwrk.body = '" << kBody
                          << "'\nwrk.headers[\"Content-Type\"] = \"application/json\"\n";
    ORLEX::CJsonRPCRegister::regFunction("bench.echo", "/ORLEX/bench/echo", echo);
    ORLEX::Net::CHTTPAuthentication::instance()->setAuthenticateType(ORLEX::Net::AUTH_NONE);

    ORLEX::Net::CHTTPServer ours;
    if (ours.Start("127.0.0.1", 0) != 0) {
        std::printf("cannot start the server\n");
        return 1;
    }
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    Poco::Net::HTTPServer bare(new BareFactory, socket, new Poco::Net::HTTPServerParams);
    bare.start();

    const Result b = runWrk(bare.port(), script);
    const Result o = runWrk(ours.port(), script);
    ORLEX::CCmdController::Instance();  // registers "execmd"
    const std::string execmdScript = "/tmp/bench_wirecore_http_execmd.lua";
    std::ofstream(execmdScript) << "wrk.method = \"POST\"\nwrk.body = '" << kExecmdBody
                                << "'\nwrk.headers[\"Content-Type\"] = \"application/json\"\n";
    const Result execmd = runWrk(ours.port(), execmdScript, "", "/ORLEX/system/execmd");

    ORLEX::Net::CHTTPAuthentication* auth = ORLEX::Net::CHTTPAuthentication::instance();
    auth->setUser("admin", "bench-pw");
    auth->setAuthenticateType(ORLEX::Net::AUTH_BASIC);
    const std::string basicScript = "/tmp/bench_wirecore_http_basic.lua";
    std::ofstream(basicScript) << "wrk.method = \"POST\"\nwrk.body = '" << kBody
                               << "'\nwrk.headers[\"Content-Type\"] = \"application/json\"\n"
                                  "wrk.headers[\"Authorization\"] = \"Basic "
                                  "YWRtaW46YmVuY2gtcHc=\"\n";
    const Result basic = runWrk(ours.port(), basicScript);

    auth->setAuthenticateType(ORLEX::Net::AUTH_DIGEST);
    const std::string digestScript = "/tmp/bench_wirecore_http_digest.lua";
    const std::string prefix = "/tmp/bench_wirecore_http_digest.";
    std::ofstream(digestScript) << "wrk.method = \"POST\"\nwrk.body = '" << kBody
                                << "'\nwrk.headers[\"Content-Type\"] = \"application/json\"\n"
                                << kDigestLua;
    Result digest;
    if (writeDigestHeaders(ours.port(), prefix + "1", 150000) &&
        writeDigestHeaders(ours.port(), prefix + "2", 150000)) {
        digest = runWrk(ours.port(), digestScript, prefix);
    }
    bare.stop();
    ours.Stop();
    print("BM_HttpJsonRpc_Baseline", b, b);
    print("BM_HttpJsonRpc", o, b);
    print("BM_HttpJsonRpcExecmd", execmd, b);
    print("BM_HttpJsonRpcBasic", basic, b);
    print("BM_HttpJsonRpcDigest", digest, b);
    std::printf("goal: ratio BM_HttpJsonRpc >= 0.75\n");
    for (const std::string& f :
         {basicScript, digestScript, execmdScript, prefix + "1", prefix + "2"}) {
        std::remove(f.c_str());
    }
    std::remove(script.c_str());
    return 0;
}
