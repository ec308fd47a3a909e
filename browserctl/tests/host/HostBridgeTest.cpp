// The bridge between pages and the control: its JSON-RPC answers, the
// destructive-method policy, and the WebSocket endpoint's token and Origin
// checks with two connections served one request at a time.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ControlFixture.h"
#include "browserctl/control/CHostPolicy.h"
#include "browserctl/host/CHostBridge.h"
#include "browserctl/host/CHostServer.h"
#include "platform/mfc/WindowSystem.h"
#include "testing/Ports.h"
#include "testing/WebSocketClient.h"

namespace {

using kq410test::ControlTest;

constexpr const char* kToken = "00112233445566778899aabbccddeeff";

rapidjson::Document Parse(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.c_str());
    return d;
}

int ErrorCode(const std::string& answer) {
    const auto d = Parse(answer);
    return d.HasMember("error") ? d["error"]["code"].GetInt() : 0;
}

class HostBridgeTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        m_bridge = std::make_unique<CHostBridge>(m_dispatch, kToken);
        m_bridge->SetEventSender([this](const std::string& text) { m_sent.push_back(text); });
    }
    void TearDown() override {
        m_bridge.reset();
        CHostPolicy::Instance().SetAllowDestructive(false);
        ControlTest::TearDown();
    }
    std::string Request(const std::string& method, const std::string& params, int id = 7) {
        return m_bridge->Handle("{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) +
                                ",\"method\":\"" + method + "\",\"params\":" + params + "}");
    }
    std::unique_ptr<CHostBridge> m_bridge;
    std::vector<std::string> m_sent;
};

TEST_F(HostBridgeTest, DescribesInvokesGetsAndPuts) {
    const auto description = Parse(Request("describe", "{}"));
    ASSERT_TRUE(description.HasMember("result"));
    EXPECT_EQ(description["result"]["methods"].Size(), 109U);
    EXPECT_EQ(description["result"]["properties"].Size(), 79U);
    EXPECT_EQ(description["result"]["events"].Size(), 21U);

    EXPECT_EQ(Parse(Request("put", "{\"name\":\"iSlt\",\"value\":9}"))["result"].IsNull(), true);
    EXPECT_EQ(Parse(Request("get", "{\"name\":\"iSlt\"}"))["result"].GetInt(), 9);
    EXPECT_EQ(Parse(Request("invoke", "{\"name\":\"SetWndSlt\",\"args\":[]}"))["result"].GetInt(),
              1);
    EXPECT_EQ(m_control->Engine().GetSplitCode(), 9);
    // By DISPID, texts and floats.
    EXPECT_EQ(Parse(Request("invoke", "{\"dispid\":35}"))["result"].GetInt(), -1);
    Request("put", "{\"name\":\"strIP\",\"value\":\"10.0.0.9\"}");
    EXPECT_STREQ(Parse(Request("get", "{\"name\":\"strIP\"}"))["result"].GetString(), "10.0.0.9");
    Request("put", "{\"name\":\"fPBRelativePos\",\"value\":0.25}");
    EXPECT_DOUBLE_EQ(Parse(Request("get", "{\"name\":\"fPBRelativePos\"}"))["result"].GetDouble(),
                     0.25);
    // A numeric text for an I4 is coerced; the answer keeps the request's id.
    const auto answer = Parse(Request("put", "{\"name\":\"iPort\",\"value\":\"8000\"}", 42));
    EXPECT_EQ(answer["id"].GetInt(), 42);
    EXPECT_EQ(m_control->m_iPort, 8000);

    // Events become notifications.
    m_control->FireCloseIE(7);
    ASSERT_EQ(m_sent.size(), 1U);
    const auto event = Parse(m_sent[0]);
    EXPECT_STREQ(event["method"].GetString(), "event");
    EXPECT_STREQ(event["params"]["name"].GetString(), "CloseIE");
    EXPECT_EQ(event["params"]["args"][0].GetInt(), 7);
}

