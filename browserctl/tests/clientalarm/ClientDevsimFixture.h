#pragma once

// A control on the real adapter inside a top-level window, against the
// device simulator on loopback: the devices of a list (and their faults),
// driven through the control's dispatch interface.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlFixture.h"
#include "testing/Files.h"
#include "tools/devsim/Simulator.h"
#include "tools/devsim/tests/LoopbackOptions.h"

namespace kq410test {

class ClientDevsimTest : public ControlFoldersTest {
protected:
    // Starts the simulator with the device lines and faults, then the control.
    void Start(const std::string& devices, int count, std::vector<std::string> faults = {}) {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        mfc::CUiDriver::EnsureApplication();
        CoInitialize(nullptr);
        const std::string list = Dir().file("devices.txt");
        ASSERT_TRUE(orlextest::writeFile(list, devices));
        devsim::SimOptions o = devsim_test::loopbackOptions(count);
        o.devicesFile = list;
        o.alarmOnListen = false;
        o.faults = std::move(faults);
        m_sim = std::make_unique<devsim::Simulator>(o);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        ASSERT_TRUE(
            m_host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0));
        CKQ410Ctrl::SetAdapterFactory({});
        m_dispatch = com::CreateObject<CKQ410Ctrl>(com::ProcessModule());
        m_control = com::ObjectOf<CKQ410Ctrl>(m_dispatch);
        ASSERT_TRUE(m_control->CreateControlWindow(m_host, CRect(0, 0, 800, 600)));
    }
    void TearDown() override {
        if (m_control != nullptr) {
            m_control->Engine().StopAll(0, 0);
        }
        m_dispatch.Release();
        m_sim.reset();
        m_host.DestroyWindow();
        ControlFoldersTest::TearDown();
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

    CWnd m_host;
    std::unique_ptr<devsim::Simulator> m_sim;
    CComPtr<IDispatch> m_dispatch;
    CKQ410Ctrl* m_control = nullptr;
    mfc::CUiDriver m_driver;
};

}  // namespace kq410test
