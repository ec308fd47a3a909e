#include "platform/com/CEventSink.h"

#include "bedrock/Logging.h"

namespace com {

CComPtr<IDispatch> CEventSink::Create(Handler handler) {
    CComPtr<IDispatch> out;
    out.Attach(new CEventSink(std::move(handler)));
    return out;
}

HRESULT CEventSink::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) {
        return E_POINTER;
    }
    // Any event interface is a dispatch interface.
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    (void)riid;
    return S_OK;
}

ULONG CEventSink::AddRef() {
    return ++m_refs;
}

ULONG CEventSink::Release() {
    ULONG n = --m_refs;
    if (n == 0) {
        delete this;
    }
    return n;
}

HRESULT CEventSink::GetTypeInfoCount(UINT* pctinfo) {
    if (!pctinfo) {
        return E_POINTER;
    }
    *pctinfo = 0;
    return S_OK;
}

HRESULT CEventSink::GetTypeInfo(UINT /*iTInfo*/, LCID /*lcid*/, ITypeInfo** ppTInfo) {
    if (ppTInfo) {
        *ppTInfo = nullptr;
    }
    return DISP_E_BADINDEX;
}

HRESULT CEventSink::GetIDsOfNames(REFIID /*riid*/, LPOLESTR* /*rgszNames*/, UINT cNames,
                                  LCID /*lcid*/, DISPID* rgDispId) {
    for (UINT i = 0; rgDispId && i < cNames; ++i) {
        rgDispId[i] = DISPID_UNKNOWN;
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT CEventSink::Invoke(DISPID dispIdMember, REFIID /*riid*/, LCID /*lcid*/, WORD /*wFlags*/,
                           DISPPARAMS* pDispParams, VARIANT* /*pVarResult*/,
                           EXCEPINFO* /*pExcepInfo*/, UINT* /*puArgErr*/) {
    if (!pDispParams || (pDispParams->cArgs > 0 && !pDispParams->rgvarg)) {
        return E_INVALIDARG;
    }
    std::vector<COleVariant> args(pDispParams->cArgs);
    for (UINT i = 0; i < pDispParams->cArgs; ++i) {
        HRESULT hr = VariantCopyInd(&args[i], &pDispParams->rgvarg[pDispParams->cArgs - 1 - i]);
        if (FAILED(hr)) {
            return hr;
        }
    }
    CComPtr<IDispatch> self(this);  // the handler may drop the last other reference
    try {
        m_handler(dispIdMember, args);
    } catch (...) {
        ORLEX_LOG_ERROR("event sink: the handler of event " << dispIdMember << " threw");
    }
    return S_OK;
}

}  // namespace com

BOOL AfxConnectionAdvise(LPUNKNOWN source, REFIID iid, LPUNKNOWN sink, BOOL refCount,
                         DWORD* cookie) {
    if (!source || !sink || !cookie) {
        return FALSE;
    }
    CComPtr<IConnectionPointContainer> container;
    CComPtr<IConnectionPoint> point;
    if (FAILED(source->QueryInterface(IID_IConnectionPointContainer,
                                      reinterpret_cast<void**>(&container))) ||
        FAILED(container->FindConnectionPoint(iid, &point)) ||
        FAILED(point->Advise(sink, cookie))) {
        return FALSE;
    }
    if (!refCount) {
        sink->Release();
    }
    return TRUE;
}

BOOL AfxConnectionUnadvise(LPUNKNOWN source, REFIID iid, LPUNKNOWN sink, BOOL refCount,
                           DWORD cookie) {
    if (!source || !sink) {
        return FALSE;
    }
    CComPtr<IConnectionPointContainer> container;
    CComPtr<IConnectionPoint> point;
    if (FAILED(source->QueryInterface(IID_IConnectionPointContainer,
                                      reinterpret_cast<void**>(&container))) ||
        FAILED(container->FindConnectionPoint(iid, &point))) {
        return FALSE;
    }
    if (!refCount) {
        sink->AddRef();  // Unadvise releases the reference the connection had
    }
    if (FAILED(point->Unadvise(cookie))) {
        if (!refCount) {
            sink->Release();
        }
        return FALSE;
    }
    return TRUE;
}
