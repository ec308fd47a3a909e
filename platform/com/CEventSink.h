#pragma once

// CEventSink: an event sink that hands every event to one function, the
// arguments in call order (first argument first, references resolved). Its
// IDispatch answers every DISPID; connect it with AfxConnectionAdvise or
// IConnectionPoint::Advise. The function runs where the source fires (the
// source's UI thread). Reference-counted; Create gives one reference.

#include <atomic>
#include <functional>
#include <vector>

#include "platform/com/CComPtr.h"
#include "platform/com/COleVariant.h"

namespace com {

class COM_API CEventSink final : public IDispatch {
public:
    using Handler = std::function<void(DISPID dispid, const std::vector<COleVariant>& args)>;

    static CComPtr<IDispatch> Create(Handler handler);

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

private:
    explicit CEventSink(Handler handler) : m_handler(std::move(handler)) {}
    ~CEventSink() override = default;

    Handler m_handler;
    std::atomic<ULONG> m_refs{1};
};

}  // namespace com

// Connects sink to the source's event interface iid; the cookie goes to
// *cookie. With refCount FALSE the connection holds no reference of the
// sink (MFC's rule, for a sink that owns the source). TRUE on success.
COM_API BOOL AfxConnectionAdvise(LPUNKNOWN source, REFIID iid, LPUNKNOWN sink, BOOL refCount,
                                 DWORD* cookie);
// Disconnects the connection of cookie (sink and refCount as given to Advise).
COM_API BOOL AfxConnectionUnadvise(LPUNKNOWN source, REFIID iid, LPUNKNOWN sink, BOOL refCount,
                                   DWORD cookie);
