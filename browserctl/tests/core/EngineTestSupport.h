#pragma once

// What the engine's tests share: a window standing for the control and its
// main panel (it records the messages it gets), a recording owner, an
// engine on the scripted adapter, and the friend that reads the engine's
// private state.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ControlTestSupport.h"
#include "FakeSdk.h"
#include "browserctl/core/CCtl.h"
#include "browserctl/core/ICtlOwner.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CUiDriver.h"

// Reads and sets the engine's private state for the tests.
class CCtlTestAccess {
public:
    static tagPaneState& Pane(CCtl& engine, int pane) { return engine.m_panes[pane]; }
    static const tagDeviceEntry& RawEntry(const CCtl& engine, int index) {
        return engine.m_devices[index];
    }
    static tagDeviceEntry& Entry(CCtl& engine, int index) { return engine.m_devices[index]; }
    static void SetLastError(CCtl& engine, int code) { engine.m_lastError = code; }
    static size_t PaneUsageCount(const CCtl& engine) { return engine.m_paneUsage.size(); }
    static bool Ability130(const CCtl& engine) { return engine.m_ability130; }
    static bool SingleChannelDevice(const CCtl& engine) { return engine.m_singleChannelDevice; }
    static int SplitCount(const CCtl& engine) { return engine.m_splitCount; }
    static const std::string& SnapshotFolder(const CCtl& engine) { return engine.m_snapshotFolder; }
    static const std::string& RecordFolder(const CCtl& engine) { return engine.m_recordFolder; }
};

namespace kq410test {

// The control's window and its main panel in one: a modeless dialog that
// records the messages it receives.
class CTestPanel : public CDialog {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    size_t Count(UINT message) const;

private:
    std::vector<UINT> m_messages;
};

// The control as the engine sees it, recording the events it gets.
class CRecordingOwner : public ICtlOwner {
public:
    HWND control = nullptr;
    HWND panel = nullptr;
    HWND GetControlWindow() const override { return control; }
    HWND GetPanelWindow() const override { return panel; }
    void FireOnWndPlay(int, int, int, int, int, int, const CString&, const CString&) override {}
    void FireOnWndSelect(int, int, int, int, int, int, const CString&, const CString&) override {}
    void OnAlarm(const tagAlarmEventForDVR*) override {}
    void FireOnDisConn(int) override {}
    void FireOnReConn(int) override {}
    int FindVideoPassword(int, int, tagVideoPassword*) override { return 0; }
};

// A factory that hands out fake, records the kinds asked for and never
// deletes it (the test owns the fake).
CtlAdapterFactory FakeFactory(CFakeSdk* fake, std::vector<int>* kinds = nullptr,
                              int* destroyed = nullptr);

// Logs a device in at address (port 37777, admin / pw): its login handle.
int LoginDevice(CCtl& engine, const char* address);

// A fixture with the UI layer, a panel window and data and media folders of
// the test's own.
class EngineTest : public ControlFoldersTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Init with the panel window in every place of the window table.
    int InitEngine(CCtl& engine);
    mfc::CScriptedPrompter& Prompter() { return m_driver->Prompter(); }

    std::unique_ptr<mfc::CUiDriver> m_driver;
    CTestPanel m_panel;
    CRecordingOwner m_owner;
};

}  // namespace kq410test
