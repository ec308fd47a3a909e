// Value types and helpers of the TCP transport that need no socket.

#include "TcpTestSupport.h"

#include "bedrock/CCmd.h"
#include "wirecore/CBlockPool.h"
#include "wirecore/CConnectionUtil.h"
#include "wirecore/CIOBufVec.h"
#include "wirecore/CNetCmdTarget.h"
#include "wirecore/CSockInterface.h"
#include "wirecore/CTCPConnection.h"
#include "wirecore/CTCPServerConnection.h"

#include <ace/Message_Block.h>

#include <cstdio>

using namespace tcptest;

TEST(TcpOptionTest, DefaultsNamedOptionsAndDeepCopy) {
    CTCPOption o;
    EXPECT_FALSE(o.autoReconnect());
    EXPECT_EQ(2, o.reconnectType());
    EXPECT_EQ(5, o.reconnectInterval());
    EXPECT_EQ(300, o.maxReconnectInterval());
    EXPECT_EQ(150, o.heartbeatTimeout());
    EXPECT_EQ(30, o.heartbeatSendPeriod());
    EXPECT_EQ(0x100000u, o.sendQueueSize());
    EXPECT_EQ(0x100000u, o.maxMsgSize());
    EXPECT_EQ(0x8000u, o.msgBufIncremental());
    EXPECT_EQ(0x20000u, o.sockRecvBuffer());
    EXPECT_EQ(0, o.getOptionSize());

    o.setOption(CData("useSpecialThread"), true);
    EXPECT_TRUE(o.getBoolOption(CData("useSpecialThread")));
    o.setOption(CData("useSpecialThread"), false);
    EXPECT_FALSE(o.getBoolOption(CData("useSpecialThread")));
    EXPECT_EQ(1, o.getOptionSize());
    o.setOption(CData("n"), 42);
    EXPECT_EQ(42, o.getIntOption(CData("n")));
    EXPECT_EQ(0, o.getIntOption(CData("absent")));
    EXPECT_EQ(0, o.getOption(CData("absent")).length());
    o.setOption(static_cast<const char*>(nullptr), "x");
    EXPECT_EQ(2, o.getOptionSize());

    CTCPOption copy(o);
    o.setOption(CData("n"), 7);
    EXPECT_EQ(42, copy.getIntOption(CData("n")));  // deep copy
    std::vector<CData> names;
    copy.getOptionNames(names);
    ASSERT_EQ(2u, names.size());
    EXPECT_STREQ("useSpecialThread", names[0].c_str());

    CTCPOption empty;
    copy = empty;  // a source without named options clears the target's
    EXPECT_EQ(0, copy.getOptionSize());
    copy = copy;
    EXPECT_EQ(0, copy.getOptionSize());
}

TEST(TcpBlockPoolTest, BoundedChainsReuseAndCapacity) {
    CBlockPool pool(8192, 2048);
    ACE_Message_Block* chain = pool.alloc(5000);  // three blocks
    ASSERT_NE(nullptr, chain);
    int blocks = 0;
    for (ACE_Message_Block* b = chain; b != nullptr; b = b->cont()) {
        ++blocks;
    }
    EXPECT_EQ(3, blocks);
    EXPECT_EQ(2048u, pool.freeBytes());
    EXPECT_EQ(nullptr, pool.alloc(4096));  // more than is free: nothing taken
    EXPECT_EQ(2048u, pool.freeBytes());
    // Shrinking below what is in use fails and keeps the capacity.
    EXPECT_EQ(-1, pool.setCapacity(4096));
    EXPECT_EQ(8192u, pool.capacity());
    pool.releaseChain(chain);
    EXPECT_EQ(8192u, pool.freeBytes());
    EXPECT_EQ(0, pool.setCapacity(4096));
    EXPECT_EQ(4096u, pool.freeBytes());
    // Blocks are reused, never made beyond the capacity.
    ACE_Message_Block* one = pool.allocOne(100);
    ASSERT_NE(nullptr, one);
    EXPECT_EQ(6144u, pool.allocated());
    pool.release(one);
    EXPECT_EQ(0, pool.setCapacity(0x400000));
    EXPECT_EQ(0x400000u - 0u, pool.freeBytes());
}

