#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RpcTestUtil.h"
#include "bedrock/CAbstractJsonRPCAsynchContext.h"
#include "bedrock/CJsonRPCDispatcher.h"
#include "bedrock/CJsonRPCRegHelper.h"
#include "bedrock/CJsonRPCRegister.h"
#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/CJsonRPCResponse.h"

using namespace ORLEX;

namespace {

class NamedHandler : public CIJsonRPCHandler {
public:
    explicit NamedHandler(std::string n) : name(std::move(n)) {}
    int Handle(CJsonRPCRequest&, CJsonRPCResponse& response) override {
        response.beginWrite().String(name);
        response.endWrite();
        return 0;
    }
    std::string name;
};

int minusFive(CJsonRPCRequest&, CJsonRPCResponse& response) {
    response.writeSuccess();
    return -5;
}

TEST(JsonRPCRegister, LookupByMethodAndUri) {
    static NamedHandler h("reg-a");
    ASSERT_EQ(0, CJsonRPCRegister::regHandler("reg.a", "/Reg/X/Y", &h));
    EXPECT_EQ(&h, CJsonRPCRegister::getHandler("reg.a"));
    EXPECT_EQ(nullptr, CJsonRPCRegister::getHandler("REG.A"));
    EXPECT_EQ(nullptr, CJsonRPCRegister::getHandler(nullptr));
    EXPECT_EQ(&h, CJsonRPCRegister::getHandlerByURI("/reg/x/y"));
    EXPECT_EQ(&h, CJsonRPCRegister::getHandlerByURI("/Reg/X/Y"));
    EXPECT_EQ(&h, CJsonRPCRegister::getHandlerByURI("/REG/x/Y"));
    EXPECT_EQ(nullptr, CJsonRPCRegister::getHandlerByURI("/reg/x/y/"));
    EXPECT_EQ(nullptr, CJsonRPCRegister::getHandlerByURI("/reg/x"));
    EXPECT_EQ(nullptr, CJsonRPCRegister::getHandlerByURI(nullptr));
    EXPECT_EQ(nullptr, CJsonRPCRegister::getHandler(""));
    EXPECT_EQ(nullptr, CJsonRPCRegister::getHandlerByURI(""));
}

TEST(JsonRPCRegister, DuplicatesAndRefusals) {
    static NamedHandler first("first"), second("second"), onlyUri("uri"), onlyMethod("m");
    rpctest::LogCapture log;
    EXPECT_EQ(0, CJsonRPCRegister::regHandler("dup.a", "/dup/A", &first));
    EXPECT_EQ(0, CJsonRPCRegister::regHandler("dup.a", "/DUP/a", &second));
    EXPECT_EQ(&first, CJsonRPCRegister::getHandler("dup.a"));
    EXPECT_EQ(&first, CJsonRPCRegister::getHandlerByURI("/dup/a"));
    EXPECT_TRUE(log.contains("jsonrpc method already exsit:dup.a", 3));
    EXPECT_TRUE(log.contains("jsonrpc uri already exsit:/DUP/a", 3));

    EXPECT_EQ(0, CJsonRPCRegister::regHandler(nullptr, "/only/uri", &onlyUri));
    EXPECT_EQ(&onlyUri, CJsonRPCRegister::getHandlerByURI("/only/uri"));
    EXPECT_EQ(0, CJsonRPCRegister::regHandler("only.method", nullptr, &onlyMethod));
    EXPECT_EQ(&onlyMethod, CJsonRPCRegister::getHandler("only.method"));

    EXPECT_EQ(-1, CJsonRPCRegister::regHandler(nullptr, nullptr, &first));
    EXPECT_EQ(-1, CJsonRPCRegister::regHandler("refused", nullptr, nullptr));
    EXPECT_EQ(nullptr, CJsonRPCRegister::getHandler("refused"));
}

TEST(JsonRPCRegister, FunctionAdapter) {
    CFuncPtrHandler adapter(minusFive);
    CJsonRPCRequest request;
    CJsonRPCResponse response(request);
    EXPECT_EQ(0, adapter.Handle(request, response));
    CFuncPtrHandler none(nullptr);
    EXPECT_EQ(0, none.Handle(request, response));

    CJsonRPCRegHelper helper("fn.minus", "/fn/minus", minusFive);
    CJsonRPCRequest viaUri;
    CJsonRPCResponse reply;
    EXPECT_EQ(CJsonRPCDispatcher::kReply,
              CJsonRPCDispatcher::dispatch(viaUri, R"({"method":"x","id":1})", reply, "/FN/minus"));
    EXPECT_EQ(R"({"jsonrpc":"2.0","id":1,"method":"x","result":"success"})",
              std::string(reply.msgstr()));
}

// A transport-like request that hands out one deferred-reply context; the
// context records what it was asked to send.
std::vector<std::string> g_sent;

class TestContext : public CAbstractJsonRPCAsynchContext {
public:
    int sendResponse(CJsonRPCResponse& response) override {
        g_sent.emplace_back(response.msgstr(), response.msglen());
        return 0;
    }
};

class TestRequest : public CJsonRPCRequest {
public:
    bool isAsnych() override { return m_context != nullptr; }
    CIJsonRPCAsynchContext* startAsynch() override {
        if (m_context != nullptr) {
            return nullptr;
        }
        auto* context = new TestContext;
        context->setMethod(method());
        context->setReqJsonrpcId(id());
        m_context = context;
        return context;
    }

private:
    TestContext* m_context = nullptr;
};

CIJsonRPCAsynchContext* g_pending = nullptr;

int deferring(CJsonRPCRequest& request, CJsonRPCResponse&) {
    g_pending = request.startAsynch();
    EXPECT_EQ(nullptr, request.startAsynch());  // one context per request
    return 0;
}

TEST(JsonRPCRegister, DeferredReplyOutlivesRequest) {
    CJsonRPCRegHelper helper("deferred.m", nullptr, deferring);
    g_sent.clear();
    {
        TestRequest request;
        CJsonRPCResponse response;
        EXPECT_EQ(CJsonRPCDispatcher::kDeferred,
                  CJsonRPCDispatcher::dispatch(
                      request, R"({"jsonrpc":"2.0","method":"deferred.m","id":9})", response));
        EXPECT_TRUE(request.isAsnych());
    }
    ASSERT_NE(nullptr, g_pending);
    std::thread later([] {
        CJsonRPCResponse response;
        g_pending->initResponse(response);
        response.beginWrite().Int(77);
        response.endWrite();
        g_pending->sendResponse(response);
        g_pending->release();
    });
    later.join();
    ASSERT_EQ(1u, g_sent.size());
    EXPECT_EQ(R"({"jsonrpc":"2.0","id":9,"method":"deferred.m","result":77})", g_sent[0]);

    // A string id is carried as well.
    TestContext* ctx = new TestContext;
    CJsonRPCRequest stringId;
    ASSERT_EQ(0, stringId.parse(R"({"method":"s","id":"abc"})"));
    ctx->setReqJsonrpcId(stringId.id());
    ctx->setMethod(stringId.method());
    CJsonRPCResponse r;
    ctx->initResponse(r);
    r.writeError(-32602);
    EXPECT_EQ(
        R"({"jsonrpc":"2.0","id":"abc","method":"s","error":{"code":-32602,"message":"Invalid params"}})",
        std::string(r.msgstr()));
    ctx->release();
}

// Lookups from several threads while another registers: readers share the
// lock and never see a half-made entry.
TEST(JsonRPCRegister, ConcurrentLookupAndRegistration) {
    static NamedHandler h("conc");
    std::atomic<bool> stop{false};
    std::atomic<int> found{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 20000 && !stop.load(); ++i) {
                const std::string name = "conc." + std::to_string(i % 200);
                if (CJsonRPCRegister::getHandler(name.c_str()) == &h) {
                    found++;
                }
                CJsonRPCRegister::getHandlerByURI(("/conc/" + std::to_string(i % 200)).c_str());
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        const std::string name = "conc." + std::to_string(i);
        const std::string uri = "/Conc/" + std::to_string(i);
        EXPECT_EQ(0, CJsonRPCRegister::regHandler(name.c_str(), uri.c_str(), &h));
    }
    stop = true;
    for (std::thread& t : readers) {
        t.join();
    }
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(&h, CJsonRPCRegister::getHandler(("conc." + std::to_string(i)).c_str()));
    }
}

}  // namespace
