#pragma once

// COleObjectFactory: the class factory of one server class (MFC's name),
// living as long as its module (a static object). It adds itself to its
// module, makes the class's objects for CoCreateInstance and registers the
// class. A class's factory is usually CObjectFactory<T>; a factory that
// registers more (component categories) overrides UpdateRegistry.

#include "platform/com/CDispatchObject.h"
#include "platform/com/CServerModule.h"
#include "platform/com/Registration.h"

class COM_API COleObjectFactory : public IClassFactory {
public:
    COleObjectFactory(com::CServerModule& module, com::ClassRegistration registration);
    ~COleObjectFactory() override;
    COleObjectFactory(const COleObjectFactory&) = delete;
    COleObjectFactory& operator=(const COleObjectFactory&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
    HRESULT LockServer(BOOL fLock) override;

    // A new object of the class (its IDispatch, one reference), or null.
    virtual CComPtr<IDispatch> CreateObject() = 0;
    // Writes (bRegister) or removes the class's registry entries: by default
    // the class entry of the registration, with the module's server path.
    // TRUE on success.
    virtual BOOL UpdateRegistry(BOOL bRegister);

    REFCLSID GetClassID() const { return m_registration.clsid; }
    const com::ClassRegistration& Registration() const { return m_registration; }
    com::CServerModule& Module() const { return m_module; }

private:
    com::CServerModule& m_module;
    com::ClassRegistration m_registration;
    std::atomic<ULONG> m_refs{1};
};

namespace com {

// The factory of server class T: T's objects are CreateObject<T>(module);
// the registration's threading model is T's.
template <typename T>
class CObjectFactory : public COleObjectFactory {
public:
    CObjectFactory(CServerModule& module, ClassRegistration registration)
        : COleObjectFactory(module, WithModel(std::move(registration))) {}
    CComPtr<IDispatch> CreateObject() override { return com::CreateObject<T>(Module()); }

private:
    static ClassRegistration WithModel(ClassRegistration r) {
        r.threadingModel = ThreadingModelOf<T>::value;
        return r;
    }
};

}  // namespace com
