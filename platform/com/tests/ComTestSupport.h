#pragma once

// Shared set-up of the com tests: a private registry folder per test, COM
// initialised on the test thread, and a raw Invoke helper.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace comtest {

// Values of one kind, for tables of cases.
inline COleVariant Text(const char* s) {
    return COleVariant(s);
}
inline COleVariant I4(long v) {
    return COleVariant(v);
}
inline COleVariant I2(short v) {
    return COleVariant(v);
}
inline COleVariant R8(double v) {
    return COleVariant(v);
}
inline COleVariant R4(float v) {
    return COleVariant(v);
}
inline COleVariant Bool(bool v) {
    return COleVariant(static_cast<short>(v), VT_BOOL);
}
inline COleVariant Date(double v) {
    return COleVariant(v, VT_DATE);
}
inline COleVariant Null() {
    COleVariant v;
    v.vt = VT_NULL;
    return v;
}

// Invoke with the arguments in call order (a put names its value
// DISPID_PROPERTYPUT, as clients do).
inline HRESULT Call(IDispatch* d, DISPID dispid, WORD flags, std::vector<COleVariant> args,
                    VARIANT* result = nullptr, UINT* argErr = nullptr, EXCEPINFO* info = nullptr) {
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params;
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<UINT>(reversed.size());
    if (flags & DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    return d->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, info, argErr);
}

// Calls an export of the test server library (DllRegisterServer, ...).
inline HRESULT CallLibraryExport(const char* name) {
    void* handle = dlopen(COM_TEST_SERVER_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        ADD_FAILURE() << dlerror();
        return E_FAIL;
    }
    auto fn = reinterpret_cast<HRESULT (*)()>(dlsym(handle, name));
    HRESULT hr = fn ? fn() : E_FAIL;
    dlclose(handle);
    return hr;
}

// A fixture with its own registry folder and COM initialised on the thread.
class ComTest : public ::testing::Test {
protected:
    void SetUp() override {
        com::CRegistry::Instance().SetFolder(m_dir.path());
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
    }
    void TearDown() override {
        CoUninitialize();
        com::CRegistry::Instance().SetFolder("");
    }
    std::string RegistryText() const;

    orlextest::TempDir m_dir{"com"};
};

inline std::string ComTest::RegistryText() const {
    return orlextest::readText(com::CRegistry::Instance().FilePath());
}

}  // namespace comtest
