// The test server as a class linked into the test program (process module).

#include "platform/com/tests/TestServerLinked.h"

namespace comtest {

COleObjectFactory& LinkedFactory() {
    static com::CObjectFactory<CTestServer> factory(com::ProcessModule(), [] {
        com::ClassRegistration r;
        r.clsid = CLSID_TestServerLinked;
        r.progId = kLinkedProgId;
        r.typeName = "Orlex linked test server";
        return r;
    }());
    return factory;
}

}  // namespace comtest
