#include "platform/com/COleObjectFactory.h"

COleObjectFactory::COleObjectFactory(com::CServerModule& module,
                                     com::ClassRegistration registration)
    : m_module(module), m_registration(std::move(registration)) {
    m_module.AddFactory(this);
}

COleObjectFactory::~COleObjectFactory() {
    m_module.RemoveFactory(this);
}

HRESULT COleObjectFactory::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) {
        return E_POINTER;
    }
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory) {
        return E_NOINTERFACE;
    }
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

// A factory lives as long as its module: the count is informational.
ULONG COleObjectFactory::AddRef() {
    return ++m_refs;
}

ULONG COleObjectFactory::Release() {
    ULONG n = m_refs.load();
    while (n > 1 && !m_refs.compare_exchange_weak(n, n - 1)) {
    }
    return n > 1 ? n - 1 : 1;
}

HRESULT COleObjectFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
    if (!ppv) {
        return E_POINTER;
    }
    *ppv = nullptr;
    if (pUnkOuter) {
        return CLASS_E_NOAGGREGATION;
    }
    CComPtr<IDispatch> object;
    try {
        object = CreateObject();
    } catch (...) {
        return E_FAIL;
    }
    if (!object) {
        return E_OUTOFMEMORY;
    }
    return object->QueryInterface(riid, ppv);
}

HRESULT COleObjectFactory::LockServer(BOOL fLock) {
    if (fLock) {
        m_module.Lock();
    } else {
        m_module.Unlock();
    }
    return S_OK;
}

BOOL COleObjectFactory::UpdateRegistry(BOOL bRegister) {
    HRESULT hr = bRegister
                     ? com::RegisterServerClass(m_registration, m_module.ServerPath())
                     : com::UnregisterServerClass(m_registration.clsid, m_registration.progId);
    return SUCCEEDED(hr);
}
