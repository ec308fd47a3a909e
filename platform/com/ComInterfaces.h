#pragma once

// The interfaces of the automation layer: IUnknown (reference counting and
// interface lookup), IDispatch (calls by DISPID), the class factory and the
// connection points of event sources. They are plain C++ classes with the
// Windows names; the binary layout of COM is not reproduced. The standard
// interface ids keep their well-known values.
//
// Reference counting: a pointer handed out by a call (QueryInterface, a
// factory, a VT_DISPATCH result) carries one reference that its receiver
// releases; a pointer passed into a call is borrowed for the call.

#include "platform/com/Guid.h"
#include "platform/com/Variant.h"

class ITypeInfo;

constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IConnectionPointContainer = {
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
constexpr IID IID_IConnectionPoint = {
    0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

struct IUnknown {
    // The interface riid of the object in *ppv (with a reference), or
    // E_NOINTERFACE (*ppv null); E_POINTER for a null ppv.
    virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
    // Adds a reference; returns the new count (informational).
    virtual ULONG AddRef() = 0;
    // Drops a reference; the last one destroys the object. Returns the count left.
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

// The arguments of one Invoke. rgvarg holds them in reverse order (the last
// argument first); named arguments come first in rgvarg, their DISPIDs in
// rgdispidNamedArgs (a property put names its value DISPID_PROPERTYPUT).
struct DISPPARAMS {
    VARIANTARG* rgvarg = nullptr;
    DISPID* rgdispidNamedArgs = nullptr;
    UINT cArgs = 0;
    UINT cNamedArgs = 0;
};

// What a failing member reports with DISP_E_EXCEPTION. The BSTRs belong to
// the caller of Invoke, who frees them.
struct EXCEPINFO {
    WORD wCode = 0;
    WORD wReserved = 0;
    BSTR bstrSource = nullptr;
    BSTR bstrDescription = nullptr;
    BSTR bstrHelpFile = nullptr;
    DWORD dwHelpContext = 0;
    void* pvReserved = nullptr;
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*) = nullptr;
    SCODE scode = 0;
};

struct IDispatch : IUnknown {
    // 1 when the object describes its members (GetTypeInfo), else 0.
    virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
    // The description of the dispatch interface (index 0); borrowed, valid as
    // long as the object's module is loaded. DISP_E_BADINDEX for another index.
    virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
    // The DISPID of the member rgszNames[0] (case-blind) in rgDispId[0];
    // further names (parameter names) get DISPID_UNKNOWN. DISP_E_UNKNOWNNAME
    // when a name is not known.
    virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                  DISPID* rgDispId) = 0;
    // Calls member dispIdMember: a method (DISPATCH_METHOD), a property get
    // (DISPATCH_PROPERTYGET) or put (DISPATCH_PROPERTYPUT). The result goes to
    // pVarResult when given: it must hold a valid VARIANT (VT_EMPTY at least),
    // which a successful call clears and replaces; the caller clears the
    // result. Results: S_OK,
    // DISP_E_MEMBERNOTFOUND, DISP_E_BADPARAMCOUNT, DISP_E_TYPEMISMATCH or
    // DISP_E_OVERFLOW (*puArgErr = the rgvarg index of the argument),
    // DISP_E_PARAMNOTOPTIONAL, DISP_E_NONAMEDARGS, DISP_E_EXCEPTION (the text
    // in *pExcepInfo), RPC_E_DISCONNECTED (the object was released),
    // RPC_E_WRONG_THREAD (a thread the object cannot be reached from).
    virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                           DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                           UINT* puArgErr) = 0;
};
using LPDISPATCH = IDispatch*;

struct IClassFactory : IUnknown {
    // A new object's interface riid in *ppv. CLASS_E_NOAGGREGATION when
    // pUnkOuter is given.
    virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) = 0;
    // Keeps the server's module loaded while locked (counted).
    virtual HRESULT LockServer(BOOL fLock) = 0;
};
using LPCLASSFACTORY = IClassFactory*;

struct IConnectionPointContainer;

// One outgoing (event) interface of an object: sinks connect with Advise and
// get a cookie, which Unadvise takes back.
struct IConnectionPoint : IUnknown {
    virtual HRESULT GetConnectionInterface(IID* pIID) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** ppCPC) = 0;
    // Connects the sink (it must answer IDispatch); the point keeps a
    // reference until Unadvise. CONNECT_E_CANNOTCONNECT for another sink.
    virtual HRESULT Advise(IUnknown* pUnkSink, DWORD* pdwCookie) = 0;
    // Disconnects the sink of the cookie; CONNECT_E_NOCONNECTION for an
    // unknown cookie. A sink may unadvise itself while an event reaches it.
    virtual HRESULT Unadvise(DWORD dwCookie) = 0;
};

struct IConnectionPointContainer : IUnknown {
    // The connection point of event interface riid; CONNECT_E_NOCONNECTION
    // when the object has none.
    virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) = 0;
};
