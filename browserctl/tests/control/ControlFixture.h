#pragma once

// A control on a scripted adapter inside a top-level window, driven through
// its IDispatch, with an event sink that keeps every event it gets.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "FakeSdk.h"
#include "browserctl/control/CKQ410Ctrl.h"
#include "platform/com/CEventSink.h"
#include "platform/mfc/CUiDriver.h"

class CCtlTestAccess {
public:
    static tagPaneState& Pane(CCtl& engine, int pane) { return engine.m_panes[pane]; }
    static tagDeviceEntry& Entry(CCtl& engine, int index) { return engine.m_devices[index]; }
    static void SetLanguageNumber(CCtl& engine, int language) { engine.m_language = language; }
};

namespace kq410test {

// The scripted adapter of the control's tests: the operations the rows reach
// succeed; live views get play handles, searches a handle and one file
// before their end.
class CScriptedSdk final : public CFakeSdk {
public:
    CScriptedSdk() {
        for (const char* op :
             {"Login", "StartListen", "RealPlay", "StopRealPlay", "QueryDevAbility",
              "PTZControlAdv", "FindFile", "FindNextFile", "FindClose", "StopUpgrade",
              "SetNotifyCallBack", "Logout", "StopListen"}) {
            SetResult(op, 1);
        }
    }
    int RealPlay(int login, int channel, int streamType, HWND window, int* play, int bufferedFrames,
                 int user) override {
        const int r =
            CFakeSdk::RealPlay(login, channel, streamType, window, play, bufferedFrames, user);
        if (r == 1 && play != nullptr) {
            *play = m_nextPlay++;
        }
        return r;
    }
    int FindFile(int login, int channel, int fileType, const SDK_TIME* from, const SDK_TIME* to,
                 int count, int* find) override {
        const int r = CFakeSdk::FindFile(login, channel, fileType, from, to, count, find);
        if (r == 1 && find != nullptr) {
            *find = 31;
        }
        return r;
    }
    int FindNextFile(int find, SDK_FILEINFO* info, bool* end) override {
        const int r = CFakeSdk::FindNextFile(find, info, end);
        if (m_files-- > 0) {
            *info = SDK_FILEINFO{};
            std::strcpy(info->fileName, "rec1");
            info->startTime = {2024, 1, 2, 10, 0, 0};
            info->endTime = {2024, 1, 2, 10, 30, 5};
            *end = false;
        } else {
            *end = true;
        }
        return r;
    }

private:
    int m_nextPlay = 500;
    int m_files = 1;
};

struct FiredEvent {
    DISPID dispid;
    std::vector<COleVariant> args;
};

// The events of one DISPID, in the order they fired.
inline std::vector<FiredEvent> EventsWithId(const std::vector<FiredEvent>& events, DISPID id) {
    std::vector<FiredEvent> out;
    for (const auto& e : events) {
        if (e.dispid == id) {
            out.push_back(e);
        }
    }
    return out;
}

class ControlTest : public ControlFoldersTest {
protected:
    void SetUp() override {
        ControlFoldersTest::SetUp();
        mfc::CUiDriver::EnsureApplication();
        CoInitialize(nullptr);
        ASSERT_TRUE(
            m_host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0));
        m_fake = std::make_unique<CScriptedSdk>();
        m_fake->SetChannels(16);
        m_dispatch = NewControl(m_fake.get(), &m_control);
        ASSERT_NE(m_control, nullptr);
        m_sink = com::CEventSink::Create([this](DISPID id, const std::vector<COleVariant>& a) {
            m_events.push_back({id, a});
        });
        ASSERT_TRUE(AfxConnectionAdvise(m_dispatch, IID_DKQ410DVREvents, m_sink, TRUE, &m_cookie));
    }
    void TearDown() override {
        AfxConnectionUnadvise(m_dispatch, IID_DKQ410DVREvents, m_sink, TRUE, m_cookie);
        m_sink.Release();
        m_dispatch.Release();
        m_host.DestroyWindow();
        CKQ410Ctrl::SetAdapterFactory({});
        ControlFoldersTest::TearDown();
    }
    // A new control with its window, on fake (which the test owns).
    CComPtr<IDispatch> NewControl(CFakeSdk* fake, CKQ410Ctrl** out) {
        CKQ410Ctrl::SetAdapterFactory([fake] {
            CtlAdapterFactory f;
            f.create = [fake](int) -> CSDKBase* { return fake; };
            f.destroy = [](CSDKBase*) {};
            return f;
        });
        CComPtr<IDispatch> d = com::CreateObject<CKQ410Ctrl>(com::ProcessModule());
        *out = com::ObjectOf<CKQ410Ctrl>(d);
        if (*out != nullptr) {
            EXPECT_TRUE((*out)->CreateControlWindow(m_host, CRect(0, 0, 800, 600)));
        }
        return d;
    }
    // Logs a device in and makes it the control's iID.
    int Login() {
        int login = 0;
        int channels = 0;
        EXPECT_EQ(
            m_control->Engine().Login("cam", "10.1.2.3", 37777, "admin", "pw", &login, &channels),
            1);
        m_control->m_iID = login;
        return login;
    }
    HRESULT Invoke(const char* name, std::vector<COleVariant> args, COleVariant* result,
                   WORD flags = DISPATCH_METHOD) {
        const DISPID id = CKQ410Ctrl::Table().FindName(name);
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        DISPID put = DISPID_PROPERTYPUT;
        if (flags == DISPATCH_PROPERTYPUT) {
            params.rgdispidNamedArgs = &put;
            params.cNamedArgs = 1;
        }
        UINT argErr = 0;
        return m_dispatch->Invoke(id, IID_NULL, 0, flags, &params, result, nullptr, &argErr);
    }
    long Call(const char* name, std::vector<COleVariant> args = {}) {
        COleVariant r;
        EXPECT_EQ(Invoke(name, std::move(args), &r), S_OK) << name;
        return r.vt == VT_I4 ? r.lVal : -9999;
    }
    std::string CallText(const char* name, std::vector<COleVariant> args = {}) {
        COleVariant r;
        EXPECT_EQ(Invoke(name, std::move(args), &r), S_OK) << name;
        return r.vt == VT_BSTR ? std::string(r.bstrVal ? r.bstrVal : "") : "<not a text>";
    }
    std::vector<FiredEvent> EventsOf(DISPID id) const { return EventsWithId(m_events, id); }

    CWnd m_host;
    std::unique_ptr<CScriptedSdk> m_fake;
    CComPtr<IDispatch> m_dispatch;
    CKQ410Ctrl* m_control = nullptr;
    CComPtr<IDispatch> m_sink;
    DWORD m_cookie = 0;
    std::vector<FiredEvent> m_events;
};

}  // namespace kq410test
