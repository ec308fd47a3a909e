#include "platform/com/Registration.h"

#include "platform/com/CRegistry.h"

namespace com {

HRESULT RegisterServerClass(const ClassRegistration& registration, const std::string& serverPath) {
    return CRegistry::Instance().AddClass(registration, serverPath);
}

HRESULT UnregisterServerClass(REFCLSID clsid, const std::string& progId) {
    return CRegistry::Instance().RemoveClass(clsid, progId);
}

}  // namespace com

HRESULT RegisterTypeLib(const ITypeLib* typeLib, LPCOLESTR fullPath, LPCOLESTR /*helpDir*/) {
    if (!typeLib) {
        return E_INVALIDARG;
    }
    com::CRegistry::TypeLibEntry e;
    e.libid = typeLib->LibId();
    e.major = typeLib->MajorVersion();
    e.minor = typeLib->MinorVersion();
    e.lcid = typeLib->Lcid();
    e.name = typeLib->Name();
    e.helpString = typeLib->HelpString();
    e.path = fullPath ? fullPath : "";
    return com::CRegistry::Instance().AddTypeLib(e);
}

HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID /*lcid*/,
                          SYSKIND /*syskind*/) {
    return com::CRegistry::Instance().RemoveTypeLib(libid, major, minor);
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
    if (!progId || !clsid) {
        return E_INVALIDARG;
    }
    auto found = com::CRegistry::Instance().FindProgId(progId);
    if (!found) {
        return CO_E_CLASSSTRING;
    }
    *clsid = *found;
    return S_OK;
}
