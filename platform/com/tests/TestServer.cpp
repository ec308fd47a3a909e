#include "platform/com/tests/TestServer.h"

namespace comtest {

std::atomic<int> CTestServer::s_instances{0};
std::atomic<std::thread::id> CTestServer::s_destroyedOn{};

CTestServer::CTestServer() {
    ++s_instances;
}

CTestServer::~CTestServer() {
    s_destroyedOn = std::this_thread::get_id();
    --s_instances;
}

const com::CDispatchTable& CTestServer::Table() {
    static const com::CDispatchTable table(
        "_DTestServer", IID_DTestServer,
        {
            com::DispMethod("Add", kAdd, &CTestServer::Add, {"a", "b"}),
            com::DispMethod("Concat", kConcat, &CTestServer::Concat, {"first", "second"}),
            com::DispMethod("Describe", kDescribe, &CTestServer::Describe, {"value"}),
            com::DispMethod("Fail", kFail, &CTestServer::Fail, {"text"}),
            com::DispMethod("Ping", kPing, &CTestServer::Ping, {"n"}),
            com::DispMethod("MakeChild", kMakeChild, &CTestServer::MakeChild),
            com::DispProperty("Count", kCount, &CTestServer::m_count, &CTestServer::OnCountChanged),
            com::DispProperty("Name", kName, &CTestServer::m_name),
            com::DispProperty("Ratio", kRatio, &CTestServer::m_ratio),
            com::DispGetSet("Title", kTitle, &CTestServer::GetTitle, &CTestServer::SetTitle),
            com::DispGetSet("Cell", kCell, &CTestServer::GetCell, &CTestServer::SetCell,
                            {"row", "column"}),
            com::DispGetSet("Version", kVersion, &CTestServer::GetVersion, nullptr),
        });
    return table;
}

const ITypeInfo& CTestServer::Events() {
    static const ITypeInfo events(
        "_DTestServerEvents", IID_DTestServerEvents,
        {
            com::DispEvent("OnPing", kOnPing, {{"n", VT_I4}, {"text", VT_BSTR}}),
            com::DispEvent("OnCountChanged", kOnCountChanged, {{"value", VT_I4}}),
        });
    return events;
}

long CTestServer::Add(long a, long b) {
    Touch();
    return a + b;
}

std::string CTestServer::Concat(const std::string& a, const std::string& b) {
    Touch();
    return a + b;
}

std::string CTestServer::Describe(const VARIANT& value) {
    Touch();
    if (com::IsMissing(value)) {
        return "10:missing";
    }
    COleVariant text;
    if (FAILED(VariantChangeType(&text, &value, VARIANT_ALPHABOOL, VT_BSTR))) {
        return std::to_string(value.vt) + ":?";
    }
    return std::to_string(value.vt) + ":" + com::StringFromBstr(text.bstrVal);
}

void CTestServer::Fail(const std::string& text) {
    Touch();
    AfxThrowOleDispatchException(1001, text.c_str());
}

long CTestServer::Ping(long n) {
    Touch();
    FireEvent(kOnPing, n, "ping " + std::to_string(n));
    return n;
}

IDispatch* CTestServer::MakeChild() {
    Touch();
    return com::CreateObject<CTestServer>(Module()).Detach();
}

void CTestServer::OnCountChanged() {
    Touch();
    ++m_hookCalls;
    FireEvent(kOnCountChanged, m_count);
}

std::string CTestServer::GetTitle() const {
    return m_title;
}

void CTestServer::SetTitle(const std::string& title) {
    Touch();
    m_title = title;
}

double CTestServer::GetCell(long row, long column) const {
    if (row < 1 || row > 4 || column < 1 || column > 4) {
        AfxThrowOleDispatchException(1002, "cell out of range");
    }
    return m_cells[row - 1][column - 1];
}

void CTestServer::SetCell(long row, long column, double value) {
    Touch();
    if (row < 1 || row > 4 || column < 1 || column > 4) {
        AfxThrowOleDispatchException(1002, "cell out of range");
    }
    m_cells[row - 1][column - 1] = value;
}

const ITypeLib& TestTypeLib() {
    static const ITypeLib lib(
        "OrlexTestLib", LIBID_TestLib, 1, 0, 0x409, "Orlex test server",
        {&CTestServer::Table().TypeInfo(), &CTestServer::Events()},
        {com::CoClassDesc{"TestServer", CLSID_TestServer, "Test server",
                          &CTestServer::Table().TypeInfo(), &CTestServer::Events()}});
    return lib;
}

}  // namespace comtest
