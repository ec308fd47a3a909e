#pragma once

// Test set-up of the office servers: a private COM registry folder with
// "Excel.Application" and "BarTender.Application" registered from the server
// library (its DllRegisterServer, as an installation does), a settings file
// of the test's own, and COM initialised on the test thread. Used by the
// servers' tests and by the tests of the Parts that drive them.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <string>

#include "platform/com/Com.h"
#include "testing/TempDir.h"

namespace officetest {

// Calls an export of the server library; E_FAIL when it does not load.
inline HRESULT CallServerExport(const char* name) {
    void* handle = dlopen(OFFICE_SERVERS_PATH, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        ADD_FAILURE() << dlerror();
        return E_FAIL;
    }
    auto fn = reinterpret_cast<HRESULT (*)()>(dlsym(handle, name));
    const HRESULT hr = fn ? fn() : E_FAIL;
    dlclose(handle);
    return hr;
}

class OfficeServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        com::CRegistry::Instance().SetFolder(m_registry.path());
        ::setenv("ORLEX_OFFICE_CONFIG", m_registry.file("office.ini").c_str(), 1);
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));  // S_FALSE when the UI layer did it first
        if (m_register) {
            ASSERT_EQ(CallServerExport("DllRegisterServer"), S_OK);
        }
    }
    void TearDown() override {
        CoUninitialize();
        com::CRegistry::Instance().SetFolder("");
    }

    // Clear in a test's constructor to start without the servers registered.
    bool m_register = true;
    orlextest::TempDir m_registry{"office-com"};
};

}  // namespace officetest
