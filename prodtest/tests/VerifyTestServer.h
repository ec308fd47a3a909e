#pragma once

// The verification services in the tests: a Poco HTTP server on loopback
// (HTTPS with a certificate of the test's own CA, or plain HTTP) that
// answers each path from a queue of scripted replies, can stall, and records
// every request. A silent listener accepts connections and never speaks
// (a stalled TLS handshake or HTTP reply). Certificates are made by the
// openssl tool in a temporary folder.

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/ThreadPool.h>

#include "testing/TempDir.h"

namespace corvalatest {

// The test CAs and the servers' certificates (PEM files in a temporary folder).
struct TestCertificates {
    std::string caFile;      // the CA the client is told to trust
    std::string serverCert;  // by caFile, for 127.0.0.1 (CN, IP SAN) and localhost (DNS SAN)
    std::string serverKey;
    std::string otherCaCert;  // the same names, issued by another CA
    std::string otherCaKey;
    std::string wrongHostCert;  // by caFile, for 127.0.0.2 only
    std::string wrongHostKey;
    std::string error;  // why they could not be made; empty when made
};
// Makes them once per process (the folder lives until exit).
const TestCertificates& Certificates();

struct RecordedRequest {
    std::string method;
    std::string uri;  // as requested: path and query
    std::string path;
    std::string query;
    std::string version;
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
    std::map<std::string, std::string> cookies;
};

struct ScriptedReply {
    int status = 200;
    std::string body;
    bool stall = false;  // never answer (until the server stops)
};

class VerifyTestServer {
public:
    // HTTPS with certificate and key when both are given, else plain HTTP.
    explicit VerifyTestServer(const std::string& certFile = {}, const std::string& keyFile = {});
    ~VerifyTestServer();
    VerifyTestServer(const VerifyTestServer&) = delete;
    VerifyTestServer& operator=(const VerifyTestServer&) = delete;

    int port() const { return m_port; }
    // "<scheme>://<host>:<port><path>".
    std::string url(const std::string& path, const std::string& host = "127.0.0.1") const;
    // Queues the next reply for path; a path without queued replies answers 404.
    void reply(const std::string& path, int status, const std::string& body);
    void stall(const std::string& path);
    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(const std::string& path) const;

    // For the request handler.
    ScriptedReply next(const std::string& path);
    void record(RecordedRequest request);
    // Waits until the server stops (bounded); true when it stopped.
    bool waitForStop();

private:
    bool m_tls = false;
    int m_port = 0;
    mutable std::mutex m_lock;
    std::condition_variable m_stopped;
    bool m_stopping = false;                                   // @GuardedBy m_lock
    std::map<std::string, std::deque<ScriptedReply>> m_queue;  // @GuardedBy m_lock
    std::vector<RecordedRequest> m_requests;                   // @GuardedBy m_lock
    Poco::ThreadPool m_pool{1, 4};  // joined before the server object goes
    std::unique_ptr<Poco::Net::HTTPServer> m_server;
};

// Accepts TCP connections on loopback and keeps them open without a byte.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    int port() const { return m_port; }
    int accepted() const;

private:
    Poco::Net::ServerSocket m_socket;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_lock;
    std::vector<Poco::Net::StreamSocket> m_clients;  // @GuardedBy m_lock
    bool m_stop = false;                             // @GuardedBy m_lock
};

}  // namespace corvalatest
