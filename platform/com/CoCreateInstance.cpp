// Object creation by class id: the registry names the server, a shared
// library loaded by path (kept loaded until CoFreeUnusedLibraries finds it
// unused) or a class linked into the program.

#include <dlfcn.h>

#include <mutex>
#include <string>
#include <vector>

#include "bedrock/Logging.h"
#include "platform/com/CComPtr.h"
#include "platform/com/CRegistry.h"
#include "platform/com/CServerModule.h"
#include "platform/com/ComApi.h"
#include "platform/com/ComCat.h"

namespace {

using GetClassObjectFn = HRESULT (*)(const GUID&, const GUID&, void**);
using CanUnloadNowFn = HRESULT (*)();

struct Library {
    std::string path;
    void* handle = nullptr;
    GetClassObjectFn getClassObject = nullptr;
    CanUnloadNowFn canUnloadNow = nullptr;
};

// The loaded server libraries (part of the registry's state).
std::mutex g_librariesLock;
std::vector<Library> g_libraries;  // @GuardedBy g_librariesLock

// The factory of clsid from the library at path, locked (LockServer) so the
// library stays loaded until the caller unlocks it.
HRESULT LibraryFactory(const std::string& path, REFCLSID clsid, IClassFactory** out) {
    std::lock_guard<std::mutex> g(g_librariesLock);
    Library* lib = nullptr;
    for (auto& l : g_libraries) {
        if (l.path == path) {
            lib = &l;
        }
    }
    if (!lib) {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            ORLEX_LOG_ERROR("COM server " << path << " does not load: " << (why ? why : "?"));
            return CO_E_DLLNOTFOUND;
        }
        auto get = reinterpret_cast<GetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
        if (!get) {
            ORLEX_LOG_ERROR("COM server " << path << " has no DllGetClassObject");
            dlclose(handle);
            return CO_E_ERRORINDLL;
        }
        auto canUnload = reinterpret_cast<CanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
        g_libraries.push_back(Library{path, handle, get, canUnload});
        lib = &g_libraries.back();
    }
    void* p = nullptr;
    HRESULT hr = lib->getClassObject(clsid, IID_IClassFactory, &p);
    if (FAILED(hr) || !p) {
        return FAILED(hr) ? hr : CLASS_E_CLASSNOTAVAILABLE;
    }
    *out = static_cast<IClassFactory*>(p);
    (*out)->LockServer(TRUE);
    return S_OK;
}

// The factory of a registered class, locked (see LibraryFactory).
HRESULT FindFactory(REFCLSID clsid, IClassFactory** out) {
    auto entry = com::CRegistry::Instance().FindClass(clsid);
    if (!entry || (!entry->linked && entry->server.empty())) {
        return REGDB_E_CLASSNOTREG;
    }
    if (!entry->linked) {
        return LibraryFactory(entry->server, clsid, out);
    }
    void* p = nullptr;
    if (FAILED(com::ProcessModule().GetClassObject(clsid, IID_IClassFactory, &p))) {
        ORLEX_LOG_ERROR("COM class "
                        << com::GuidToString(clsid)
                        << " is registered as linked into the program, which lacks it");
        return CO_E_SERVER_EXEC_FAILURE;
    }
    *out = static_cast<IClassFactory*>(p);
    (*out)->LockServer(TRUE);
    return S_OK;
}

}  // namespace

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD clsContext, REFIID riid,
                         LPVOID* ppv) {
    if (!ppv) {
        return E_POINTER;
    }
    *ppv = nullptr;
    if (com::InitializationCount() == 0) {
        return CO_E_NOTINITIALIZED;
    }
    if (outer) {
        return CLASS_E_NOAGGREGATION;
    }
    if ((clsContext & (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER)) == 0) {
        return E_INVALIDARG;
    }
    if (clsid == CLSID_StdComponentCategoriesMgr) {
        CComPtr<ICatRegister> manager;
        manager.Attach(com::CreateCategoriesManager());
        return manager->QueryInterface(riid, ppv);
    }
    CComPtr<IClassFactory> factory;
    HRESULT hr = FindFactory(clsid, &factory);
    if (FAILED(hr)) {
        return hr;
    }
    hr = factory->CreateInstance(nullptr, riid, ppv);
    factory->LockServer(FALSE);
    return hr;
}

void CoFreeUnusedLibraries() {
    std::lock_guard<std::mutex> g(g_librariesLock);
    for (auto it = g_libraries.begin(); it != g_libraries.end();) {
        if (it->canUnloadNow && it->canUnloadNow() == S_OK) {
            dlclose(it->handle);
            it = g_libraries.erase(it);
        } else {
            ++it;
        }
    }
}
