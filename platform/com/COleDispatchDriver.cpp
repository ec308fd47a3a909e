#include "platform/com/COleDispatchDriver.h"

#include <cstring>

#include "bedrock/Logging.h"
#include "platform/com/ComApi.h"
#include "platform/com/Registration.h"

namespace com {

namespace {

[[noreturn]] void Mismatch(VARTYPE vtRet, const char* type) {
    ORLEX_LOG_ERROR("InvokeHelper: a " << type << " result pointer does not take kind " << vtRet);
    AfxThrowOleException(DISP_E_TYPEMISMATCH);
}

}  // namespace

void StoreResult(VARTYPE vtRet, COleVariant& result, short* out) {
    if (vtRet != VT_I2) {
        Mismatch(vtRet, "short");
    }
    if (out) {
        *out = result.iVal;
    }
}

void StoreResult(VARTYPE vtRet, COleVariant& result, int* out) {
    int value = 0;
    switch (vtRet) {
        case VT_I4:
            value = result.lVal;
            break;
        case VT_INT:
            value = result.intVal;
            break;
        case VT_BOOL:
            value = result.boolVal ? TRUE : FALSE;
            break;
        case VT_ERROR:
            value = result.scode;
            break;
        default:
            Mismatch(vtRet, "int");
    }
    if (out) {
        *out = value;
    }
}

void StoreResult(VARTYPE vtRet, COleVariant& result, long* out) {
    if (vtRet != VT_I4 && vtRet != VT_INT) {
        Mismatch(vtRet, "long");
    }
    if (out) {
        *out = vtRet == VT_I4 ? result.lVal : result.intVal;
    }
}

void StoreResult(VARTYPE vtRet, COleVariant& result, bool* out) {
    if (vtRet != VT_BOOL) {
        Mismatch(vtRet, "bool");
    }
    if (out) {
        *out = result.boolVal != 0;
    }
}

void StoreResult(VARTYPE vtRet, COleVariant& result, float* out) {
    if (vtRet != VT_R4) {
        Mismatch(vtRet, "float");
    }
    if (out) {
        *out = result.fltVal;
    }
}

void StoreResult(VARTYPE vtRet, COleVariant& result, double* out) {
    if (vtRet != VT_R8 && vtRet != VT_DATE) {
        Mismatch(vtRet, "double");
    }
    if (out) {
        *out = vtRet == VT_R8 ? result.dblVal : result.date;
    }
}

void StoreResult(VARTYPE vtRet, COleVariant& result, CString* out) {
    if (vtRet != VT_BSTR) {
        Mismatch(vtRet, "CString");
    }
    if (out) {
        *out = CString(StringFromBstr(result.bstrVal));
    }
}

void StoreResult(VARTYPE vtRet, COleVariant& result, std::string* out) {
    if (vtRet != VT_BSTR) {
        Mismatch(vtRet, "std::string");
    }
    if (out) {
        *out = StringFromBstr(result.bstrVal);
    }
}

void StoreResult(VARTYPE vtRet, COleVariant& result, IDispatch** out) {
    if (vtRet != VT_DISPATCH) {
        Mismatch(vtRet, "LPDISPATCH");
    }
    if (out) {
        *out = result.pdispVal;  // the caller's reference now
        VariantInit(&result);
    }
}

void StoreResult(VARTYPE /*vtRet*/, COleVariant& result, VARIANT* out) {
    if (out) {
        *out = result.Detach();
    }
}

void StoreResult(VARTYPE /*vtRet*/, COleVariant& result, COleVariant* out) {
    if (out) {
        *out = std::move(result);
    }
}

}  // namespace com

COleDispatchDriver::COleDispatchDriver(LPDISPATCH dispatch, BOOL autoRelease)
    : m_lpDispatch(dispatch), m_bAutoRelease(autoRelease) {}

COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& other)
    : m_lpDispatch(other.m_lpDispatch), m_bAutoRelease(TRUE) {
    if (m_lpDispatch) {
        m_lpDispatch->AddRef();
    }
}

COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& other) {
    if (this != &other && m_lpDispatch != other.m_lpDispatch) {
        LPDISPATCH p = other.m_lpDispatch;
        if (p) {
            p->AddRef();
        }
        ReleaseDispatch();
        m_lpDispatch = p;
        m_bAutoRelease = TRUE;
    }
    return *this;
}

COleDispatchDriver& COleDispatchDriver::operator=(LPDISPATCH dispatch) {
    if (dispatch != m_lpDispatch) {
        ReleaseDispatch();
        m_lpDispatch = dispatch;
        m_bAutoRelease = TRUE;
    }
    return *this;
}

COleDispatchDriver::~COleDispatchDriver() {
    ReleaseDispatch();
}

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* error) {
    ReleaseDispatch();
    void* p = nullptr;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, &p);
    if (FAILED(hr)) {
        if (error) {
            error->m_sc = hr;
        }
        return FALSE;
    }
    m_lpDispatch = static_cast<IDispatch*>(p);
    m_bAutoRelease = TRUE;
    return TRUE;
}

BOOL COleDispatchDriver::CreateDispatch(LPCTSTR progId, COleException* error) {
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(progId, &clsid);
    if (FAILED(hr)) {
        ReleaseDispatch();
        if (error) {
            error->m_sc = hr;
        }
        return FALSE;
    }
    return CreateDispatch(clsid, error);
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease) {
    ReleaseDispatch();
    m_lpDispatch = dispatch;
    m_bAutoRelease = autoRelease;
}

LPDISPATCH COleDispatchDriver::DetachDispatch() {
    LPDISPATCH p = m_lpDispatch;
    m_lpDispatch = nullptr;
    return p;
}

void COleDispatchDriver::ReleaseDispatch() {
    LPDISPATCH p = m_lpDispatch;
    m_lpDispatch = nullptr;
    if (p && m_bAutoRelease) {
        p->Release();
    }
}

void COleDispatchDriver::InvokeV(DISPID dispid, WORD flags, VARTYPE vtRet, COleVariant* result,
                                 const char* codes, std::vector<COleVariant> args) const {
    if (!m_lpDispatch) {
        AfxThrowOleException(CO_E_OBJNOTCONNECTED);
    }
    std::size_t n = std::strlen(codes);
    if (n != args.size()) {
        ORLEX_LOG_ERROR("InvokeHelper: " << args.size() << " arguments for " << n
                                         << " parameter codes (DISPID " << dispid << ")");
        AfxThrowOleException(DISP_E_BADPARAMCOUNT);
    }
    for (std::size_t i = 0; i < n; ++i) {
        auto vt = static_cast<VARTYPE>(static_cast<unsigned char>(codes[i]));
        if (vt != VT_VARIANT) {
            HRESULT hr = VariantChangeType(&args[i], &args[i], 0, vt);
            if (FAILED(hr)) {
                AfxThrowOleException(hr);
            }
        }
    }
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());  // borrowed values
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params;
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<UINT>(reversed.size());
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    COleVariant value;
    EXCEPINFO info;
    UINT argErr = 0;
    HRESULT hr = m_lpDispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                      vtRet != VT_EMPTY ? &value : nullptr, &info, &argErr);
    if (hr == DISP_E_EXCEPTION && info.pfnDeferredFillIn) {
        info.pfnDeferredFillIn(&info);
    }
    CString description(com::StringFromBstr(info.bstrDescription));
    CString source(com::StringFromBstr(info.bstrSource));
    CString helpFile(com::StringFromBstr(info.bstrHelpFile));
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrHelpFile);
    if (hr == DISP_E_EXCEPTION) {
        COleDispatchException e(description, info.dwHelpContext, info.wCode);
        e.m_scError = info.scode;
        e.m_strSource = source;
        e.m_strHelpFile = helpFile;
        throw e;
    }
    if (FAILED(hr)) {
        AfxThrowOleException(hr);
    }
    if (vtRet != VT_EMPTY && vtRet != VT_VARIANT && value.vt != vtRet) {
        hr = VariantChangeType(&value, &value, 0, vtRet);
        if (FAILED(hr)) {
            AfxThrowOleException(hr);
        }
    }
    if (result) {
        *result = std::move(value);
    }
}
