#pragma once

// A control on the real adapter inside a top-level window, against the
// device simulator on loopback, driven through its IDispatch, with an event
// sink that keeps every event it gets.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControlFixture.h"
#include "testing/Files.h"
#include "tools/devsim/Simulator.h"
#include "tools/devsim/tests/LoopbackOptions.h"

namespace kq410test {

class DevsimControlTest : public ControlFoldersTest {
protected:
    // Starts count devices of a device list (the file's text), with the
    // simulator's options as adjust leaves them, and a control of width x
    // height pixels.
    void StartDevices(const std::string& devices, int count, int width, int height,
                      const std::function<void(devsim::SimOptions&)>& adjust = {}) {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        mfc::CUiDriver::EnsureApplication();
        CoInitialize(nullptr);
        const std::string list = Dir().file("devices.txt");
        ASSERT_TRUE(orlextest::writeFile(list, devices));
        devsim::SimOptions o = devsim_test::loopbackOptions(count);
        o.devicesFile = list;
        o.alarmOnListen = false;
        if (adjust) {
            adjust(o);
        }
        m_sim = std::make_unique<devsim::Simulator>(o);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        ASSERT_TRUE(
            m_host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, width, height), nullptr, 0));
        CKQ410Ctrl::SetAdapterFactory({});
        m_dispatch = com::CreateObject<CKQ410Ctrl>(com::ProcessModule());
        m_control = com::ObjectOf<CKQ410Ctrl>(m_dispatch);
        ASSERT_NE(m_control, nullptr);
        ASSERT_TRUE(m_control->CreateControlWindow(m_host, CRect(0, 0, width, height)));
        m_sink = com::CEventSink::Create([this](DISPID id, const std::vector<COleVariant>& a) {
            if (m_onEvent) {
                m_onEvent(id);
            }
            m_events.push_back({id, a});
        });
        ASSERT_TRUE(AfxConnectionAdvise(m_dispatch, IID_DKQ410DVREvents, m_sink, TRUE, &m_cookie));
    }
    void TearDown() override {
        EXPECT_TRUE(m_driver.Failures().empty());
        if (m_control) {
            m_control->Engine().StopAll(0, 0);
            AfxConnectionUnadvise(m_dispatch, IID_DKQ410DVREvents, m_sink, TRUE, m_cookie);
        }
        m_sink.Release();
        m_dispatch.Release();
        m_sim.reset();
        m_host.DestroyWindow();
        ControlFoldersTest::TearDown();
    }
    long Call(const char* name) {
        COleDispatchDriver driver(m_dispatch, FALSE);
        long result = 0;
        driver.InvokeHelper(CKQ410Ctrl::Table().FindName(name), DISPATCH_METHOD, VT_I4, &result,
                            nullptr);
        return result;
    }
    void Put(const char* name, long value) {
        COleDispatchDriver driver(m_dispatch, FALSE);
        driver.SetProperty(CKQ410Ctrl::Table().FindName(name), VT_I4, value);
    }
    std::vector<FiredEvent> EventsOf(DISPID id) const { return EventsWithId(m_events, id); }

    CWnd m_host;
    std::unique_ptr<devsim::Simulator> m_sim;
    CComPtr<IDispatch> m_dispatch;
    CKQ410Ctrl* m_control = nullptr;
    CComPtr<IDispatch> m_sink;
    DWORD m_cookie = 0;
    std::vector<FiredEvent> m_events;
    // Called with each event before it is kept (the control's state then).
    std::function<void(DISPID)> m_onEvent;
    mfc::CUiDriver m_driver;
};

}  // namespace kq410test
