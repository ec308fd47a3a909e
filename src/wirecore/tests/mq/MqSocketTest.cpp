// Messages that would block stay queued and leave in order once a peer
// appears (python3-zmq ROUTER as the peer).

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "wirecore/CZMQClient.h"
#include "wirecore/CZMQMessage.h"
#include "wirecore/CZMQSocketBase.h"
#include "testing/Files.h"
#include "testing/Ports.h"
#include "testing/Process.h"
#include "testing/TempDir.h"
#include "testing/Wait.h"

using ORLEX::Net::CZMQMessage;
using ORLEX::Net::CZMQSocketBase;

namespace {

std::string runPython(const std::string& script, const std::string& args) {
    orlextest::TempDir dir("wirecore_mqsock");
    const std::string path = dir.file("peer.py");
    orlextest::writeFile(path, "import zmq,sys\nctx=zmq.Context()\n" + script);
    return orlextest::runShell("timeout 20 /usr/bin/python3 " + path + " " + args + " 2>&1").output;
}

// A DEALER that connects only when told, on its own poll thread.
class LateDealer : public CZMQSocketBase {
public:
    LateDealer() : CZMQSocketBase(ZMQ_DEALER) {}
    ~LateDealer() override { stop(); }
    void connectLater(const std::string& ep) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_endpoint = ep;
    }

protected:
    void onStart() override { m_socket->set(zmq::sockopt::linger, 0); }
    void checkReconnect() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_endpoint.empty() && !m_connected) {
            m_socket->connect(m_endpoint);
            m_connected = true;
        }
    }

private:
    std::mutex m_mutex;
    std::string m_endpoint;
    bool m_connected = false;
};

TEST(MqQueue, WouldBlockKeepsMessagesQueuedInOrder) {
    LateDealer dealer;
    ASSERT_EQ(dealer.start(), 0);
    for (int id = 1; id <= 3; ++id) {
        const std::string body = "{\"n\":" + std::to_string(id) + "}";
        ASSERT_EQ(dealer.send(id, body.c_str(), static_cast<int>(body.size())), 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // several poll passes
    EXPECT_EQ(dealer.queuedCount(), 3u);  // nowhere to go: kept, not dropped
    EXPECT_EQ(dealer.sentCount(), 0u);

    const int port = orlextest::freeLoopbackPort(SOCK_STREAM);
    const std::string ep = "tcp://127.0.0.1:" + std::to_string(port);
    std::string out;
    std::thread peer([&] {
        out = runPython(
            "s=ctx.socket(zmq.ROUTER)\ns.setsockopt(zmq.LINGER,0)\n"
            "s.setsockopt(zmq.RCVTIMEO,5000)\ns.bind(sys.argv[1])\n"
            "for i in range(3):\n"
            "  f=s.recv_multipart()\n"
            "  print(len(f),f[1].decode().split('\\r\\n')[1],f[2].decode())\n",
            ep);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    dealer.connectLater(ep);
    peer.join();
    EXPECT_EQ(out, "3 i=1 {\"n\":1}\n3 i=2 {\"n\":2}\n3 i=3 {\"n\":3}\n");
    EXPECT_EQ(dealer.queuedCount(), 0u);
    EXPECT_EQ(dealer.sentCount(), 3u);
}

TEST(MqClient, ReconnectsAfterSilenceAndShowsNoTimeBeforeAMessage) {
    ORLEX::Net::CZMQClient idle;
    std::ostringstream before;
    idle.toStream(before);
    EXPECT_NE(before.str().find("\n last msg time :\n"), std::string::npos) << before.str();
    idle.setReconnectInterval(1);
    ASSERT_EQ(
        idle.start(
            ("tcp://127.0.0.1:" + std::to_string(orlextest::freeLoopbackPort(SOCK_STREAM))).c_str(),
            nullptr),
        0);
    orlextest::waitFor([&] { return idle.reconnects() >= 2; }, 3000);
    idle.stop();
    // One reconnect per second of silence (counted in 100 ms polls).
    EXPECT_GE(idle.reconnects(), 2u);
}

}  // namespace
