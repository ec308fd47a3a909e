#pragma once

// The control as the main panel's tests stand it up: an IMainWndHost and the
// engine's owner in one. It owns the engine (on the adapter factory it is
// given), binds it to the panel's windows as the control does, and records
// the calls the panel makes on it.

#include <memory>
#include <string>
#include <vector>

#include "browserctl/core/CCtl.h"
#include "browserctl/core/ICtlOwner.h"
#include "browserctl/core/LocalTime.h"
#include "browserctl/panel/CMainWnd.h"
#include "browserctl/panel/IMainWndHost.h"
#include "platform/mfc/CWnd.h"

namespace kq410test {

// An adapter the test owns, lent to the engine (never deleted by it).
inline CtlAdapterFactory BorrowedAdapter(CSDKBase* sdk) {
    return CtlAdapterFactory{[sdk](int) -> CSDKBase* { return sdk; }, [](CSDKBase*) {}};
}

class CPanelTestHost : public IMainWndHost, public ICtlOwner {
public:
    explicit CPanelTestHost(CtlAdapterFactory factory) {
        m_engine = std::make_unique<CCtl>(this, std::move(factory));
    }

    // What the panel asked of the control, in order ("FullScreen",
    // "LogoutDevice 1001", "DrainLoginQueue", "DrainNotices",
    // "OnPBLEnd 1", "OnDisconnect 1001", "ForgetPopup", "Bind").
    std::vector<std::string> journal;
    long iID = 0;
    HWND popup = nullptr;
    HWND controlWindow = nullptr;  // the panel's parent (null: the panel itself)
    HWND panelWindow = nullptr;
    bool recordDrains = false;
    CMainWnd* panelObject = nullptr;  // gets the engine's play-button states  // the 10 ms and 1000
                                      // ms drains are journalled only when set

    size_t Count(const std::string& entry) const {
        size_t n = 0;
        for (const auto& e : journal) {
            n += e == entry ? 1 : 0;
        }
        return n;
    }

    // ---- IMainWndHost ----
    CCtl& GetEngine() override { return *m_engine; }
    long FullScreen() override {
        journal.emplace_back("FullScreen");
        return 1;
    }
    long LogoutDevice(long login) override {
        journal.push_back("LogoutDevice " + std::to_string(login));
        return m_engine->Logout(static_cast<int>(login)) == 1 ? 1 : 0;
    }
    void DrainLoginQueue() override {
        if (recordDrains) {
            journal.emplace_back("DrainLoginQueue");
        }
    }
    void DrainNotices() override {
        if (recordDrains) {
            journal.emplace_back("DrainNotices");
        }
        m_engine->DealAlarmData(GetLocalSystemTime());
    }
    void FireOnPBLEnd(long par) override { journal.push_back("OnPBLEnd " + std::to_string(par)); }
    void FireOnDisconnect(long login) override {
        journal.push_back("OnDisconnect " + std::to_string(login));
    }
    HWND GetPopupWindow() const override { return popup; }
    void ForgetPopupWindow() override {
        journal.emplace_back("ForgetPopup");
        popup = nullptr;
    }
    long GetiID() const override { return iID; }
    void BindEngine(HWND panel) override {
        journal.emplace_back("Bind");
        panelWindow = panel;
        static constexpr int kPaneControls[kPaneWindows] = {601,  801, 401, 501,
                                                            1001, 701, 661, 837};
        static constexpr int kButtons[kLayoutButtons] = {312, 311, 300, 301, 319, 302, 303, 304,
                                                         305, 307, 308, 309, 310, 781, 314};
        std::vector<HWND> table;
        for (int pane = 0; pane < kPaneCount; ++pane) {
            for (int id : kPaneControls) {
                table.push_back(::GetDlgItem(panel, id + pane));
            }
        }
        for (int id : kButtons) {
            table.push_back(::GetDlgItem(panel, id));
        }
        HWND control = controlWindow != nullptr ? controlWindow : panel;
        m_engine->Init(control, panel, ::GetDlgItem(panel, 306), table.data(), 0,
                       RECT{0, 0, 10, 10});
    }

    // ---- ICtlOwner ----
    HWND GetControlWindow() const override {
        return controlWindow != nullptr ? controlWindow : panelWindow;
    }
    HWND GetPanelWindow() const override { return panelWindow; }
    void FireOnWndPlay(int, int, int, int, int, int, const CString&, const CString&) override {}
    void FireOnWndSelect(int, int, int, int, int, int, const CString&, const CString&) override {}
    void OnAlarm(const tagAlarmEventForDVR*) override {}
    void FireOnDisConn(int login) override {
        journal.push_back("OnDisConn " + std::to_string(login));
    }
    void FireOnReConn(int login) override {
        journal.push_back("OnReConn " + std::to_string(login));
    }
    int FindVideoPassword(int, int, tagVideoPassword*) override { return 0; }
    void SetPlayButtonState(int pane, bool playing) override {
        if (panelObject != nullptr) {
            panelObject->SetPlayButtonState(pane, playing ? 1 : 0);
        }
    }

    void ResetEngine() { m_engine.reset(); }

private:
    std::unique_ptr<CCtl> m_engine;
};

}  // namespace kq410test
