// The client side: COleDispatchDriver creating registered servers by ProgID
// (a class linked into the program and a server library), calling them by
// DISPID, receiving their events and releasing them without leaks; the
// per-thread initialisation count.

#include <functional>
#include <thread>

#include "platform/com/tests/ComTestSupport.h"
#include "platform/com/tests/TestServerLinked.h"

namespace comtest {
namespace {

class DriverTest : public ComTest {
protected:
    void SetUp() override {
        ComTest::SetUp();
        ASSERT_TRUE(LinkedFactory().UpdateRegistry(TRUE));
    }
    void TearDown() override {
        EXPECT_EQ(CTestServer::s_instances.load(), 0) << "a test server was leaked";
        ComTest::TearDown();
    }
};

TEST_F(DriverTest, InitialisationIsCountedPerThread) {
    EXPECT_EQ(com::InitializationCount(), 1);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    EXPECT_EQ(com::InitializationCount(), 2);
    CoUninitialize();
    EXPECT_EQ(com::InitializationCount(), 1);

    // Another thread starts from nothing and cannot create objects before
    // initialising.
    HRESULT before = S_OK;
    HRESULT first = S_OK;
    HRESULT second = S_OK;
    bool created = false;
    std::thread worker([&] {
        COleDispatchDriver driver;
        COleException error;
        created = driver.CreateDispatch(kLinkedProgId, &error);
        before = error.m_sc;
        first = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        second = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        CoUninitialize();
        CoUninitialize();
        CoUninitialize();  // one too many: ignored
    });
    worker.join();
    EXPECT_FALSE(created);
    EXPECT_EQ(before, CO_E_NOTINITIALIZED);
    EXPECT_EQ(first, S_OK);
    EXPECT_EQ(second, S_FALSE);
}

TEST_F(DriverTest, CreationFailsCleanlyWithoutARegisteredServer) {
    COleDispatchDriver driver;
    COleException error;
    EXPECT_FALSE(driver.CreateDispatch("Excel.Application", &error));
    EXPECT_EQ(error.m_sc, CO_E_CLASSSTRING);
    EXPECT_EQ(driver.m_lpDispatch, nullptr);
    EXPECT_FALSE(driver.CreateDispatch(CLSID_TestServer, &error));
    EXPECT_EQ(error.m_sc, REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(driver.CreateDispatch("OrlexTest.Server.1"));
    // A driver without an object refuses calls.
    long result = 0;
    try {
        driver.InvokeHelper(kAdd, DISPATCH_METHOD, VT_I4, &result, VTS_I4 VTS_I4, 1, 2);
        ADD_FAILURE() << "no exception";
    } catch (const COleException& e) {
        EXPECT_EQ(e.m_sc, CO_E_OBJNOTCONNECTED);
    }
}

TEST_F(DriverTest, CallsByDispidWithTypedResults) {
    COleDispatchDriver app;
    ASSERT_TRUE(app.CreateDispatch(kLinkedProgId));
    static BYTE addParams[] = VTS_I4 VTS_I4;
    long sum = 0;
    app.InvokeHelper(kAdd, DISPATCH_METHOD, VT_I4, &sum, addParams, 20, 22);
    EXPECT_EQ(sum, 42);
    int asInt = 0;
    app.InvokeHelper(kAdd, DISPATCH_METHOD, VT_I4, &asInt, VTS_I4 VTS_I4, "5", 1.9);
    EXPECT_EQ(asInt, 7);
    CString joined;
    app.InvokeHelper(kConcat, DISPATCH_METHOD, VT_BSTR, &joined, VTS_BSTR VTS_BSTR, CString("条码"),
                     std::string("-1"));
    EXPECT_EQ(joined.str(), "条码-1");
    // A result converted to the kind asked for.
    std::string sumText;
    app.InvokeHelper(kAdd, DISPATCH_METHOD, VT_BSTR, &sumText, VTS_I4 VTS_I4, 1, 2);
    EXPECT_EQ(sumText, "3");
    // VTS_VARIANT passes values as they are, a null VARIANT pointer as a
    // left-out argument.
    const VARIANT missing = com::MissingArgument();
    std::string described;
    app.InvokeHelper(kDescribe, DISPATCH_METHOD, VT_BSTR, &described, VTS_VARIANT, &missing);
    EXPECT_EQ(described, "10:missing");
    app.InvokeHelper(kDescribe, DISPATCH_METHOD, VT_BSTR, &described, VTS_VARIANT,
                     static_cast<const VARIANT*>(nullptr));
    EXPECT_EQ(described, "10:missing");
    COleVariant two(static_cast<short>(2));
    app.InvokeHelper(kDescribe, DISPATCH_METHOD, VT_BSTR, &described, VTS_VARIANT, two);
    EXPECT_EQ(described, "2:2");
    // No result.
    app.InvokeHelper(kAdd, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4, 1, 1);
    app.InvokeHelper(kPing, DISPATCH_METHOD, VT_EMPTY, NULL, VTS_I4, 3);

    // Properties, the change hook and an indexed pair.
    app.SetProperty(kCount, VT_I4, 9L);
    long count = 0;
    app.GetProperty(kCount, VT_I4, &count);
    EXPECT_EQ(count, 9);
    auto* server = com::ObjectOf<CTestServer>(app.m_lpDispatch);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->m_hookCalls, 1);
    app.SetProperty(kTitle, VT_BSTR, "标题");
    std::string title;
    app.GetProperty(kTitle, VT_BSTR, &title);
    EXPECT_EQ(title, "标题");
    app.InvokeHelper(kCell, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_I4 VTS_I4 VTS_R8, 1, 4,
                     2.5);
    double cell = 0;
    app.InvokeHelper(kCell, DISPATCH_PROPERTYGET, VT_R8, &cell, VTS_I4 VTS_I4, 1, 4);
    EXPECT_EQ(cell, 2.5);
    bool flag = false;
    app.GetProperty(kCount, VT_BOOL, &flag);
    EXPECT_TRUE(flag);
    COleVariant any;
    app.GetProperty(kRatio, VT_VARIANT, &any);
    EXPECT_EQ(any.vt, VT_R4);

    // A dispatch result belongs to the caller, who attaches it to a driver.
    LPDISPATCH childDispatch = nullptr;
    app.InvokeHelper(kMakeChild, DISPATCH_METHOD, VT_DISPATCH, &childDispatch, nullptr);
    ASSERT_NE(childDispatch, nullptr);
    COleDispatchDriver child(childDispatch);
    EXPECT_EQ(CTestServer::s_instances.load(), 2);
    COleDispatchDriver shared = child;  // one reference more
    child.ReleaseDispatch();
    child.ReleaseDispatch();  // nothing held: harmless
    EXPECT_EQ(CTestServer::s_instances.load(), 2);
    shared = app;  // drops the child
    EXPECT_EQ(CTestServer::s_instances.load(), 1);
}

TEST_F(DriverTest, ErrorsThrow) {
    COleDispatchDriver app;
    ASSERT_TRUE(app.CreateDispatch(kLinkedProgId));
    try {
        app.InvokeHelper(kFail, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR, "格式文件不存在");
        ADD_FAILURE() << "no exception";
    } catch (const COleDispatchException& e) {
        EXPECT_EQ(e.m_wCode, 1001);
        EXPECT_EQ(e.m_strDescription.str(), "格式文件不存在");
        char buffer[8];
        EXPECT_TRUE(e.GetErrorMessage(buffer, sizeof buffer));
        EXPECT_STREQ(buffer, "格式");  // cut on a character boundary
    }
    struct Case {
        const char* name;
        std::function<void()> call;
        HRESULT sc;
    };
    long value = 0;
    CString text;
    const Case cases[] = {
        {"unknown DISPID", [&] { app.GetProperty(999, VT_I4, &value); }, DISP_E_MEMBERNOTFOUND},
        {"argument that does not convert",
         [&] { app.InvokeHelper(kAdd, DISPATCH_METHOD, VT_I4, &value, VTS_I4 VTS_I4, "x", 1); },
         DISP_E_TYPEMISMATCH},
        {"fewer arguments than codes",
         [&] { app.InvokeHelper(kAdd, DISPATCH_METHOD, VT_I4, &value, VTS_I4 VTS_I4, 1); },
         DISP_E_BADPARAMCOUNT},
        {"the server's count",
         [&] { app.InvokeHelper(kAdd, DISPATCH_METHOD, VT_I4, &value, VTS_I4, 1); },
         DISP_E_BADPARAMCOUNT},
        {"result that does not convert",
         [&] {
             app.InvokeHelper(kConcat, DISPATCH_METHOD, VT_I4, &value, VTS_BSTR VTS_BSTR, "a", "b");
         },
         DISP_E_TYPEMISMATCH},
        {"result pointer of another kind",
         [&] { app.InvokeHelper(kAdd, DISPATCH_METHOD, VT_I4, &text, VTS_I4 VTS_I4, 1, 2); },
         DISP_E_TYPEMISMATCH},
        {"integer beyond 32 bits",
         [&] {
             app.InvokeHelper(kAdd, DISPATCH_METHOD, VT_I4, &value, VTS_I4 VTS_I4, 1LL << 40, 1);
         },
         DISP_E_OVERFLOW},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const COleException& e) {
            EXPECT_EQ(e.m_sc, c.sc) << c.name;
        }
    }
}

TEST_F(DriverTest, ServerLibraryByProgIdWithEventsAndNoLeak) {
    ASSERT_EQ(CallLibraryExport("DllRegisterServer"), S_OK);
    {
        COleDispatchDriver app;
        COleException error;
        ASSERT_TRUE(app.CreateDispatch(kLibraryProgId, &error)) << com::ErrorText(error.m_sc);
        EXPECT_EQ(CallLibraryExport("DllCanUnloadNow"), S_FALSE);

        std::vector<std::string> events;
        CComPtr<IDispatch> sink =
            com::CEventSink::Create([&events](DISPID id, const std::vector<COleVariant>& args) {
                std::string line = std::to_string(id);
                for (const auto& a : args) {
                    COleVariant t;
                    VariantChangeType(&t, &a, 0, VT_BSTR);
                    line += "," + com::StringFromBstr(t.bstrVal);
                }
                events.push_back(line);
            });
        DWORD cookie = 0;
        ASSERT_TRUE(
            AfxConnectionAdvise(app.m_lpDispatch, IID_DTestServerEvents, sink, TRUE, &cookie));
        long n = 0;
        app.InvokeHelper(kPing, DISPATCH_METHOD, VT_I4, &n, VTS_I4, 8);
        EXPECT_EQ(n, 8);
        app.SetProperty(kCount, VT_I4, 2);
        EXPECT_EQ(events, (std::vector<std::string>{"1,8,ping 8", "2,2"}));
        ASSERT_TRUE(
            AfxConnectionUnadvise(app.m_lpDispatch, IID_DTestServerEvents, sink, TRUE, cookie));
        EXPECT_FALSE(
            AfxConnectionUnadvise(app.m_lpDispatch, IID_DTestServerEvents, sink, TRUE, cookie));
        app.InvokeHelper(kPing, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, 9);
        EXPECT_EQ(events.size(), 2u);

        // A connection that holds no reference of the sink (MFC's refCount FALSE).
        ASSERT_TRUE(
            AfxConnectionAdvise(app.m_lpDispatch, IID_DTestServerEvents, sink, FALSE, &cookie));
        ASSERT_TRUE(
            AfxConnectionUnadvise(app.m_lpDispatch, IID_DTestServerEvents, sink, FALSE, cookie));
    }
    // Released: the library may go.
    EXPECT_EQ(CallLibraryExport("DllCanUnloadNow"), S_OK);
    CoFreeUnusedLibraries();
    ASSERT_EQ(CallLibraryExport("DllUnregisterServer"), S_OK);
}

}  // namespace
}  // namespace comtest