TEST(TcpIOBufVecTest, FillAndSkipAcrossSegments) {
    T_IOBuf bufs[] = {{"abc", 3}, {nullptr, 5}, {"defgh", 5}, {"ij", 2}};
    CIOBufVec vec(bufs, 4);
    EXPECT_EQ(10u, vec.total());
    ACE_Message_Block b(4);
    EXPECT_EQ(4, vec.fill(&b));
    EXPECT_EQ("abcd", std::string(b.rd_ptr(), b.length()));
    EXPECT_EQ(6u, vec.remaining());
    EXPECT_EQ(0, vec.skip(8));
    ACE_Message_Block c(16);
    EXPECT_EQ(2, vec.fill(&c));
    EXPECT_EQ("ij", std::string(c.rd_ptr(), c.length()));
    EXPECT_EQ(-1, vec.fill(&c));
    EXPECT_EQ(-1, vec.skip(11));
}

TEST(TcpConnectionUtilTest, StateNames) {
    const struct {
        int state;
        const char* name;
    } rows[] = {{0, "initial"},     {1, "connecting"}, {2, "connectFail"},
                {3, "establish"},   {4, "closing"},    {5, "closed"},
                {6, "deleteDelay"}, {7, "unknow"},     {-1, "unknow"}};
    for (const auto& r : rows) {
        EXPECT_EQ(r.name, CConnectionUtil::stateName(r.state)) << r.state;
    }
}

TEST(TcpConnectionUtilTest, ReconnectSchedule) {
    const struct {
        const char* name;
        int type;
        int64_t interval;
        int64_t max;
        std::vector<int64_t> waits;
    } rows[] = {
        {"doubling capped at 12", 2, 5, 12, {5, 10, 12, 12}},
        {"defaults", 2, 5, 300, {5, 10, 20, 40, 80, 160, 300, 300}},
        {"fixed", 1, 5, 300, {5, 5, 5}},
    };
    for (const auto& r : rows) {
        CTCPOption o;
        o.reconnectType(r.type);
        o.reconnectInterval(r.interval);
        o.maxReconnectInterval(r.max);
        TCPConnectionTimes times;
        int64_t t = 1000;
        int64_t last = t;
        EXPECT_FALSE(CConnectionUtil::isReconnectDue(o, times, t)) << r.name;
        std::vector<int64_t> waits;
        // One-second steps: the wait between due answers is the schedule.
        for (int i = 0; i < 2000 && waits.size() < r.waits.size(); ++i) {
            ++t;
            if (CConnectionUtil::isReconnectDue(o, times, t)) {
                waits.push_back(t - last);
                last = t;
            }
        }
        EXPECT_EQ(r.waits, waits) << r.name;
    }
}

TEST(TcpSockInterfaceTest, NoHandleNoConnectionSendFails) {
    CSockInterface none;
    EXPECT_EQ(-1, none.send("x", 1));
    EXPECT_EQ(1, none.getType());
    CSockInterface nullConn(static_cast<CIConnection*>(nullptr));
    EXPECT_EQ(INVALID_TCP_HANDLE, nullConn.tcpHandle());
    std::unique_ptr<CSockInterface> copy(none.clone());
    EXPECT_EQ(INVALID_TCP_HANDLE, copy->tcpHandle());
}

TEST(TcpHandleTest, HandlesAreConsecutiveAndNeverAllOnes) {
    uint64_t a = nextTcpHandle();
    uint64_t b = nextTcpHandle();
    EXPECT_EQ(a + 1, b);
    EXPECT_GE(a, 2u);
    EXPECT_EQ(0u, b >> 32);
}

class TcpConsoleTest : public TcpTest {
protected:
    struct Counts {
        int total = -1;
        int clients = -1;
        int servers = -1;
    };
    // The three numbers of "showtcp -c".
    static Counts counts(CNetCmdTarget& target) {
        CCmd cmd("showtcp -c");
        target.onCommand(cmd);
        Counts c;
        std::sscanf(cmd.sstr().c_str(),
                    "total tcp connections count : %d\nclient tcp connection count : %d\n"
                    "server tcp connection count : %d",
                    &c.total, &c.clients, &c.servers);
        return c;
    }
};

