// The registry: registration twice gives the same file, unregistration
// removes exactly what registration wrote, component categories, the folder
// choice, damaged files, and servers that cannot be reached.

#include <stdlib.h>

#include <cstring>

#include "platform/com/tests/ComTestSupport.h"
#include "platform/com/tests/TestServerLinked.h"
#include "testing/Files.h"

namespace comtest {
namespace {

constexpr CLSID kOther = {0x5A1E0C10, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};

com::ClassRegistration Other() {
    com::ClassRegistration r;
    r.clsid = kOther;
    r.progId = "Other.Class.1";
    r.typeName = "Other";
    return r;
}

class RegistryTest : public ComTest {
protected:
    void WriteRegistry(const std::string& text) {
        ASSERT_TRUE(orlextest::writeFile(com::CRegistry::Instance().FilePath(), text));
    }
};

TEST_F(RegistryTest, RegisterTwiceAndUnregisterExactly) {
    ASSERT_EQ(com::RegisterServerClass(Other(), "/opt/other/libother.so"), S_OK);
    const std::string before = RegistryText();

    ASSERT_EQ(CallLibraryExport("DllRegisterServer"), S_OK);
    const std::string registered = RegistryText();
    ASSERT_EQ(CallLibraryExport("DllRegisterServer"), S_OK);
    EXPECT_EQ(RegistryText(), registered);

    auto& reg = com::CRegistry::Instance();
    auto entry = reg.FindClass(CLSID_TestServer);
    ASSERT_TRUE(entry);
    char* server = realpath(COM_TEST_SERVER_PATH, nullptr);
    EXPECT_EQ(entry->server, server);
    free(server);
    EXPECT_FALSE(entry->linked);
    EXPECT_EQ(entry->registration.progId, kLibraryProgId);
    EXPECT_EQ(entry->registration.threadingModel, com::ThreadingModel::Apartment);
    EXPECT_TRUE(entry->registration.control);
    EXPECT_EQ(entry->registration.miscStatus, 0x20191u);
    EXPECT_EQ(entry->registration.toolboxBitmap, 1);
    EXPECT_EQ(entry->registration.typeLib, LIBID_TestLib);
    EXPECT_EQ(reg.FindProgId("orlextest.server.1"), CLSID_TestServer);  // case-blind
    auto lib = reg.FindTypeLib(LIBID_TestLib, 1, 0);
    ASSERT_TRUE(lib);
    EXPECT_EQ(lib->name, "OrlexTestLib");
    EXPECT_EQ(lib->lcid, 0x409u);
    EXPECT_EQ(lib->path, entry->server);

    ASSERT_EQ(CallLibraryExport("DllUnregisterServer"), S_OK);
    EXPECT_EQ(RegistryText(), before);
    EXPECT_FALSE(reg.FindClass(CLSID_TestServer));
    EXPECT_TRUE(reg.FindClass(kOther));
    // The type library is gone, so a second unregistration fails there.
    EXPECT_EQ(CallLibraryExport("DllUnregisterServer"), SELFREG_E_TYPELIB);
}

TEST_F(RegistryTest, ComponentCategoriesAsAControlRegistersThem) {
    CComPtr<ICatRegister> cats;
    ASSERT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                               IID_ICatRegister, reinterpret_cast<void**>(&cats)),
              S_OK);
    CATEGORYINFO info{};
    info.catid = CATID_SafeForScripting;
    info.lcid = 1033;
    std::snprintf(info.szDescription, sizeof info.szDescription, "%s",
                  "Controls   that   are   safely   scriptable");
    ASSERT_EQ(cats->RegisterCategories(1, &info), S_OK);
    CATID both[] = {CATID_SafeForScripting, CATID_SafeForInitializing};
    ASSERT_EQ(cats->RegisterClassImplCategories(CLSID_TestServerLinked, 2, both), S_OK);
    ASSERT_TRUE(LinkedFactory().UpdateRegistry(TRUE));

