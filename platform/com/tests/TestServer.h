#pragma once

// The small automation server of the layer's tests and fuzz target: methods,
// plain properties (one with a change hook), a get/set pair, an indexed
// get/set pair, a read-only property and two events.

#include <atomic>
#include <string>
#include <thread>

#include "platform/com/Com.h"

namespace comtest {

// {5A1E0C01-...}: ids of our own for the test classes and interfaces.
constexpr IID IID_DTestServer = {
    0x5A1E0C01, 0x7F3B, 0x4C2D, {0x9E, 0x10, 0x21, 0x43, 0x65, 0x87, 0xA9, 0x01}};
constexpr IID IID_DTestServerEvents = {
    0x5A1E0C02, 0x7F3B, 0x4C2D, {0x9E, 0x10, 0x21, 0x43, 0x65, 0x87, 0xA9, 0x02}};
constexpr CLSID CLSID_TestServer = {
    0x5A1E0C03, 0x7F3B, 0x4C2D, {0x9E, 0x10, 0x21, 0x43, 0x65, 0x87, 0xA9, 0x03}};
constexpr CLSID CLSID_TestServerLinked = {
    0x5A1E0C04, 0x7F3B, 0x4C2D, {0x9E, 0x10, 0x21, 0x43, 0x65, 0x87, 0xA9, 0x04}};
constexpr GUID LIBID_TestLib = {
    0x5A1E0C05, 0x7F3B, 0x4C2D, {0x9E, 0x10, 0x21, 0x43, 0x65, 0x87, 0xA9, 0x05}};

constexpr const char* kLibraryProgId = "OrlexTest.Server.1";
constexpr const char* kLinkedProgId = "OrlexTest.Linked.1";

enum TestDispid : DISPID {
    kAdd = 1,
    kConcat = 2,
    kDescribe = 3,
    kFail = 4,
    kPing = 5,
    kMakeChild = 6,
    kCount = 10,
    kName = 11,
    kRatio = 12,
    kTitle = 20,
    kCell = 21,
    kVersion = 22,
};

enum TestEvent : DISPID {
    kOnPing = 1,
    kOnCountChanged = 2,
};

class CTestServer : public com::CDispatchObject {
public:
    CTestServer();
    ~CTestServer() override;

    static const com::CDispatchTable& Table();
    static const ITypeInfo& Events();
    const com::CDispatchTable& GetDispatchTable() const override { return Table(); }
    const ITypeInfo* GetEventTable() const override { return &Events(); }

    long Add(long a, long b);
    std::string Concat(const std::string& a, const std::string& b);
    // "<vt>:<text of the value>", e.g. "3:5"; "10:missing" for a left-out argument.
    std::string Describe(const VARIANT& value);
    // Raises a dispatch exception with the text.
    void Fail(const std::string& text);
    // Fires OnPing(n, "ping <n>") and returns n.
    long Ping(long n);
    // A new server object (one reference for the caller).
    IDispatch* MakeChild();

    void OnCountChanged();
    std::string GetTitle() const;
    void SetTitle(const std::string& title);
    double GetCell(long row, long column) const;
    void SetCell(long row, long column, double value);
    long GetVersion() const { return 7; }

    long m_count = 0;
    CString m_name;
    float m_ratio = 0.0f;
    int m_hookCalls = 0;
    std::thread::id m_lastCallThread;

    // Objects alive in this module, and the thread the last one died on.
    static std::atomic<int> s_instances;
    static std::atomic<std::thread::id> s_destroyedOn;

private:
    void Touch() { m_lastCallThread = std::this_thread::get_id(); }

    std::string m_title = "untitled";
    double m_cells[4][4] = {};
};

// The test type library: the two interfaces and the class.
const ITypeLib& TestTypeLib();

}  // namespace comtest
