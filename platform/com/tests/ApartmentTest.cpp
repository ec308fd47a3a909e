// Apartment threading: objects of the UI thread are called, fire their
// events and are destroyed on that thread whatever thread the client uses;
// an object of another thread refuses foreign threads; a "Both" object runs
// on its callers' threads. Runs under ThreadSanitizer too.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/com/Com.h"
#include "platform/com/tests/TestServer.h"
#include "platform/mfc/CUiDriver.h"
#include "platform/mfc/UiWait.h"
#include "testing/Wait.h"

namespace comtest {
namespace {

class UiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { mfc::CUiDriver::EnsureApplication(); }
    void TearDown() override { mfc::CUiDriver::ShutdownApplication(); }
};
auto* const g_environment = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

class ApartmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        m_object = com::CreateObject<CTestServer>(com::ProcessModule());
        m_server = com::ObjectOf<CTestServer>(m_object);
    }
    void TearDown() override {
        m_object.Release();
        EXPECT_EQ(CTestServer::s_instances.load(), 0);
        CoUninitialize();
    }

    const std::thread::id m_ui = std::this_thread::get_id();
    CComPtr<IDispatch> m_object;
    CTestServer* m_server = nullptr;
};

TEST_F(ApartmentTest, CallsFromAWorkerRunOnTheUiThread) {
    long sum = 0;
    std::string title;
    IDispatch* dispatch = m_object;
    dispatch->AddRef();  // the worker's reference
    std::thread worker([&] {
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        COleDispatchDriver driver(dispatch);
        driver.InvokeHelper(kAdd, DISPATCH_METHOD, VT_I4, &sum, VTS_I4 VTS_I4, 40, 2);
        driver.SetProperty(kTitle, VT_BSTR, "from a worker");
        driver.GetProperty(kTitle, VT_BSTR, &title);
        CoUninitialize();
    });
    // The UI thread's wait serves the calls the worker sends it.
    mfc::JoinPumping(worker);
    EXPECT_EQ(sum, 42);
    EXPECT_EQ(title, "from a worker");
    EXPECT_EQ(m_server->m_lastCallThread, m_ui);
}

TEST_F(ApartmentTest, EventsAreFiredOnTheUiThread) {
    std::vector<std::thread::id> sinkThreads;
    CComPtr<IDispatch> sink = com::CEventSink::Create([&](DISPID, const std::vector<COleVariant>&) {
        sinkThreads.push_back(std::this_thread::get_id());
    });
    DWORD cookie = 0;
    ASSERT_TRUE(AfxConnectionAdvise(m_object, IID_DTestServerEvents, sink, TRUE, &cookie));
    CTestServer* server = m_server;
    IDispatch* dispatch = m_object;
    std::thread worker([&] {
        // Fired by the object's own code on a worker: carried to the UI thread.
        server->FireEvent(kOnPing, 1, "worker");
        // Fired inside a call a worker makes.
        COleDispatchDriver driver(dispatch, FALSE);
        driver.InvokeHelper(kPing, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, 2);
    });
    mfc::JoinPumping(worker);
    ASSERT_EQ(sinkThreads.size(), 2u);
    EXPECT_EQ(sinkThreads[0], m_ui);
    EXPECT_EQ(sinkThreads[1], m_ui);
    ASSERT_TRUE(AfxConnectionUnadvise(m_object, IID_DTestServerEvents, sink, TRUE, cookie));
}

TEST_F(ApartmentTest, TheLastReleaseFromAWorkerDestroysOnTheUiThread) {
    IDispatch* dispatch = m_object.Detach();
    std::thread worker([dispatch] { dispatch->Release(); });
    mfc::JoinPumping(worker);
    EXPECT_EQ(CTestServer::s_instances.load(), 0);
    EXPECT_EQ(CTestServer::s_destroyedOn.load(), m_ui);
}

TEST_F(ApartmentTest, ManyWorkersAtOnce) {
    constexpr int kWorkers = 4;
    constexpr int kCalls = 50;
    std::atomic<int> right{0};
    std::vector<std::thread> workers;
    IDispatch* dispatch = m_object;
    for (int w = 0; w < kWorkers; ++w) {
        dispatch->AddRef();
        workers.emplace_back([&, w] {
            COleDispatchDriver driver(dispatch);
            for (int i = 0; i < kCalls; ++i) {
                long sum = 0;
                driver.InvokeHelper(kAdd, DISPATCH_METHOD, VT_I4, &sum, VTS_I4 VTS_I4, w, i);
                right += sum == w + i ? 1 : 0;
                driver.SetProperty(kCount, VT_I4, i);
            }
        });
    }
    for (auto& t : workers) {
        mfc::JoinPumping(t);
    }
    EXPECT_EQ(right.load(), kWorkers * kCalls);
    EXPECT_EQ(m_server->m_hookCalls, kWorkers * kCalls);
}

TEST_F(ApartmentTest, AnObjectOfAnotherThreadRefusesForeignThreads) {
    std::atomic<IDispatch*> foreign{nullptr};
    std::atomic<bool> used{false};
    std::thread owner([&] {
        foreign = com::CreateObject<CTestServer>(com::ProcessModule()).Detach();
        orlextest::waitFor([&] { return used.load(); });
        foreign.load()->Release();
    });
    ASSERT_TRUE(orlextest::waitFor([&] { return foreign.load() != nullptr; }));
    COleDispatchDriver driver(foreign.load(), FALSE);
    long sum = 0;
    try {
        driver.InvokeHelper(kAdd, DISPATCH_METHOD, VT_I4, &sum, VTS_I4 VTS_I4, 1, 2);
        ADD_FAILURE() << "no exception";
    } catch (const COleException& e) {
        EXPECT_EQ(e.m_sc, RPC_E_WRONG_THREAD);
    }
    used = true;
    owner.join();
}

// A class that runs on its callers' threads.
class CBothServer : public com::CDispatchObject {
public:
    static constexpr com::ThreadingModel kThreadingModel = com::ThreadingModel::Both;
    long Where() {
        std::lock_guard<std::mutex> g(m_lock);
        m_threads.push_back(std::this_thread::get_id());
        return 1;
    }
    const com::CDispatchTable& GetDispatchTable() const override {
        static const com::CDispatchTable table("_DBoth", IID_NULL,
                                               {com::DispMethod("Where", 1, &CBothServer::Where)});
        return table;
    }
    std::mutex m_lock;
    std::vector<std::thread::id> m_threads;  // @GuardedBy m_lock
};

TEST_F(ApartmentTest, ABothObjectRunsOnItsCallersThreads) {
    CComPtr<IDispatch> both = com::CreateObject<CBothServer>(com::ProcessModule());
    auto* server = com::ObjectOf<CBothServer>(both);
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        COleDispatchDriver driver(both, FALSE);
        driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    });
    worker.join();  // no UI work needed: a plain join
    COleDispatchDriver(both, FALSE).InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    std::lock_guard<std::mutex> g(server->m_lock);
    ASSERT_EQ(server->m_threads.size(), 2u);
    EXPECT_EQ(server->m_threads[0], workerId);
    EXPECT_EQ(server->m_threads[1], m_ui);
}

}  // namespace
}  // namespace comtest
