// Round trips per second and p99 latency of JSON-RPC requests sent by a
// python3-zmq DEALER (sequential, 4000 requests after 200 warm-up):
//   BM_MqRoundTrip: the router answering on its poll thread;
//   BM_MqDeferred: the reply made on another thread and queued, which must
//     wake the poll thread instead of waiting for its 100 ms poll;
//   *_Baseline: a plain cppzmq ROUTER echo.

#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SocketAddress.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <zmq.hpp>

#include "bedrock/CConfigApplication.h"
#include "bedrock/CIJsonRPCAsynchContext.h"
#include "bedrock/CJsonRPCRegister.h"
#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/CJsonRPCResponse.h"
#include "wirecore/CMsgRouterImp.h"

namespace {

int freePort() {
    Poco::Net::ServerSocket s(Poco::Net::SocketAddress("127.0.0.1", 0));
    return s.address().port();
}

int direct(ORLEX::CJsonRPCRequest&, ORLEX::CJsonRPCResponse& resp) {
    resp.writeSuccess();
    return 0;
}

int deferred(ORLEX::CJsonRPCRequest& req, ORLEX::CJsonRPCResponse&) {
    ORLEX::CIJsonRPCAsynchContext* ctx = req.startAsynch();
    std::thread([ctx] {
        ORLEX::CJsonRPCResponse resp;
        ctx->initResponse(resp);
        resp.writeSuccess();
        ctx->sendResponse(resp);
        ctx->release();
    }).detach();
    return 0;
}

const char* kClient =
    "import zmq,sys,time\n"
    "c=zmq.Context();s=c.socket(zmq.DEALER);s.setsockopt(zmq.LINGER,0)\n"
    "s.setsockopt(zmq.RCVTIMEO,5000);s.connect(sys.argv[1])\n"
    "body=('{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"%s\",\"params\":{}}'%sys.argv[2]).encode()\n"
    "lat=[]\n"
    "for i in range(4200):\n"
    "  t=time.perf_counter()\n"
    "  s.send_multipart([('t=req\\r\\ni=%d\\r\\n'%i).encode(),body])\n"
    "  s.recv_multipart()\n"
    "  if i>=200: lat.append(time.perf_counter()-t)\n"
    "lat.sort()\n"
    "print('%.1f %.1f'%(len(lat)/sum(lat),lat[int(len(lat)*0.99)]*1e6))\n";

struct Result {
    double rps = 0;
    double p99us = 0;
};

Result client(const std::string& script, const std::string& ep, const char* method) {
    Result r;
    const std::string cmd = "timeout 120 /usr/bin/python3 " + script + " " + ep + " " + method;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (p != nullptr) {
        if (std::fscanf(p, "%lf %lf", &r.rps, &r.p99us) != 2) {
            r = Result();
        }
        ::pclose(p);
    }
    return r;
}

void echoServer(const std::string& ep, std::atomic<bool>* stop) {
    zmq::context_t ctx(1);
    zmq::socket_t s(ctx, zmq::socket_type::router);
    s.set(zmq::sockopt::linger, 0);
    s.bind(ep);
    const std::string reply = "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":\"success\"}";
    while (!*stop) {
        zmq::pollitem_t item{static_cast<void*>(s), 0, ZMQ_POLLIN, 0};
        zmq::poll(&item, 1, std::chrono::milliseconds(100));
        if (!(item.revents & ZMQ_POLLIN)) {
            continue;
        }
        zmq::message_t id, head, body;
        (void)s.recv(id);
        (void)s.recv(head);
        (void)s.recv(body);
        std::string h(static_cast<const char*>(head.data()), head.size());
        h.replace(0, 5, "t=rep");
        s.send(id, zmq::send_flags::sndmore);
        s.send(zmq::buffer(h), zmq::send_flags::sndmore);
        s.send(zmq::buffer(reply));
    }
}

void print(const char* name, const Result& ours, const Result& base) {
    std::printf("%s_Baseline  %.0f round trips/s  p99 %.0f us\n", name, base.rps, base.p99us);
    std::printf("%s           %.0f round trips/s  p99 %.0f us\n", name, ours.rps, ours.p99us);
    std::printf("ratio %s = %.2f (ours / plain ROUTER echo)\n", name,
                base.rps > 0 ? ours.rps / base.rps : 0.0);
}

}  // namespace

int main() {
    const std::string script = "/tmp/bench_wirecore_mq_client.py";
    std::ofstream(script) << kClient;
    ORLEX::CConfigApplication app;
    const int port = freePort();
    app.set("mqsvr.port", std::to_string(port));
    ORLEX::CJsonRPCRegister::regFunction("bench.direct", nullptr, direct);
    ORLEX::CJsonRPCRegister::regFunction("bench.deferred", nullptr, deferred);
    ORLEX::Net::CMsgRouterImp::instance()->startServer();

    const std::string baseEp = "tcp://127.0.0.1:" + std::to_string(freePort());
    std::atomic<bool> stop{false};
    std::thread echo(echoServer, baseEp, &stop);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string ours = "tcp://127.0.0.1:" + std::to_string(port);

    const Result base1 = client(script, baseEp, "bench.direct");
    const Result direct1 = client(script, ours, "bench.direct");
    const Result deferred1 = client(script, ours, "bench.deferred");
    stop = true;
    echo.join();
    ORLEX::Net::CMsgRouterImp::closeInstance();
    print("BM_MqRoundTrip", direct1, base1);
    print("BM_MqDeferred", deferred1, base1);
    std::remove(script.c_str());
    return 0;
}
