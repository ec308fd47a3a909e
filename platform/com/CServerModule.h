#pragma once

// CServerModule: one server module, a shared library that a client loads by
// path or the program itself (ProcessModule, for classes linked into it). It
// holds the module's class factories, its type library, the count of live
// objects and of server locks, and serves the four module exports:
//
//   // in the library's own source:
//   com::CServerModule& Module() { static com::CServerModule m(&TypeLib); return m; }
//   COM_SERVER_EXPORTS(Module())
//
// DllCanUnloadNow: S_OK when no object lives and no lock is held, else S_FALSE.
// DllGetClassObject: the factory of a CLSID; CLASS_E_CLASSNOTAVAILABLE when none.
// DllRegisterServer: registers the type library (SELFREG_E_TYPELIB when that
//   fails), then every factory's classes (SELFREG_E_CLASS); S_OK.
// DllUnregisterServer: the same in reverse: the type library's registration
//   is removed (SELFREG_E_TYPELIB when it fails, also when it was not
//   registered), then every factory's (SELFREG_E_CLASS).
//
// Thread-safe. Released objects are kept as empty shells for a while (the
// latest 1024), so that a client that uses a pointer after its last Release
// is refused instead of reaching freed memory.

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/ComInterfaces.h"
#include "platform/com/TypeInfo.h"

class COleObjectFactory;

namespace com {

class CDispatchShell;

class COM_API CServerModule {
public:
    // typeLib gives the module's type library (null: none).
    explicit CServerModule(const ITypeLib& (*typeLib)() = nullptr);
    ~CServerModule();
    CServerModule(const CServerModule&) = delete;
    CServerModule& operator=(const CServerModule&) = delete;

    // The module's type library, or null.
    const ITypeLib* GetTypeLib() const;

    // The four exports.
    HRESULT CanUnloadNow() const;
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv);
    // addressInModule is any address inside the library (its file becomes
    // the registered server path); null for the program's own classes.
    HRESULT RegisterServer(const void* addressInModule);
    HRESULT UnregisterServer();

    // The path registered as the classes' server (empty: linked into the
    // program); set by RegisterServer.
    std::string ServerPath() const;
    long LiveObjects() const { return m_live.load(); }
    long Locks() const { return m_locks.load(); }
    void Lock() { ++m_locks; }
    void Unlock() { --m_locks; }

    // Factories add themselves when constructed and leave when destroyed.
    void AddFactory(COleObjectFactory* factory);
    void RemoveFactory(COleObjectFactory* factory);

    // Live-object bookkeeping of the object shells (internal).
    void ObjectCreated() { ++m_live; }
    void ObjectDestroyed(std::unique_ptr<CDispatchShell> shell);

private:
    const ITypeLib& (*m_typeLib)();
    std::atomic<long> m_live{0};
    std::atomic<long> m_locks{0};
    mutable std::mutex m_lock;  // @GuardedBy: m_factories, m_path, m_released
    std::vector<COleObjectFactory*> m_factories;
    std::string m_path;
    std::deque<std::unique_ptr<CDispatchShell>> m_released;
};

// The module of the classes linked into the program: CoCreateInstance finds
// their factories here when the registry names no library for a class.
COM_API CServerModule& ProcessModule();

}  // namespace com

// Defines the four exports of a server library over module (an expression
// giving its CServerModule).
#define COM_SERVER_EXPORTS(module)                                                         \
    extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {          \
        return (module).CanUnloadNow();                                                    \
    }                                                                                      \
    extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(           \
        const GUID& clsid, const GUID& iid, void** ppv) {                                  \
        return (module).GetClassObject(clsid, iid, ppv);                                   \
    }                                                                                      \
    extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {        \
        return (module).RegisterServer(reinterpret_cast<const void*>(&DllRegisterServer)); \
    }                                                                                      \
    extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() {      \
        return (module).UnregisterServer();                                                \
    }