    auto& reg = com::CRegistry::Instance();
    EXPECT_EQ(reg.FindCategory(CATID_SafeForScripting, 1033),
              std::string("Controls   that   are   safely   scriptable"));
    auto entry = reg.FindClass(CLSID_TestServerLinked);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->linked);
    EXPECT_EQ(entry->implementedCategories, (std::vector<CATID>(both, both + 2)));

    ASSERT_EQ(cats->UnRegisterClassImplCategories(CLSID_TestServerLinked, 1, both), S_OK);
    EXPECT_EQ(reg.FindClass(CLSID_TestServerLinked)->implementedCategories.size(), 1u);
    // Removing the class removes its categories; descriptions stay for others.
    ASSERT_TRUE(LinkedFactory().UpdateRegistry(FALSE));
    EXPECT_FALSE(reg.FindClass(CLSID_TestServerLinked));
    ASSERT_EQ(cats->RegisterClassImplCategories(CLSID_TestServerLinked, 0, both), S_OK);
    EXPECT_TRUE(reg.FindCategory(CATID_SafeForScripting, 1033));
    ASSERT_EQ(cats->UnRegisterCategories(1, both), S_OK);
    EXPECT_FALSE(reg.FindCategory(CATID_SafeForScripting, 1033));

    // Texts that cannot be stored.
    std::memset(info.szDescription, 'x', sizeof info.szDescription);  // not terminated
    EXPECT_EQ(cats->RegisterCategories(1, &info), E_INVALIDARG);
    com::ClassRegistration bad = Other();
    bad.progId = "Other Class";
    EXPECT_EQ(com::RegisterServerClass(bad, ""), E_INVALIDARG);
    bad = Other();
    bad.typeName = "two\nlines";
    EXPECT_EQ(com::RegisterServerClass(bad, ""), E_INVALIDARG);
}

TEST_F(RegistryTest, AProgIdMovesWithItsClass) {
    com::ClassRegistration r = Other();
    ASSERT_EQ(com::RegisterServerClass(r, ""), S_OK);
    r.progId = "Other.Class.2";
    ASSERT_EQ(com::RegisterServerClass(r, ""), S_OK);
    auto& reg = com::CRegistry::Instance();
    EXPECT_FALSE(reg.FindProgId("Other.Class.1"));
    EXPECT_EQ(reg.FindProgId("Other.Class.2"), kOther);
    // Unregistering another class under the same ProgID leaves it alone.
    ASSERT_EQ(com::UnregisterServerClass(CLSID_TestServer, "Other.Class.2"), S_OK);
    EXPECT_EQ(reg.FindProgId("Other.Class.2"), kOther);
}

TEST_F(RegistryTest, TheFolderComesFromTheSettingOrTheEnvironment) {
    auto& reg = com::CRegistry::Instance();
    EXPECT_EQ(reg.Folder(), m_dir.path());
    reg.SetFolder("");
    setenv("ORLEX_COM_REGISTRY", "/tmp/orlex-com-env", 1);
    EXPECT_EQ(reg.Folder(), "/tmp/orlex-com-env");
    unsetenv("ORLEX_COM_REGISTRY");
    setenv("XDG_CONFIG_HOME", "/tmp/orlex-xdg", 1);
    EXPECT_EQ(reg.FilePath(), "/tmp/orlex-xdg/orlex/com-registry.ini");
    setenv("XDG_CONFIG_HOME", "relative", 1);  // ignored: not absolute
    setenv("HOME", "/tmp/orlex-home", 1);
    EXPECT_EQ(reg.Folder(), "/tmp/orlex-home/.config/orlex");
    reg.SetFolder(m_dir.path());
}

TEST_F(RegistryTest, ADamagedFileIsIgnoredAndRewritten) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string good =
        "[ProgID\\OrlexTest.Linked.1]\nCLSID=" + com::GuidToString(CLSID_TestServerLinked) +
        "\n[CLSID\\" + com::GuidToString(CLSID_TestServerLinked) + "]\nLinked=1\n";
    const Case cases[] = {
        {"binary bytes", good + std::string("\xFF\xFE\x00\x01", 4)},
        {"a line of plain text", good + "a line that is no entry\n"},
        {"a class id that is no GUID", good + "[CLSID\\{not-a-guid}]\nLinked=1\n"},
        {"a ProgID without a CLSID", good + "[ProgID\\Broken.1]\nCLSID=zzz\n"},
        {"an unknown section", good + "[Elsewhere]\nkey=value\n"},
        {"a number that does not parse",
         good + "[CLSID\\" + com::GuidToString(kOther) + "]\nMiscStatus=lots\n"},
        {"an unterminated section", good + "[CLSID\\\n"},
    };
    for (const auto& c : cases) {
        WriteRegistry(c.text);
        CLSID clsid;
        EXPECT_EQ(CLSIDFromProgID(kLinkedProgId, &clsid), CO_E_CLASSSTRING) << c.name;
        COleDispatchDriver driver;
        EXPECT_FALSE(driver.CreateDispatch(kLinkedProgId)) << c.name;
        EXPECT_FALSE(com::CRegistry::Instance().IsReadable()) << c.name;

        // The next registration puts the damaged file aside and writes a good one.
        ASSERT_TRUE(LinkedFactory().UpdateRegistry(TRUE)) << c.name;
        EXPECT_TRUE(com::CRegistry::Instance().IsReadable()) << c.name;
        EXPECT_EQ(orlextest::readText(com::CRegistry::Instance().FilePath() + ".bad"), c.text)
            << c.name;
        EXPECT_TRUE(driver.CreateDispatch(kLinkedProgId)) << c.name;
    }
    // The good entries themselves are valid.
    WriteRegistry(good);
    EXPECT_TRUE(com::CRegistry::Instance().IsReadable());
}

