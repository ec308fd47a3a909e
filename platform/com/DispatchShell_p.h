#pragma once

// Internal to the com stand-in (not part of its API): the COM face of one
// server object. The shell is the object's IDispatch, connection point
// container and its one connection point; it counts references, runs calls
// on the object's thread, serves them from the dispatch table and keeps the
// sinks. The last Release destroys the object (once no call into it is still
// running); the shell itself then goes to its module's list of released
// shells and answers every further call with RPC_E_DISCONNECTED.

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/com/CDispatchObject.h"
#include "platform/com/DispatchTable.h"

namespace com {

class CDispatchShell final : public IDispatch,
                             public IConnectionPointContainer,
                             public IConnectionPoint {
public:
    // Takes object over, with one reference for the creator; the calling
    // thread becomes the object's thread.
    CDispatchShell(CServerModule& module, std::unique_ptr<CDispatchObject> object,
                   ThreadingModel model);
    ~CDispatchShell() override;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                          DISPID* rgDispId) override;
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                   DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                   UINT* puArgErr) override;

    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;
    HRESULT GetConnectionInterface(IID* pIID) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
    HRESULT Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
    HRESULT Unadvise(DWORD dwCookie) override;

    // The object, or null once released.
    CDispatchObject* Object() const;
    CServerModule& Module() const { return m_module; }
    // See CDispatchObject::FireEventV.
    void Fire(DISPID dispid, std::vector<COleVariant> args);
    std::size_t SinkCount() const;

private:
    struct Sink {
        DWORD cookie;
        CComPtr<IDispatch> sink;
    };

    // Runs fn on the object's thread (see ThreadingModel).
    HRESULT InApartment(const std::function<HRESULT()>& fn);
    HRESULT Dispatch(DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result,
                     EXCEPINFO* excepInfo, UINT* argErr);
    void FireNow(DISPID dispid, DISPPARAMS& params);
    bool IsAdvised(DWORD cookie) const;
    // Counts a call running in the object; the last Leave carries out a
    // destruction that came meanwhile (and may destroy this shell's object).
    void Enter();
    void Leave();
    void FinalRelease();
    void DestroyWhenIdle();
    void DestroyNow();
    HRESULT Stale(const char* what);

    CServerModule& m_module;
    std::unique_ptr<CDispatchObject> m_object;
    const CDispatchTable* m_table;
    const ITypeInfo* m_events;
    const ThreadingModel m_model;
    const std::thread::id m_owner;
    const bool m_ownerIsUi;
    std::atomic<ULONG> m_refs{1};
    std::atomic<bool> m_dead{false};
    std::atomic<bool> m_staleLogged{false};

    std::mutex m_stateLock;  // @GuardedBy: m_busy, m_pendingDestroy
    int m_busy = 0;
    bool m_pendingDestroy = false;

    mutable std::mutex m_sinkLock;  // @GuardedBy: m_sinks, m_nextCookie
    std::vector<Sink> m_sinks;
    DWORD m_nextCookie = 1;
};

}  // namespace com
