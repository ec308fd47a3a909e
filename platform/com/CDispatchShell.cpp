#include <exception>

#include "bedrock/Logging.h"
#include "platform/com/CServerModule.h"
#include "platform/com/DispatchShell_p.h"
#include "platform/com/UiThread_p.h"

namespace com {

namespace {

// The rgvarg index of the natural argument i of n.
UINT ArgIndex(UINT n, UINT i) {
    return n - 1 - i;
}

bool IsArgumentError(HRESULT hr) {
    return hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW || hr == DISP_E_BADVARTYPE ||
           hr == DISP_E_PARAMNOTOPTIONAL;
}

void FillException(EXCEPINFO* info, const char* source, const char* text, WORD code, SCODE sc) {
    if (!info) {
        return;
    }
    *info = EXCEPINFO();
    info->wCode = code;
    info->scode = code != 0 ? 0 : (sc != 0 ? sc : E_FAIL);
    info->bstrSource = SysAllocString(source);
    info->bstrDescription = SysAllocString(text);
}

}  // namespace

CDispatchShell::CDispatchShell(CServerModule& module, std::unique_ptr<CDispatchObject> object,
                               ThreadingModel model)
    : m_module(module),
      m_object(std::move(object)),
      m_table(&m_object->GetDispatchTable()),
      m_events(m_object->GetEventTable()),
      m_model(model),
      m_owner(std::this_thread::get_id()),
      m_ownerIsUi(IsOnUiThread()) {
    m_object->m_shell = this;
    m_module.ObjectCreated();
}

CDispatchShell::~CDispatchShell() = default;

HRESULT CDispatchShell::Stale(const char* what) {
    if (!m_staleLogged.exchange(true)) {
        ORLEX_LOG_WARNING("automation object " << m_table->TypeInfo().Name() << ": " << what
                                               << " after its last Release refused");
    }
    return RPC_E_DISCONNECTED;
}

HRESULT CDispatchShell::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) {
        return E_POINTER;
    }
    *ppv = nullptr;
    if (m_dead) {
        return Stale("QueryInterface");
    }
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == m_table->Iid()) {
        *ppv = static_cast<IDispatch*>(this);
    } else if (m_events && riid == IID_IConnectionPointContainer) {
        *ppv = static_cast<IConnectionPointContainer*>(this);
    } else if (m_events && riid == IID_IConnectionPoint) {
        *ppv = static_cast<IConnectionPoint*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG CDispatchShell::AddRef() {
    ULONG n = m_refs.load();
    do {
        if (n == 0) {
            Stale("AddRef");
            return 0;
        }
    } while (!m_refs.compare_exchange_weak(n, n + 1));
    return n + 1;
}

ULONG CDispatchShell::Release() {
    ULONG n = m_refs.load();
    do {
        if (n == 0) {
            Stale("Release");
            return 0;
        }
    } while (!m_refs.compare_exchange_weak(n, n - 1));
    if (n == 1) {
        FinalRelease();  // this may be gone now
    }
    return n - 1;
}

void CDispatchShell::FinalRelease() {
    bool elsewhere = m_model == ThreadingModel::Apartment && m_ownerIsUi &&
                     std::this_thread::get_id() != m_owner;
    if (elsewhere && RunOnUiThread([this] { DestroyWhenIdle(); })) {
        return;
    }
    if (elsewhere) {
        ORLEX_LOG_WARNING("automation object " << m_table->TypeInfo().Name()
                                               << " released after the UI thread ended");
    }
    DestroyWhenIdle();
}

void CDispatchShell::Enter() {
    std::lock_guard<std::mutex> g(m_stateLock);
    ++m_busy;
}

void CDispatchShell::Leave() {
    bool destroy = false;
    {
        std::lock_guard<std::mutex> g(m_stateLock);
        destroy = --m_busy == 0 && m_pendingDestroy;
    }
    if (destroy) {
        DestroyNow();
    }
}

void CDispatchShell::DestroyWhenIdle() {
    {
        std::lock_guard<std::mutex> g(m_stateLock);
        if (m_busy > 0) {
            m_pendingDestroy = true;
            return;
        }
    }
    DestroyNow();
}

void CDispatchShell::DestroyNow() {
    m_dead = true;
    std::vector<Sink> sinks;
    {
        std::lock_guard<std::mutex> g(m_sinkLock);
        sinks.swap(m_sinks);
    }
    std::unique_ptr<CDispatchObject> object = std::move(m_object);
    object.reset();
    sinks.clear();
    // The module owns the shell from here on: nothing may touch it after this.
    m_module.ObjectDestroyed(std::unique_ptr<CDispatchShell>(this));
}

CDispatchObject* CDispatchShell::Object() const {
    return m_dead ? nullptr : m_object.get();
}

HRESULT CDispatchShell::InApartment(const std::function<HRESULT()>& fn) {
    if (m_model == ThreadingModel::Both || std::this_thread::get_id() == m_owner) {
        return fn();
    }
    if (!m_ownerIsUi) {
        ORLEX_LOG_ERROR("automation object " << m_table->TypeInfo().Name()
                                             << " called from a thread other than its own");
        return RPC_E_WRONG_THREAD;
    }
    HRESULT hr = RPC_E_DISCONNECTED;
    if (!RunOnUiThread([&] { hr = fn(); })) {
        return RPC_E_DISCONNECTED;
    }
    return hr;
}

HRESULT CDispatchShell::GetTypeInfoCount(UINT* pctinfo) {
    if (!pctinfo) {
        return E_POINTER;
    }
    if (m_dead) {
        return Stale("GetTypeInfoCount");
    }
    *pctinfo = 1;
    return S_OK;
}

HRESULT CDispatchShell::GetTypeInfo(UINT iTInfo, LCID /*lcid*/, ITypeInfo** ppTInfo) {
    if (!ppTInfo) {
        return E_POINTER;
    }
    *ppTInfo = nullptr;
    if (m_dead) {
        return Stale("GetTypeInfo");
    }
    if (iTInfo != 0) {
        return DISP_E_BADINDEX;
    }
    *ppTInfo = const_cast<ITypeInfo*>(&m_table->TypeInfo());
    return S_OK;
}

HRESULT CDispatchShell::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID /*lcid*/,
                                      DISPID* rgDispId) {
    if (m_dead) {
        return Stale("GetIDsOfNames");
    }
    if (riid != IID_NULL) {
        return DISP_E_UNKNOWNINTERFACE;
    }
    if (!rgszNames || !rgDispId || cNames == 0) {
        return E_INVALIDARG;
    }
    HRESULT hr = S_OK;
    for (UINT i = 0; i < cNames; ++i) {
        // Named arguments are not supported: parameter names are unknown.
        rgDispId[i] = i == 0 && rgszNames[0] ? m_table->FindName(rgszNames[0]) : DISPID_UNKNOWN;
        if (rgDispId[i] == DISPID_UNKNOWN) {
            hr = DISP_E_UNKNOWNNAME;
        }
    }
    return hr;
}

