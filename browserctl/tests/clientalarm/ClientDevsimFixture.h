#pragma once

// The devsim control fixture with script calls that take and give variants:
// the devices of a list (and their faults), driven through the control's
// dispatch interface.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DevsimControlFixture.h"

namespace kq410test {

class ClientDevsimTest : public DevsimControlTest {
protected:
    // Starts the simulator with the device lines and faults, then the control.
    void Start(const std::string& devices, int count, std::vector<std::string> faults = {}) {
        StartDevices(devices, count, 800, 600,
                     [&](devsim::SimOptions& o) { o.faults = std::move(faults); });
    }
    // Logs device in through the engine and makes it the control's iID.
    int LoginTo(int device) {
        int login = 0;
        int channels = 0;
        m_control->Engine().Login("cam", "127.0.0.1", m_sim->device(device).port, "admin", "admin",
                                  &login, &channels);
        EXPECT_NE(login, 0) << device;
        m_control->m_iID = login;
        return login;
    }
    // A script method's result.
    COleVariant Invoke(const char* name, std::vector<COleVariant> args = {}) {
        const DISPID id = CKQ410Ctrl::Table().FindName(name);
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        COleVariant result;
        UINT argErr = 0;
        EXPECT_EQ(m_dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr,
                                     &argErr),
                  S_OK)
            << name;
        return result;
    }
    std::string Text(const char* name, std::vector<COleVariant> args = {}) {
        const COleVariant r = Invoke(name, std::move(args));
        return r.vt == VT_BSTR && r.bstrVal != nullptr ? std::string(r.bstrVal) : std::string();
    }
    long Number(const char* name, std::vector<COleVariant> args = {}) {
        const COleVariant r = Invoke(name, std::move(args));
        return r.vt == VT_I4 ? r.lVal : -9999;
    }
    void Put(const char* name, const COleVariant& value) {
        const DISPID id = CKQ410Ctrl::Table().FindName(name);
        VARIANT arg = value;
        DISPID put = DISPID_PROPERTYPUT;
        DISPPARAMS params{&arg, &put, 1, 1};
        UINT argErr = 0;
        EXPECT_EQ(m_dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr,
                                     nullptr, &argErr),
                  S_OK)
            << name;
    }
};

}  // namespace kq410test
