// The control module: its type library, the control's and the property
// page's class factories and the four server exports. Registering the
// control also writes the two component categories; they grant nothing
// here, since pages reach the control only through the host's bridge.

#include <cstring>

#include "bedrock/Logging.h"
#include "browserctl/control/CKQ410Ctrl.h"
#include "browserctl/control/CKQ410PropPage.h"
#include "platform/com/Com.h"
#include "platform/com/ComCat.h"

namespace {

const ITypeLib& ModuleTypeLib() {
    return CKQ410Ctrl::TypeLib();
}

com::CServerModule& KQ410Module() {
    static com::CServerModule module(&ModuleTypeLib);
    return module;
}

com::ClassRegistration ControlRegistration() {
    com::ClassRegistration r;
    r.clsid = CLSID_KQ410DVR;
    r.progId = kKQ410ProgId;
    r.typeName = kKQ410TypeName;
    r.control = true;
    r.toolboxBitmap = 1;
    r.miscStatus = kKQ410MiscStatus;
    r.typeLib = LIBID_KQ410Lib;
    return r;
}

com::ClassRegistration PropPageRegistration() {
    com::ClassRegistration r;
    r.clsid = CLSID_KQ410PropPage;
    r.progId = kKQ410PropPageProgId;
    r.typeName = kKQ410PropPageName;
    return r;
}

HRESULT RegisterCategory(ICatRegister& registrar, const CATID& catid, const char* description) {
    CATEGORYINFO info{};
    info.catid = catid;
    info.lcid = 1033;
    std::strncpy(info.szDescription, description, sizeof info.szDescription - 1);
    return registrar.RegisterCategories(1, &info);
}

class CKQ410CtrlFactory : public com::CObjectFactory<CKQ410Ctrl> {
public:
    using com::CObjectFactory<CKQ410Ctrl>::CObjectFactory;

    BOOL UpdateRegistry(BOOL bRegister) override {
        ICatRegister* registrar = nullptr;
        if (FAILED(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_ICatRegister, reinterpret_cast<void**>(&registrar))) ||
            registrar == nullptr) {
            ORLEX_LOG_ERROR("KQ410: no component categories manager");
            return FALSE;
        }
        CATID categories[2] = {CATID_SafeForScripting, CATID_SafeForInitializing};
        CLSID clsid = CLSID_KQ410DVR;
        bool ok = true;
        if (bRegister) {
            ok = SUCCEEDED(RegisterCategory(*registrar, CATID_SafeForScripting,
                                            "Controls   that   are   safely   scriptable")) &&
                 SUCCEEDED(registrar->RegisterClassImplCategories(clsid, 1, &categories[0])) &&
                 SUCCEEDED(RegisterCategory(
                     *registrar, CATID_SafeForInitializing,
                     "Controls   safely   initializable   from   persistent   data")) &&
                 SUCCEEDED(registrar->RegisterClassImplCategories(clsid, 1, &categories[1]));
        } else {
            ok = SUCCEEDED(registrar->UnRegisterClassImplCategories(clsid, 1, &categories[0])) &&
                 SUCCEEDED(registrar->UnRegisterClassImplCategories(clsid, 1, &categories[1]));
        }
        registrar->Release();
        if (!ok) {
            ORLEX_LOG_ERROR("KQ410: the control's component categories could not be "
                            << (bRegister ? "registered" : "removed"));
            return FALSE;
        }
        return com::CObjectFactory<CKQ410Ctrl>::UpdateRegistry(bRegister);
    }
};

CKQ410CtrlFactory g_controlFactory(KQ410Module(), ControlRegistration());
com::CObjectFactory<CKQ410PropPage> g_propPageFactory(KQ410Module(), PropPageRegistration());

}  // namespace

COM_SERVER_EXPORTS(KQ410Module())