HRESULT CDispatchShell::Invoke(DISPID dispIdMember, REFIID riid, LCID /*lcid*/, WORD wFlags,
                               DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                               UINT* puArgErr) {
    if (m_dead) {
        return Stale("Invoke");
    }
    if (riid != IID_NULL) {
        return DISP_E_UNKNOWNINTERFACE;
    }
    return InApartment([&]() -> HRESULT {
        if (m_dead) {
            return Stale("Invoke");
        }
        Enter();
        HRESULT hr = Dispatch(dispIdMember, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
        Leave();  // this may be gone now
        return hr;
    });
}

HRESULT CDispatchShell::Dispatch(DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                 EXCEPINFO* excepInfo, UINT* argErr) {
    if (!params || (params->cArgs > 0 && !params->rgvarg) || params->cNamedArgs > params->cArgs ||
        (params->cNamedArgs > 0 && !params->rgdispidNamedArgs)) {
        return E_INVALIDARG;
    }
    if (flags == 0 || (flags & ~(DISPATCH_METHOD | DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT |
                                 DISPATCH_PROPERTYPUTREF)) != 0) {
        return E_INVALIDARG;
    }
    const DispatchRow* row = m_table->Find(dispid);
    if (!row) {
        return DISP_E_MEMBERNOTFOUND;
    }
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    // The one named argument allowed is the value of a put.
    if (params->cNamedArgs > 1 ||
        (params->cNamedArgs == 1 && (!put || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))) {
        return DISP_E_NONAMEDARGS;
    }
    const MemberInvoker* invoker = nullptr;
    std::size_t expected = row->desc.params.size();
    if (row->desc.kind == MemberKind::Method) {
        if (put || !(flags & DISPATCH_METHOD)) {
            return DISP_E_MEMBERNOTFOUND;
        }
        invoker = &row->call;
    } else if (put) {
        invoker = row->put ? &row->put : nullptr;
        ++expected;
    } else {
        invoker = row->call ? &row->call : nullptr;
    }
    if (!invoker) {
        return DISP_E_MEMBERNOTFOUND;
    }
    const UINT n = params->cArgs;
    const bool method = row->desc.kind == MemberKind::Method;
    const std::size_t fewest =
        method && row->fewerArgs <= expected ? expected - row->fewerArgs : expected;
    const std::size_t most = expected + (method ? row->moreArgs : 0);
    if (n < fewest || n > most) {
        return DISP_E_BADPARAMCOUNT;
    }
    // Arguments in call order; references resolved to their values.
    std::vector<COleVariant> resolved(n);
    std::vector<const VARIANT*> args(n);
    for (UINT i = 0; i < n; ++i) {
        const VARIANT& v = params->rgvarg[ArgIndex(n, i)];
        if (v.vt & VT_BYREF) {
            HRESULT hr = VariantCopyInd(&resolved[i], &v);
            if (FAILED(hr)) {
                if (argErr) {
                    *argErr = ArgIndex(n, i);
                }
                return hr == E_INVALIDARG ? DISP_E_TYPEMISMATCH : hr;
            }
            args[i] = &resolved[i];
        } else {
            args[i] = &v;
        }
    }
    COleVariant value;
    MemberCall call;
    call.args = args.data();
    call.count = n;
    call.result = &value;
    const char* source = m_table->TypeInfo().Name().c_str();
    HRESULT hr = S_OK;
    try {
        hr = (*invoker)(*m_object, call);
    } catch (const COleDispatchException& e) {
        FillException(excepInfo, source, e.m_strDescription.GetString(), e.m_wCode, e.m_scError);
        hr = DISP_E_EXCEPTION;
    } catch (const COleException& e) {
        FillException(excepInfo, source, com::ErrorText(e.m_sc).c_str(), 0, e.m_sc);
        hr = DISP_E_EXCEPTION;
    } catch (const std::exception& e) {
        FillException(excepInfo, source, e.what(), 0, E_FAIL);
        hr = DISP_E_EXCEPTION;
    } catch (...) {
        FillException(excepInfo, source, "Unknown error", 0, E_FAIL);
        hr = DISP_E_EXCEPTION;
    }
    if (FAILED(hr)) {
        if (IsArgumentError(hr) && argErr && call.failedArg < n) {
            *argErr = ArgIndex(n, call.failedArg);
        }
        return hr;
    }
    if (result && !put) {
        VariantClear(result);
        *result = value.Detach();
    }
    return S_OK;
}

HRESULT CDispatchShell::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) {
    if (!ppCP) {
        return E_POINTER;
    }
    *ppCP = nullptr;
    if (m_dead) {
        return Stale("FindConnectionPoint");
    }
    if (!m_events || riid != m_events->Guid()) {
        return CONNECT_E_NOCONNECTION;
    }
    *ppCP = this;
    AddRef();
    return S_OK;
}