TEST_F(TcpConsoleTest, ShowTcpOptionsAndHelp) {
    CNetCmdTarget target;
    {
        CCmd cmd("showtcp");
        target.onCommand(cmd);
        EXPECT_EQ("", cmd.sstr());
    }
    {
        CCmd cmd("showtcp -h 999999");
        target.onCommand(cmd);
        EXPECT_EQ("tcp connection not found for hanle: 999999\n", cmd.sstr());
    }
    {
        CCmd cmd("help");
        target.onCommand(cmd);
        EXPECT_NE(std::string::npos, cmd.sstr().find("showtcp"));
        EXPECT_NE(std::string::npos, cmd.sstr().find("showws"));
    }

    Recorder& server = keepRecorder(true);
    Recorder& client = keepRecorder();
    Counts before = counts(target);
    int port = freePort();
    ASSERT_EQ(0, GetTCPManager()->Listen(loop(port), &server, nullptr, nullptr));
    uint64_t h = GetTCPManager()->Connect(loop(port), &client, nullptr);
    ASSERT_TRUE(waitFor([&] { return client.connects() == 1 && server.accepts() == 1; }));
    {
        CCmd cmd("showtcp -all");
        target.onCommand(cmd);
        std::string out = cmd.sstr();
        EXPECT_NE(std::string::npos,
                  out.find("index handle local remote ctime read write state c/s\n"));
        EXPECT_NE(std::string::npos, out.find("establish(3) c\n"));
        EXPECT_NE(std::string::npos, out.find("establish(3) s\n"));
    }
    {
        // The first connection made the "default" pool.
        CCmd cmd("netthread");
        target.onCommand(cmd);
        EXPECT_EQ(0u, cmd.sstr().find("net module thread info: \n"));
        EXPECT_NE(std::string::npos, cmd.sstr().find(" default id="));
    }
    {
        // Other tests' connections may still be in the table: compare with
        // the counts taken before this test connected.
        Counts now = counts(target);
        EXPECT_EQ(before.total + 2, now.total);
        EXPECT_EQ(before.clients + 1, now.clients);
        EXPECT_EQ(before.servers + 1, now.servers);
    }
    {
        CCmd cmd("showtcp -h " + std::to_string(h));
        target.onCommand(cmd);
        std::string out = cmd.sstr();
        EXPECT_EQ(0u, out.find("handle :  " + std::to_string(h) + "\n"));
        EXPECT_NE(std::string::npos, out.find("type :  client connection"));
        EXPECT_NE(std::string::npos, out.find("read buf size :  65536 Bytes"));
        EXPECT_NE(std::string::npos, out.find("send mode :  0(0:normal 1:cache)"));
    }
    GetTCPManager()->Close(h);
    ASSERT_TRUE(waitFor([&] { return client.closes() == 1 && server.closes() == 1; }));
    drain();
}

TEST(TcpConnectionTest, WithoutSocketHandlerForwardingFails) {
    CTCPServerConnection c;
    EXPECT_EQ(-1, c.close());
    EXPECT_EQ(-1, c.send("x", 1, 1));
    EXPECT_EQ(0u, c.sendQueueSpace());
    EXPECT_EQ(-1, c.setSendQueueSize(4096));
    EXPECT_EQ(-1, c.setCacheBlockSize(4096));
    _SockAddr addr;
    EXPECT_EQ(-1, c.getSockAddr(&addr));
    std::string info = CConnectionUtil::connectionInfo(&c);
    EXPECT_EQ("handle=" + std::to_string(c.tcpHandle() & 0xffffffffu) + ",local=:0,remote=:0",
              info);
    EXPECT_TRUE(c.closedLocally());
    EXPECT_EQ(TCP_STATE_INITIAL, c.state());
    EXPECT_FALSE(c.isFinished());
}
