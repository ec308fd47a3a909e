#include "VerifyTestServer.h"

#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/NameValueCollection.h>
#include <Poco/Net/SecureServerSocket.h>
#include <Poco/String.h>
#include <Poco/StreamCopier.h>
#include <Poco/ThreadPool.h>
#include <Poco/URI.h>

#include <chrono>

#include "testing/Files.h"
#include "testing/Process.h"

namespace corvalatest {

namespace {

// A stalled reply never outlasts this (the server's stop ends it sooner).
constexpr auto kLongestStall = std::chrono::seconds(30);

bool Openssl(const std::vector<std::string>& args, std::string& error) {
    std::vector<std::string> argv = {"openssl"};
    argv.insert(argv.end(), args.begin(), args.end());
    orlextest::RunResult result = orlextest::run(argv);
    if (!result.ok()) {
        error = "openssl " + args.front() + ": " + result.output + result.errors;
    }
    return result.ok();
}

// A self-signed CA (EC P-256) in dir: <name>.pem and <name>.key.
bool MakeCa(const orlextest::TempDir& dir, const std::string& name, const std::string& subject,
            std::string& error) {
    return Openssl(
        {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-keyout", dir.file(name + ".key"), "-out", dir.file(name + ".pem"), "-days", "2", "-subj",
         "/CN=" + subject, "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
         "keyUsage=critical,keyCertSign,cRLSign"},
        error);
}

// A server certificate <name>.pem / <name>.key for commonName and the
// subjectAltName text, issued by the CA <ca>.
bool MakeServer(const orlextest::TempDir& dir, const std::string& name, const std::string& ca,
                const std::string& commonName, const std::string& altNames, int serial,
                std::string& error) {
    const std::string ext = dir.file(name + ".ext");
    orlextest::writeFile(ext, "subjectAltName=" + altNames +
                                  "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
    return Openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", dir.file(name + ".key"), "-out", dir.file(name + ".csr"), "-subj",
                    "/CN=" + commonName},
                   error) &&
           Openssl({"x509", "-req", "-in", dir.file(name + ".csr"), "-CA", dir.file(ca + ".pem"),
                    "-CAkey", dir.file(ca + ".key"), "-set_serial", std::to_string(serial), "-days",
                    "2", "-extfile", ext, "-out", dir.file(name + ".pem")},
                   error);
}

TestCertificates MakeCertificates() {
    static orlextest::TempDir dir("corvala-certs");
    TestCertificates c;
    if (MakeCa(dir, "ca", "Corvala Test CA", c.error) &&
        MakeCa(dir, "other-ca", "Another Test CA", c.error) &&
        MakeServer(dir, "server", "ca", "127.0.0.1", "IP:127.0.0.1,DNS:localhost", 1, c.error) &&
        MakeServer(dir, "other", "other-ca", "127.0.0.1", "IP:127.0.0.1,DNS:localhost", 2,
                   c.error) &&
        MakeServer(dir, "wrong-host", "ca", "127.0.0.2", "IP:127.0.0.2", 3, c.error)) {
        c.caFile = dir.file("ca.pem");
        c.serverCert = dir.file("server.pem");
        c.serverKey = dir.file("server.key");
        c.otherCaCert = dir.file("other.pem");
        c.otherCaKey = dir.file("other.key");
        c.wrongHostCert = dir.file("wrong-host.pem");
        c.wrongHostKey = dir.file("wrong-host.key");
    }
    return c;
}

class ScriptedHandler : public Poco::Net::HTTPRequestHandler {
public:
    explicit ScriptedHandler(VerifyTestServer& server) : m_server(server) {}