HRESULT CDispatchShell::GetConnectionInterface(IID* pIID) {
    if (!pIID) {
        return E_POINTER;
    }
    if (!m_events) {
        return E_UNEXPECTED;
    }
    *pIID = m_events->Guid();
    return S_OK;
}

HRESULT CDispatchShell::GetConnectionPointContainer(IConnectionPointContainer** ppCPC) {
    if (!ppCPC) {
        return E_POINTER;
    }
    *ppCPC = this;
    AddRef();
    return S_OK;
}

HRESULT CDispatchShell::Advise(IUnknown* pUnkSink, DWORD* pdwCookie) {
    if (!pUnkSink || !pdwCookie) {
        return E_POINTER;
    }
    *pdwCookie = 0;
    if (m_dead) {
        return Stale("Advise");
    }
    if (!m_events) {
        return CONNECT_E_CANNOTCONNECT;
    }
    void* p = nullptr;
    if (FAILED(pUnkSink->QueryInterface(m_events->Guid(), &p)) &&
        FAILED(pUnkSink->QueryInterface(IID_IDispatch, &p))) {
        return CONNECT_E_CANNOTCONNECT;
    }
    CComPtr<IDispatch> sink;
    sink.Attach(static_cast<IDispatch*>(p));
    std::lock_guard<std::mutex> g(m_sinkLock);
    DWORD cookie = m_nextCookie++;
    if (m_nextCookie == 0) {
        m_nextCookie = 1;  // 0 is never a cookie
    }
    m_sinks.push_back(Sink{cookie, std::move(sink)});
    *pdwCookie = cookie;
    return S_OK;
}

