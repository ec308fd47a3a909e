// The server side: the test server's table driven through GetIDsOfNames and
// Invoke, the standard results, reference counting, the type-library
// description, and connection points with their cookies.

#include "platform/com/tests/ComTestSupport.h"
#include "platform/com/tests/TestServer.h"

namespace comtest {
namespace {

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_object = com::CreateObject<CTestServer>(com::ProcessModule());
        m_server = com::ObjectOf<CTestServer>(m_object);
        ASSERT_NE(m_server, nullptr);
    }
    void TearDown() override {
        m_object.Release();
        EXPECT_EQ(CTestServer::s_instances.load(), 0) << "a test server was leaked";
    }
    DISPID Id(const char* name) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        DISPID id = 0;
        EXPECT_EQ(m_object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK)
            << name;
        return id;
    }

    CComPtr<IDispatch> m_object;
    CTestServer* m_server = nullptr;
};

TEST_F(DispatchTest, NamesAreCaseBlind) {
    EXPECT_EQ(Id("Add"), kAdd);
    EXPECT_EQ(Id("cOnCaT"), kConcat);
    EXPECT_EQ(Id("COUNT"), kCount);
    LPOLESTR names[] = {const_cast<LPOLESTR>("Cell"), const_cast<LPOLESTR>("row")};
    DISPID ids[2] = {0, 0};
    // Parameter names are not served (no named arguments).
    EXPECT_EQ(m_object->GetIDsOfNames(IID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], kCell);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
    names[0] = const_cast<LPOLESTR>("Nothing");
    EXPECT_EQ(m_object->GetIDsOfNames(IID_NULL, names, 1, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
    EXPECT_EQ(m_object->GetIDsOfNames(IID_NULL, nullptr, 1, 0, ids), E_INVALIDARG);
}

TEST_F(DispatchTest, MethodsPropertiesAndPairs) {
    COleVariant result;
    ASSERT_EQ(Call(m_object, kAdd, DISPATCH_METHOD, {I4(2), I4(40)}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 42);
    // Arguments convert to the parameter kinds: "5" and 1.9 are 5 and 2.
    ASSERT_EQ(Call(m_object, kAdd, DISPATCH_METHOD, {COleVariant("5"), COleVariant(1.9)}, &result),
              S_OK);
    EXPECT_EQ(result.lVal, 7);
    ASSERT_EQ(
        Call(m_object, kConcat, DISPATCH_METHOD, {COleVariant("中"), COleVariant(3L)}, &result),
        S_OK);
    EXPECT_EQ(com::StringFromBstr(result.bstrVal), "中3");
    // A VARIANT parameter takes any value, a left-out one as well.
    ASSERT_EQ(Call(m_object, kDescribe, DISPATCH_METHOD, {COleVariant(true ? 1.5 : 0)}, &result),
              S_OK);
    EXPECT_EQ(com::StringFromBstr(result.bstrVal), "5:1.5");
    ASSERT_EQ(
        Call(m_object, kDescribe, DISPATCH_METHOD, {COleVariant(com::MissingArgument())}, &result),
        S_OK);
    EXPECT_EQ(com::StringFromBstr(result.bstrVal), "10:missing");

    // A plain property with its change hook.
    ASSERT_EQ(Call(m_object, kCount, DISPATCH_PROPERTYPUT, {COleVariant("12")}), S_OK);
    EXPECT_EQ(m_server->m_count, 12);
    EXPECT_EQ(m_server->m_hookCalls, 1);
    ASSERT_EQ(Call(m_object, kCount, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.lVal, 12);
    // Scripts call getters with DISPATCH_METHOD | DISPATCH_PROPERTYGET.
    ASSERT_EQ(Call(m_object, kCount, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.lVal, 12);
    ASSERT_EQ(Call(m_object, kName, DISPATCH_PROPERTYPUT, {COleVariant("名字")}), S_OK);
    EXPECT_EQ(m_server->m_name.str(), "名字");
    EXPECT_EQ(m_server->m_hookCalls, 1);  // Name has no hook
    ASSERT_EQ(Call(m_object, kRatio, DISPATCH_PROPERTYPUT, {COleVariant(0.25)}), S_OK);
    EXPECT_EQ(m_server->m_ratio, 0.25f);

    // A get/set pair, and an indexed one (index arguments, then the value).
    ASSERT_EQ(Call(m_object, kTitle, DISPATCH_PROPERTYPUT, {COleVariant("T")}), S_OK);
    ASSERT_EQ(Call(m_object, kTitle, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(com::StringFromBstr(result.bstrVal), "T");
    ASSERT_EQ(Call(m_object, kCell, DISPATCH_PROPERTYPUT, {I4(2), I4(3), COleVariant(6.5)}), S_OK);
    ASSERT_EQ(Call(m_object, kCell, DISPATCH_PROPERTYGET, {I4(2), I4(3)}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_R8);
    EXPECT_EQ(result.dblVal, 6.5);
    ASSERT_EQ(Call(m_object, kVersion, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.lVal, 7);

    // No result pointer: the result is dropped, nothing leaks.
    EXPECT_EQ(Call(m_object, kConcat, DISPATCH_METHOD, {COleVariant("a"), COleVariant("b")}), S_OK);
}

TEST_F(DispatchTest, StandardFailures) {
    struct Case {
        const char* name;
        DISPID id;
        WORD flags;
        std::vector<COleVariant> args;
        HRESULT hr;
        UINT argErr;  // rgvarg index, checked for argument errors
    };
    const Case cases[] = {
        {"unknown DISPID", 999, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND, 0},
        {"too few arguments", kAdd, DISPATCH_METHOD, {I4(1)}, DISP_E_BADPARAMCOUNT, 0},
        {"too many arguments",
         kAdd,
         DISPATCH_METHOD,
         {I4(1), I4(2), I4(3)},
         DISP_E_BADPARAMCOUNT,
         0},
        {"second argument does not convert",
         kAdd,
         DISPATCH_METHOD,
         {I4(1), COleVariant("x")},
         DISP_E_TYPEMISMATCH,
         0},
        {"first argument does not convert",
         kAdd,
         DISPATCH_METHOD,
         {COleVariant("x"), I4(1)},
         DISP_E_TYPEMISMATCH,
         1},
        {"argument out of range",
         kAdd,
         DISPATCH_METHOD,
         {COleVariant(1e12), I4(1)},
         DISP_E_OVERFLOW,
         1},
        {"left-out required argument",
         kAdd,
         DISPATCH_METHOD,
         {COleVariant(com::MissingArgument()), I4(1)},
         DISP_E_PARAMNOTOPTIONAL,
         1},
        {"method put", kAdd, DISPATCH_PROPERTYPUT, {I4(1), I4(2), I4(3)}, DISP_E_MEMBERNOTFOUND, 0},
        {"method as property get", kPing, DISPATCH_PROPERTYGET, {I4(1)}, DISP_E_MEMBERNOTFOUND, 0},
        {"read-only put", kVersion, DISPATCH_PROPERTYPUT, {I4(1)}, DISP_E_MEMBERNOTFOUND, 0},
        {"get with an argument", kCount, DISPATCH_PROPERTYGET, {I4(1)}, DISP_E_BADPARAMCOUNT, 0},
        {"put naming a value it does not pass", kCount, DISPATCH_PROPERTYPUT, {}, E_INVALIDARG, 0},
        {"indexed get short of an index",
         kCell,
         DISPATCH_PROPERTYGET,
         {I4(1)},
         DISP_E_BADPARAMCOUNT,
         0},
        {"no flags", kAdd, 0, {I4(1), I4(2)}, E_INVALIDARG, 0},
        {"unknown flags", kAdd, 0x40, {I4(1), I4(2)}, E_INVALIDARG, 0},
    };
    for (const auto& c : cases) {
        COleVariant result;
        UINT argErr = 99;
        EXPECT_EQ(Call(m_object, c.id, c.flags, c.args, &result, &argErr), c.hr) << c.name;
        if (c.hr == DISP_E_TYPEMISMATCH || c.hr == DISP_E_OVERFLOW ||
            c.hr == DISP_E_PARAMNOTOPTIONAL) {
            EXPECT_EQ(argErr, c.argErr) << c.name;
        }
        EXPECT_EQ(result.vt, VT_EMPTY) << c.name;
    }
    EXPECT_EQ(m_server->m_hookCalls, 0);

    // Raw parameter blocks that do not hold together.
    DISPPARAMS params;
    params.cArgs = 2;
    EXPECT_EQ(
        m_object->Invoke(kAdd, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
        E_INVALIDARG);
    EXPECT_EQ(
        m_object->Invoke(kAdd, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
        E_INVALIDARG);
    EXPECT_EQ(m_object->Invoke(kAdd, IID_IDispatch, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                               nullptr),
              DISP_E_UNKNOWNINTERFACE);
    DISPPARAMS none;
    EXPECT_EQ(m_object->Invoke(kCount, IID_NULL, 0, DISPATCH_PROPERTYPUT, &none, nullptr, nullptr,
                               nullptr),
              DISP_E_BADPARAMCOUNT);
    // Named arguments other than a put's value.
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    DISPID names[] = {0};
    DISPPARAMS named{args, names, 2, 1};
    EXPECT_EQ(
        m_object->Invoke(kAdd, IID_NULL, 0, DISPATCH_METHOD, &named, nullptr, nullptr, nullptr),
        DISP_E_NONAMEDARGS);
}

TEST_F(DispatchTest, MemberExceptionsCarryTheirText) {
    EXCEPINFO info;
    COleVariant result;
    EXPECT_EQ(
        Call(m_object, kFail, DISPATCH_METHOD, {COleVariant("磁盘已满")}, &result, nullptr, &info),
        DISP_E_EXCEPTION);
    EXPECT_EQ(info.wCode, 1001);
    EXPECT_EQ(com::StringFromBstr(info.bstrDescription), "磁盘已满");
    EXPECT_EQ(com::StringFromBstr(info.bstrSource), "_DTestServer");
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrHelpFile);
    // Without an EXCEPINFO the result code still says so.
    EXPECT_EQ(Call(m_object, kCell, DISPATCH_PROPERTYGET, {I4(9), I4(9)}, &result),
              DISP_E_EXCEPTION);
}

TEST_F(DispatchTest, ReferenceCountsAndReleasedObjects) {
    COleVariant child;
    ASSERT_EQ(Call(m_object, kMakeChild, DISPATCH_METHOD, {}, &child), S_OK);
    ASSERT_EQ(child.vt, VT_DISPATCH);
    EXPECT_EQ(CTestServer::s_instances.load(), 2);
    EXPECT_EQ(com::ProcessModule().LiveObjects(), 2);

    IDispatch* raw = child.pdispVal;
    EXPECT_EQ(raw->AddRef(), 2u);
    child.Clear();
    EXPECT_EQ(CTestServer::s_instances.load(), 2);
    EXPECT_EQ(raw->Release(), 0u);  // the last reference: the object goes
    EXPECT_EQ(CTestServer::s_instances.load(), 1);
    EXPECT_EQ(com::ProcessModule().LiveObjects(), 1);

    // Using the released pointer again is refused, not a crash.
    COleVariant result;
    EXPECT_EQ(Call(raw, kAdd, DISPATCH_METHOD, {I4(1), I4(2)}, &result), RPC_E_DISCONNECTED);
    EXPECT_EQ(raw->AddRef(), 0u);
    EXPECT_EQ(raw->Release(), 0u);
    void* p = nullptr;
    EXPECT_EQ(raw->QueryInterface(IID_IDispatch, &p), RPC_E_DISCONNECTED);
    EXPECT_EQ(p, nullptr);
    LPOLESTR names[] = {const_cast<LPOLESTR>("Add")};
    DISPID id = 0;
    EXPECT_EQ(raw->GetIDsOfNames(IID_NULL, names, 1, 0, &id), RPC_E_DISCONNECTED);
    EXPECT_EQ(com::ObjectOf(raw), nullptr);

    // Interfaces of the object.
    EXPECT_EQ(m_object->QueryInterface(IID_DTestServer, &p), S_OK);
    static_cast<IUnknown*>(p)->Release();
    EXPECT_EQ(m_object->QueryInterface(IID_IClassFactory, &p), E_NOINTERFACE);
}

TEST_F(DispatchTest, TypeDescriptionEqualsTheTable) {
    ITypeInfo* info = nullptr;
    UINT count = 0;
    ASSERT_EQ(m_object->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ASSERT_EQ(m_object->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info), S_OK);
    EXPECT_EQ(m_object->GetTypeInfo(1, LOCALE_USER_DEFAULT, &info), DISP_E_BADINDEX);
    ASSERT_EQ(m_object->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info), S_OK);
    EXPECT_EQ(info->Name(), "_DTestServer");
    EXPECT_EQ(info->Guid(), IID_DTestServer);
    const auto& rows = CTestServer::Table().Rows();
    ASSERT_EQ(info->Members().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(info->Members()[i], rows[i].desc) << rows[i].desc.name;
    }
    // What the signatures declare.
    const com::MemberDesc* add = info->FindMember(kAdd);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->type, VT_I4);
    ASSERT_EQ(add->params.size(), 2u);
    EXPECT_EQ(add->params[1], (com::ParamDesc{"b", VT_I4}));
    const com::MemberDesc* cell = info->FindMember(kCell);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->kind, com::MemberKind::Property);
    EXPECT_EQ(cell->type, VT_R8);
    EXPECT_EQ(cell->params.size(), 2u);
    const com::MemberDesc* version = info->FindMember(kVersion);
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(version->canGet);
    EXPECT_FALSE(version->canPut);
    EXPECT_EQ(info->FindMember(kDescribe)->params[0].vt, VT_VARIANT);
    EXPECT_EQ(info->FindMember(kName)->type, VT_BSTR);
    EXPECT_EQ(info->FindMember(kRatio)->type, VT_R4);
    EXPECT_EQ(info->FindMember(kMakeChild)->type, VT_DISPATCH);

    // The library holds both interfaces and the class; its text declares them.
    const ITypeLib& lib = TestTypeLib();
    EXPECT_EQ(lib.GetTypeInfoCount(), 3u);
    ITypeInfo* coclass = nullptr;
    ASSERT_EQ(lib.GetTypeInfoOfGuid(CLSID_TestServer, &coclass), S_OK);
    EXPECT_EQ(coclass->Kind(), TKIND_COCLASS);
    EXPECT_EQ(coclass->DefaultInterface(), info);
    std::string text = lib.Text();
    EXPECT_NE(text.find("[id(1)] long Add(long a, long b);"), std::string::npos) << text;
    EXPECT_NE(text.find("[id(22), readonly] long Version;"), std::string::npos) << text;
    EXPECT_NE(text.find("[id(21), propget] double Cell(long row, long column);"), std::string::npos)
        << text;
    EXPECT_NE(text.find("[id(1)] void OnPing(long n, BSTR text);"), std::string::npos) << text;
}

TEST_F(DispatchTest, ConnectionPointsAndCookies) {
    std::vector<std::string> seen;
    auto record = [&seen](const char* who) {
        return com::CEventSink::Create([&seen, who](DISPID id, const std::vector<COleVariant>& a) {
            std::string line = std::string(who) + ":" + std::to_string(id);
            for (const auto& v : a) {
                COleVariant text;
                VariantChangeType(&text, &v, 0, VT_BSTR);
                line += "," + com::StringFromBstr(text.bstrVal);
            }
            seen.push_back(line);
        });
    };
    // Dropped while no sink is connected.
    EXPECT_EQ(Call(m_object, kPing, DISPATCH_METHOD, {I4(1)}), S_OK);

    CComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(m_object->QueryInterface(IID_IConnectionPointContainer,
                                       reinterpret_cast<void**>(&container)),
              S_OK);
    CComPtr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, &point), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(container->FindConnectionPoint(IID_DTestServerEvents, &point), S_OK);
    IID iid;
    ASSERT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IID_DTestServerEvents);

    CComPtr<IDispatch> a = record("a");
    CComPtr<IDispatch> b = record("b");
    DWORD ca = 0;
    DWORD cb = 0;
    ASSERT_EQ(point->Advise(a, &ca), S_OK);
    ASSERT_EQ(point->Advise(b, &cb), S_OK);
    EXPECT_NE(ca, 0u);
    EXPECT_NE(ca, cb);
    EXPECT_EQ(m_server->SinkCount(), 2u);

    EXPECT_EQ(Call(m_object, kPing, DISPATCH_METHOD, {I4(5)}), S_OK);
    EXPECT_EQ(Call(m_object, kCount, DISPATCH_PROPERTYPUT, {I4(3)}), S_OK);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:1,5,ping 5", "b:1,5,ping 5", "a:2,3", "b:2,3"}));

    seen.clear();
    ASSERT_EQ(point->Unadvise(ca), S_OK);
    EXPECT_EQ(point->Unadvise(ca), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point->Unadvise(0), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(Call(m_object, kPing, DISPATCH_METHOD, {I4(6)}), S_OK);
    EXPECT_EQ(seen, (std::vector<std::string>{"b:1,6,ping 6"}));

    // A sink that is not a dispatch interface cannot connect.
    EXPECT_EQ(point->Advise(nullptr, &ca), E_POINTER);
    ASSERT_EQ(point->Unadvise(cb), S_OK);
    EXPECT_EQ(m_server->SinkCount(), 0u);
}

TEST_F(DispatchTest, ASinkMayUnadviseItselfAndOthersWhileAnEventIsFired) {
    CComPtr<IConnectionPoint> point;
    CComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(m_object->QueryInterface(IID_IConnectionPointContainer,
                                       reinterpret_cast<void**>(&container)),
              S_OK);
    ASSERT_EQ(container->FindConnectionPoint(IID_DTestServerEvents, &point), S_OK);
    DWORD first = 0;
    DWORD second = 0;
    DWORD third = 0;
    int firstCalls = 0;
    int secondCalls = 0;
    int thirdCalls = 0;
    // The first sink disconnects itself and the second; the second gets nothing,
    // the third still gets the event.
    CComPtr<IDispatch> s1 = com::CEventSink::Create([&](DISPID, const std::vector<COleVariant>&) {
        ++firstCalls;
        EXPECT_EQ(point->Unadvise(first), S_OK);
        EXPECT_EQ(point->Unadvise(second), S_OK);
    });
    CComPtr<IDispatch> s2 =
        com::CEventSink::Create([&](DISPID, const std::vector<COleVariant>&) { ++secondCalls; });
    CComPtr<IDispatch> s3 =
        com::CEventSink::Create([&](DISPID, const std::vector<COleVariant>&) { ++thirdCalls; });
    ASSERT_EQ(point->Advise(s1, &first), S_OK);
    ASSERT_EQ(point->Advise(s2, &second), S_OK);
    ASSERT_EQ(point->Advise(s3, &third), S_OK);
    // Only the connections hold the first two sinks now.
    s1.Release();
    s2.Release();
    EXPECT_EQ(Call(m_object, kPing, DISPATCH_METHOD, {I4(1)}), S_OK);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(thirdCalls, 1);
    EXPECT_EQ(m_server->SinkCount(), 1u);
    EXPECT_EQ(point->Unadvise(third), S_OK);
}

TEST_F(DispatchTest, ASinkMayReleaseTheSourceWhileItFires) {
    // The sink drops the test's reference during the event: the object stays
    // until the call into it returns.
    DWORD cookie = 0;
    CComPtr<IDispatch> sink = com::CEventSink::Create(
        [this](DISPID, const std::vector<COleVariant>&) { m_object.Release(); });
    ASSERT_TRUE(AfxConnectionAdvise(m_object, IID_DTestServerEvents, sink, TRUE, &cookie));
    IDispatch* raw = m_object;
    COleVariant result;
    EXPECT_EQ(Call(raw, kPing, DISPATCH_METHOD, {I4(4)}, &result), S_OK);
    EXPECT_EQ(result.lVal, 4);
    EXPECT_EQ(CTestServer::s_instances.load(), 0);
    EXPECT_EQ(Call(raw, kPing, DISPATCH_METHOD, {I4(4)}, &result), RPC_E_DISCONNECTED);
}

}  // namespace
}  // namespace comtest
