#include "platform/com/CServerModule.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <algorithm>

#include "bedrock/Logging.h"
#include "platform/com/COleObjectFactory.h"
#include "platform/com/DispatchShell_p.h"
#include "platform/com/Registration.h"

namespace com {

namespace {

// Released shells kept so that late calls are refused, not crashes.
constexpr std::size_t kKeptShells = 1024;

// The absolute path of the file that holds address.
std::string FileOfAddress(const void* address) {
    Dl_info info{};
    if (!address || dladdr(address, &info) == 0 || !info.dli_fname) {
        return std::string();
    }
    char* resolved = realpath(info.dli_fname, nullptr);
    std::string path = resolved ? resolved : info.dli_fname;
    free(resolved);
    return path;
}

}  // namespace

CServerModule::CServerModule(const ITypeLib& (*typeLib)()) : m_typeLib(typeLib) {}

CServerModule::~CServerModule() = default;

const ITypeLib* CServerModule::GetTypeLib() const {
    return m_typeLib ? &m_typeLib() : nullptr;
}

HRESULT CServerModule::CanUnloadNow() const {
    return m_live.load() == 0 && m_locks.load() == 0 ? S_OK : S_FALSE;
}

HRESULT CServerModule::GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    if (!ppv) {
        return E_POINTER;
    }
    *ppv = nullptr;
    COleObjectFactory* factory = nullptr;
    {
        std::lock_guard<std::mutex> g(m_lock);
        for (auto* f : m_factories) {
            if (f->GetClassID() == clsid) {
                factory = f;
                break;
            }
        }
    }
    if (!factory) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return factory->QueryInterface(riid, ppv);
}

std::string CServerModule::ServerPath() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_path;
}

HRESULT CServerModule::RegisterServer(const void* addressInModule) {
    std::string path;
    if (addressInModule) {
        path = FileOfAddress(addressInModule);
        if (path.empty()) {
            ORLEX_LOG_ERROR("COM server: the module's file cannot be found");
            return SELFREG_E_CLASS;
        }
    }
    std::vector<COleObjectFactory*> factories;
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_path = path;
        factories = m_factories;
    }
    if (const ITypeLib* lib = GetTypeLib()) {
        if (FAILED(::RegisterTypeLib(lib, path.c_str(), nullptr))) {
            return SELFREG_E_TYPELIB;
        }
    }
    for (auto* f : factories) {
        if (!f->UpdateRegistry(TRUE)) {
            return SELFREG_E_CLASS;
        }
    }
    return S_OK;
}

HRESULT CServerModule::UnregisterServer() {
    if (const ITypeLib* lib = GetTypeLib()) {
        if (FAILED(::UnRegisterTypeLib(lib->LibId(), lib->MajorVersion(), lib->MinorVersion(),
                                       lib->Lcid(), SYS_WIN32))) {
            return SELFREG_E_TYPELIB;
        }
    }
    std::vector<COleObjectFactory*> factories;
    {
        std::lock_guard<std::mutex> g(m_lock);
        factories = m_factories;
    }
    for (auto* f : factories) {
        if (!f->UpdateRegistry(FALSE)) {
            return SELFREG_E_CLASS;
        }
    }
    return S_OK;
}

void CServerModule::AddFactory(COleObjectFactory* factory) {
    std::lock_guard<std::mutex> g(m_lock);
    m_factories.push_back(factory);
}

void CServerModule::RemoveFactory(COleObjectFactory* factory) {
    std::lock_guard<std::mutex> g(m_lock);
    m_factories.erase(std::remove(m_factories.begin(), m_factories.end(), factory),
                      m_factories.end());
}

void CServerModule::ObjectDestroyed(std::unique_ptr<CDispatchShell> shell) {
    std::unique_ptr<CDispatchShell> oldest;
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_released.push_back(std::move(shell));
        if (m_released.size() > kKeptShells) {
            oldest = std::move(m_released.front());
            m_released.pop_front();
        }
    }
    --m_live;
}

CServerModule& ProcessModule() {
    static CServerModule module;
    return module;
}

}  // namespace com