HRESULT CDispatchShell::Unadvise(DWORD dwCookie) {
    CComPtr<IDispatch> gone;  // released outside the lock
    std::lock_guard<std::mutex> g(m_sinkLock);
    for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it) {
        if (it->cookie == dwCookie) {
            gone = std::move(it->sink);
            m_sinks.erase(it);
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

bool CDispatchShell::IsAdvised(DWORD cookie) const {
    std::lock_guard<std::mutex> g(m_sinkLock);
    for (const auto& s : m_sinks) {
        if (s.cookie == cookie) {
            return true;
        }
    }
    return false;
}

std::size_t CDispatchShell::SinkCount() const {
    std::lock_guard<std::mutex> g(m_sinkLock);
    return m_sinks.size();
}

void CDispatchShell::Fire(DISPID dispid, std::vector<COleVariant> args) {
    if (m_dead || SinkCount() == 0) {
        return;
    }
    const MemberDesc* event = m_events ? m_events->FindMember(dispid) : nullptr;
    const char* name = m_table->TypeInfo().Name().c_str();
    if (!event) {
        ORLEX_LOG_ERROR("automation object " << name << ": event " << dispid << " not declared");
        return;
    }
    if (args.size() != event->params.size()) {
        ORLEX_LOG_ERROR("automation object " << name << ": event " << event->name << " takes "
                                             << event->params.size() << " arguments, not "
                                             << args.size());
        return;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        VARTYPE vt = event->params[i].vt;
        if (vt != VT_VARIANT && FAILED(VariantChangeType(&args[i], &args[i], 0, vt))) {
            ORLEX_LOG_ERROR("automation object " << name << ": argument " << i + 1 << " of event "
                                                 << event->name << " does not convert");
            return;
        }
    }
    // Shallow copies in reverse order: the sinks only read them.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params;
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<UINT>(reversed.size());
    InApartment([&]() -> HRESULT {
        if (!m_dead) {
            Enter();
            FireNow(dispid, params);
            Leave();  // this may be gone now
        }
        return S_OK;
    });
}

void CDispatchShell::FireNow(DISPID dispid, DISPPARAMS& params) {
    std::vector<Sink> snapshot;
    {
        std::lock_guard<std::mutex> g(m_sinkLock);
        snapshot = m_sinks;
    }
    for (auto& s : snapshot) {
        // A sink that an earlier one disconnected gets nothing.
        if (!IsAdvised(s.cookie)) {
            continue;
        }
        try {
            s.sink->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr,
                           nullptr, nullptr);
        } catch (...) {
            ORLEX_LOG_ERROR("an event sink threw while event " << dispid << " was fired");
        }
    }
}

}  // namespace com
