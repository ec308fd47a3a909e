// wirecore_cleanup deletes the connections that were closed but not yet
// swept, in both modes, without a manual sweep. The whole module shutdown
// runs in a child process (with LeakSanitizer where it is built in).

#include "TcpChildProcess.h"
#include "TcpTestSupport.h"

#include "bedrock/CClassInstanceStat.h"

#include <sstream>

using namespace tcptest;

namespace {

// Live objects of a class as the instance counter reports them.
int liveObjects(const std::string& className) {
    std::ostringstream os;
    ORLEX::CClassInstanceStat::instance()->toStream(os);
    std::istringstream in(os.str());
    std::string word;
    std::string name;
    int count = 0;
    while (in >> word) {
        if (word == "class" && in >> name >> count && name == className) {
            return count;
        }
    }
    return 0;
}

}  // namespace

TEST(TcpCleanupLeak, DISABLED_ChildClosesAndCleansUp) {
    ORLEX::CLog::Instance();
    Poco::Logger::root().setLevel(Poco::Message::PRIO_ERROR);
    GetTCPManager();
    // No module tick: nothing is swept before the cleanup.
    CWirecoreManager::existingInstance()->stop();
    Recorder& server = keepRecorder();
    Recorder& client = keepRecorder();
    CITCPManager* m = GetTCPManager();
    int connects = 0;
    for (bool proactor : {true, false}) {
        CTCPOption::setUserProactor(proactor);
        int port = freePort();
        ASSERT_EQ(0, m->Listen(loop(port), &server, nullptr, nullptr));
        std::vector<uint64_t> handles;
        for (int i = 0; i < 3; ++i) {
            handles.push_back(m->Connect(loop(port), &client, nullptr));
        }
        connects += 3;
        ASSERT_TRUE(waitFor([&] { return client.connects() == connects; }));
        // Two closed here, one left open for the cleanup to close.
        m->Close(handles[0]);
        m->Close(handles[1]);
    }
    ASSERT_TRUE(waitFor([&] { return client.closes() == 4 && server.closes() == 4; }));
    EXPECT_GT(liveObjects("CTCPConnection"), 0);
    wirecore_cleanup();
    EXPECT_EQ(0, liveObjects("CTCPConnection"));
    EXPECT_EQ(0, liveObjects("CTCPServiceHandler"));
}

TEST(TcpCleanupLeak, CleanupDeletesClosedConnectionsWithoutASweep) {
    ChildProcess child("TcpCleanupLeak.DISABLED_ChildClosesAndCleansUp", {});
    ASSERT_TRUE(child.started());
    EXPECT_EQ(0, child.finish(30000)) << child.output();
}
