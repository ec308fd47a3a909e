// The test server as a server library: its own module, factory and the four
// exports (built as the loadable module com_test_server).

#include "platform/com/tests/TestServer.h"

namespace {

com::CServerModule& LibraryModule() {
    static com::CServerModule module(&comtest::TestTypeLib);
    return module;
}

com::ClassRegistration Registration() {
    com::ClassRegistration r;
    r.clsid = comtest::CLSID_TestServer;
    r.progId = comtest::kLibraryProgId;
    r.typeName = "Orlex test server";
    r.control = true;
    r.toolboxBitmap = 1;
    r.miscStatus = 0x20191;
    r.typeLib = comtest::LIBID_TestLib;
    return r;
}

com::CObjectFactory<comtest::CTestServer> g_factory(LibraryModule(), Registration());

}  // namespace

COM_SERVER_EXPORTS(LibraryModule())