    void handleRequest(Poco::Net::HTTPServerRequest& request,
                       Poco::Net::HTTPServerResponse& response) override {
        RecordedRequest r;
        r.method = request.getMethod();
        r.uri = request.getURI();
        Poco::URI uri(r.uri);
        r.path = uri.getPath();
        r.query = uri.getRawQuery();
        r.version = request.getVersion();
        for (const auto& [name, value] : request) {
            r.headers[Poco::toLower(name)] = value;
        }
        Poco::Net::NameValueCollection cookies;
        request.getCookies(cookies);
        for (const auto& [name, value] : cookies) {
            r.cookies[name] = value;
        }
        Poco::StreamCopier::copyToString(request.stream(), r.body);
        const std::string path = r.path;
        m_server.record(std::move(r));
        ScriptedReply reply = m_server.next(path);
        if (reply.stall) {
            m_server.waitForStop();
            return;
        }
        response.setStatus(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(reply.status));
        response.setContentType("application/json");
        response.setContentLength(static_cast<std::streamsize>(reply.body.size()));
        response.setKeepAlive(false);
        response.send() << reply.body;
    }

private:
    VerifyTestServer& m_server;
};

class ScriptedFactory : public Poco::Net::HTTPRequestHandlerFactory {
public:
    explicit ScriptedFactory(VerifyTestServer& server) : m_server(server) {}
    Poco::Net::HTTPRequestHandler* createRequestHandler(
        const Poco::Net::HTTPServerRequest&) override {
        return new ScriptedHandler(m_server);
    }

private:
    VerifyTestServer& m_server;
};

}  // namespace

const TestCertificates& Certificates() {
    static const TestCertificates certificates = MakeCertificates();
    return certificates;
}

VerifyTestServer::VerifyTestServer(const std::string& certFile, const std::string& keyFile)
    : m_tls(!certFile.empty() && !keyFile.empty()) {
    const Poco::Net::SocketAddress address("127.0.0.1", 0);
    Poco::Net::ServerSocket socket;
    if (m_tls) {
        Poco::Net::Context::Ptr context =
            new Poco::Net::Context(Poco::Net::Context::TLS_SERVER_USE, keyFile, certFile, "",
                                   Poco::Net::Context::VERIFY_NONE);
        socket = Poco::Net::SecureServerSocket(address, 16, context);
    } else {
        socket = Poco::Net::ServerSocket(address, 16);
    }
    m_port = socket.address().port();
    auto* params = new Poco::Net::HTTPServerParams;
    params->setMaxThreads(4);
    params->setKeepAlive(false);
    m_server =
        std::make_unique<Poco::Net::HTTPServer>(new ScriptedFactory(*this), m_pool, socket, params);
    m_server->start();
}

VerifyTestServer::~VerifyTestServer() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
    }
    m_stopped.notify_all();
    m_server->stopAll(true);
    m_server.reset();
    m_pool.joinAll();
}

std::string VerifyTestServer::url(const std::string& path, const std::string& host) const {
    return std::string(m_tls ? "https" : "http") + "://" + host + ":" + std::to_string(m_port) +
           path;
}

void VerifyTestServer::reply(const std::string& path, int status, const std::string& body) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_queue[path].push_back({status, body, false});
}

void VerifyTestServer::stall(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_queue[path].push_back({0, {}, true});
}

std::vector<RecordedRequest> VerifyTestServer::requests() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

std::vector<RecordedRequest> VerifyTestServer::requests(const std::string& path) const {
    std::vector<RecordedRequest> out;
    for (const RecordedRequest& r : requests()) {
        if (r.path == path) {
            out.push_back(r);
        }
    }
    return out;
}

ScriptedReply VerifyTestServer::next(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto& queue = m_queue[path];
    if (queue.empty()) {
        return {404, "{}", false};
    }
    ScriptedReply reply = queue.front();
    queue.pop_front();
    return reply;
}

void VerifyTestServer::record(RecordedRequest request) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_requests.push_back(std::move(request));
}

bool VerifyTestServer::waitForStop() {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_stopped.wait_for(lock, kLongestStall, [&] { return m_stopping; });
}

SilentListener::SilentListener() : m_socket(Poco::Net::SocketAddress("127.0.0.1", 0), 16) {
    m_port = m_socket.address().port();
    m_thread = std::thread([this] {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(m_lock);
                if (m_stop) {
                    return;
                }
            }
            if (m_socket.poll(Poco::Timespan(20000), Poco::Net::Socket::SELECT_READ)) {
                Poco::Net::StreamSocket client = m_socket.acceptConnection();
                std::lock_guard<std::mutex> lock(m_lock);
                m_clients.push_back(client);
            }
        }
    });
}

SilentListener::~SilentListener() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_thread.join();
}

int SilentListener::accepted() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_clients.size());
}

}  // namespace corvalatest