TEST_F(RegistryTest, ModuleExportResults) {
    com::CServerModule module;  // no type library
    com::ClassRegistration bad = Other();
    bad.progId = "Not A ProgID";
    com::CObjectFactory<CTestServer> factory(module, bad);
    EXPECT_EQ(module.RegisterServer(nullptr), SELFREG_E_CLASS);
    EXPECT_EQ(module.UnregisterServer(), S_OK);  // nothing to remove

    void* p = nullptr;
    EXPECT_EQ(module.GetClassObject(CLSID_TestServer, IID_IClassFactory, &p),
              CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_EQ(module.GetClassObject(kOther, IID_IClassFactory, &p), S_OK);
    CComPtr<IClassFactory> cf;
    cf.Attach(static_cast<IClassFactory*>(p));
    EXPECT_EQ(module.CanUnloadNow(), S_OK);
    cf->LockServer(TRUE);
    EXPECT_EQ(module.CanUnloadNow(), S_FALSE);
    cf->LockServer(FALSE);

    void* object = nullptr;
    EXPECT_EQ(cf->CreateInstance(cf, IID_IDispatch, &object), CLASS_E_NOAGGREGATION);
    ASSERT_EQ(cf->CreateInstance(nullptr, IID_IDispatch, &object), S_OK);
    EXPECT_EQ(module.LiveObjects(), 1);
    EXPECT_EQ(module.CanUnloadNow(), S_FALSE);
    static_cast<IDispatch*>(object)->Release();
    EXPECT_EQ(module.CanUnloadNow(), S_OK);
    // An interface the object lacks: nothing is left alive.
    EXPECT_EQ(cf->CreateInstance(nullptr, IID_ICatRegister, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(module.LiveObjects(), 0);
}

TEST_F(RegistryTest, ServersThatCannotBeReachedFailCleanly) {
    const std::string garbage =
        m_dir.write("garbage.so", orlextest::Bytes{'n', 'o', 't', ' ', 'E', 'L', 'F'});
    struct Case {
        const char* name;
        std::string server;  // empty: linked
        HRESULT hr;
    };
    const Case cases[] = {
        {"a file that is no library", garbage, CO_E_DLLNOTFOUND},
        {"a library that is not there", m_dir.file("missing.so"), CO_E_DLLNOTFOUND},
        {"a library without the export", COM_OTHER_LIBRARY_PATH, CO_E_ERRORINDLL},
        {"a linked class the program lacks", "", CO_E_SERVER_EXEC_FAILURE},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(com::RegisterServerClass(Other(), c.server), S_OK) << c.name;
        void* p = nullptr;
        EXPECT_EQ(CoCreateInstance(kOther, nullptr, CLSCTX_ALL, IID_IDispatch, &p), c.hr) << c.name;
        EXPECT_EQ(p, nullptr);
        COleDispatchDriver driver;
        COleException error;
        EXPECT_FALSE(driver.CreateDispatch("Other.Class.1", &error)) << c.name;
        EXPECT_EQ(error.m_sc, c.hr) << c.name;
    }
    void* p = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_TestServer, nullptr, CLSCTX_ALL, IID_IDispatch, &p),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(
        CoCreateInstance(kOther, reinterpret_cast<IUnknown*>(&p), CLSCTX_ALL, IID_IDispatch, &p),
        CLASS_E_NOAGGREGATION);
}

TEST_F(RegistryTest, AnUnwritableFolderFailsRegistration) {
    const std::string file = m_dir.write("plain", orlextest::Bytes{'x'});
    com::CRegistry::Instance().SetFolder(file + "/registry");
    EXPECT_EQ(com::RegisterServerClass(Other(), ""), REGDB_E_WRITEREGDB);
    EXPECT_EQ(CallLibraryExport("DllRegisterServer"), SELFREG_E_TYPELIB);
    EXPECT_FALSE(LinkedFactory().UpdateRegistry(TRUE));
}

}  // namespace
}  // namespace comtest