TEST_F(HostBridgeTest, BadRequestsGetTheirErrors) {
    struct Case {
        std::string text;
        int code;
    };
    const std::vector<Case> cases = {
        {"{not json", CHostBridge::kParseError},
        {R"({"jsonrpc":"2.0","id":1,"method":"erase","params":{}})", CHostBridge::kMethodNotFound},
        {R"({"jsonrpc":"2.0","id":1,"method":"invoke","params":{"name":"NoSuch"}})",
         CHostBridge::kMethodNotFound},
        {R"({"jsonrpc":"2.0","id":1,"method":"invoke","params":{"name":"iSlt"}})",
         CHostBridge::kMethodNotFound},
        {R"({"jsonrpc":"2.0","id":1,"method":"get","params":{"name":"Login"}})",
         CHostBridge::kMethodNotFound},
        {R"({"jsonrpc":"2.0","id":1,"method":"invoke","params":{"name":"GetSubStreamCount"}})",
         CHostBridge::kInvalidParams},
        {R"({"jsonrpc":"2.0","id":1,"method":"invoke","params":{"name":"GetSubStreamCount","args":["x"]}})",
         CHostBridge::kInvalidParams},
        {R"({"jsonrpc":"2.0","id":1,"method":"invoke","params":{"name":"GetSubStreamCount","args":[{}]}})",
         CHostBridge::kInvalidParams},
        {R"({"jsonrpc":"2.0","id":1,"method":"put","params":{"name":"iSlt"}})",
         CHostBridge::kInvalidParams},
        {R"({"jsonrpc":"2.0","id":1,"method":"invoke","params":[]})", CHostBridge::kInvalidParams},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorCode(m_bridge->Handle(c.text)), c.code) << c.text;
    }
    // A notification gets no answer.
    EXPECT_EQ(m_bridge->Handle(R"({"jsonrpc":"2.0","method":"invoke","params":{"name":"Init"}})"),
              "");
}

TEST_F(HostBridgeTest, DestructiveMethodsNeedTheSetting) {
    const int login = Login();
    m_fake->SetResult("RebootDevice", 1);
    m_fake->SetResult("RestoreDefaults", 1);
    for (const char* name : {"RebootDevice", "DefaultConfigDev"}) {
        m_fake->ClearCalls();
        EXPECT_EQ(ErrorCode(Request("invoke", std::string("{\"name\":\"") + name + "\"}")),
                  CHostBridge::kRefused)
            << name;
        EXPECT_TRUE(m_fake->Calls().empty()) << name;
    }
    EXPECT_EQ(ErrorCode(Request("invoke", "{\"name\":\"SoftUpdateByLogID\",\"args\":[1]}")),
              CHostBridge::kRefused);
    EXPECT_EQ(ErrorCode(Request("invoke", "{\"dispid\":161,\"args\":[1,\"f.bin\"]}")),
              CHostBridge::kRefused);

    CHostPolicy::Instance().SetAllowDestructive(true);
    m_fake->ClearCalls();
    EXPECT_EQ(Parse(Request("invoke", "{\"name\":\"RebootDevice\"}"))["result"].GetInt(), 1);
    ASSERT_EQ(m_fake->CallsOf("RebootDevice").size(), 1U);
    EXPECT_EQ(m_fake->CallsOf("RebootDevice")[0].args[0], login);
}

TEST_F(HostBridgeTest, TheTokenMustMatch) {
    EXPECT_TRUE(m_bridge->Authorise(std::string("/kq410?token=") + kToken));
    EXPECT_TRUE(m_bridge->Authorise(std::string("/kq410?a=1&token=") + kToken));
    for (const std::string& target :
         {std::string("/kq410"), std::string("/kq410?token="),
          std::string("/kq410?token=00112233445566778899aabbccddeefe"),
          std::string("/kq410?token=") + kToken + "0", std::string("/kq410?x=") + kToken}) {
        EXPECT_FALSE(m_bridge->Authorise(target)) << target;
    }
}

// The endpoint on a real WebSocket: one server for the program.
class HostServerTest : public HostBridgeTest {
protected:
    static void SetUpTestSuite() { s_port = orlextest::freeLoopbackPort(SOCK_STREAM); }
    void SetUp() override {
        HostBridgeTest::SetUp();
        kq410test::SetSetting("websocket.origins", "http://127.0.0.1:8080");
        // One endpoint per process; each test hands it its own bridge.
        static CHostServer* server = nullptr;
        if (server == nullptr) {
            server = new CHostServer(nullptr);
            ASSERT_EQ(server->Start(s_port), 0);
        }
        m_server = server;
        m_server->SetBridge(m_bridge.get());
        m_bridge->SetEventSender([this](const std::string& text) { m_server->Broadcast(text); });
    }
    void TearDown() override {
        m_server->SetBridge(nullptr);
        HostBridgeTest::TearDown();
        // The windows' deferred deletions run before the next test (or the end).
        mfc::PumpUntilIdle();
    }
    // Runs client on a thread while the UI thread serves the bridge.
    void WithClient(const std::function<void()>& client) {
        std::atomic<bool> done{false};
        std::thread t([&] {
            client();
            done = true;
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done && std::chrono::steady_clock::now() < end) {
            mfc::PumpSentMessages();
            mfc::PumpUntilIdle(5);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(done.load());
        t.join();
    }
    static inline int s_port = 0;
    CHostServer* m_server = nullptr;
};

TEST_F(HostServerTest, RefusesMissingOrWrongTokensAndForeignOrigins) {
    WithClient([] {
        {
            orlextest::WebSocketClient c(s_port, "/kq410");
            ASSERT_EQ(c.status(), 101);
            c.sendText(R"({"jsonrpc":"2.0","id":1,"method":"describe","params":{}})");
            const auto answer = c.readText();
            ASSERT_TRUE(answer.has_value());
            EXPECT_EQ(ErrorCode(*answer), CHostBridge::kNotAuthorised);
            EXPECT_TRUE(c.closedWithin(10000));
        }
        {
            orlextest::WebSocketClient c(s_port, "/kq410?token=0011");
            c.sendText(R"({"jsonrpc":"2.0","id":1,"method":"describe","params":{}})");
            const auto answer = c.readText();
            ASSERT_TRUE(answer.has_value());
            EXPECT_EQ(ErrorCode(*answer), CHostBridge::kNotAuthorised);
        }
        {
            orlextest::WebSocketClient c(s_port, std::string("/kq410?token=") + kToken,
                                         "Origin: http://evil.example\r\n");
            EXPECT_EQ(c.status(), 403);
        }
    });
    EXPECT_EQ(m_server->Connections(), 0U);
}

TEST_F(HostServerTest, TwoConnectionsAreServedInOrderWithEvents) {
    std::atomic<int> answered{0};
    WithClient([&] {
        const std::string target = std::string("/kq410?token=") + kToken;
        orlextest::WebSocketClient a(s_port, target, "Origin: http://127.0.0.1:8080\r\n");
        orlextest::WebSocketClient b(s_port, target);
        ASSERT_EQ(a.status(), 101);
        ASSERT_EQ(b.status(), 101);
        auto run = [&](orlextest::WebSocketClient& c, int base) {
            for (int i = 0; i < 20; ++i) {
                const int value = base + i;
                c.sendText(R"({"jsonrpc":"2.0","id":)" + std::to_string(value) +
                           R"(,"method":"put","params":{"name":"iMode","value":)" +
                           std::to_string(value) + "}}");
            }
            int expected = base;
            for (int i = 0; i < 20; ++i) {
                const auto answer = c.readText();
                ASSERT_TRUE(answer.has_value());
                const auto d = Parse(*answer);
                if (d.HasMember("method")) {
                    --i;  // an event
                    continue;
                }
                EXPECT_EQ(d["id"].GetInt(), expected++);
                ++answered;
            }
        };
        std::thread other([&] { run(b, 1000); });
        run(a, 0);
        other.join();
        // An event (OnWndSelect of the next pane) reaches both.
        a.sendText(R"({"jsonrpc":"2.0","id":99,"method":"invoke","params":{"name":"StartView"}})");
        for (auto* c : {&a, &b}) {
            bool sawEvent = false;
            for (int i = 0; i < 3 && !sawEvent; ++i) {
                const auto m = c->readText();
                sawEvent = m && Parse(*m).HasMember("method");
            }
            EXPECT_TRUE(sawEvent);
        }
    });
    EXPECT_EQ(answered.load(), 40);
}

}  // namespace
