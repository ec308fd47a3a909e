#pragma once

// The main panel in a control window, on a test host: the fixture of the
// panel's tests, with the scripted adapter (PanelTest) or any adapter factory.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PanelTestHost.h"
#include "browserctl/panel/CMainWnd.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CUiDriver.h"

namespace kq410test {

inline constexpr UINT kControlDialog = 9503;

// A window that counts the WM_CLOSE messages it gets (the configuration window).
class CPopupStandIn : public CDialog {
public:
    int closes = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE) {
            ++closes;
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

class PanelFixture {
public:
    void Open(CtlAdapterFactory factory, int width = 880, int height = 660) {
        mfc::CUiDriver::EnsureApplication();
        driver = std::make_unique<mfc::CUiDriver>();
        host = std::make_unique<CPanelTestHost>(std::move(factory));
        ASSERT_TRUE(driver->OpenModeless(control, kControlDialog));
        control.MoveWindow(0, 0, width + 20, height + 40);
        host->controlWindow = control.m_hWnd;
        panel.SetHost(host.get());
        host->panelObject = &panel;
        ASSERT_TRUE(panel.CreatePanel(&control));
        panel.MoveWindow(0, 0, width, height);
        panel.ShowWindow(SW_SHOW);
        // What the control's drawing does on every paint: the pane area and the fluency button.
        CRect client;
        panel.GetClientRect(&client);
        ASSERT_EQ(Engine().SetPaneArea(panel.m_hWnd, client), 1);
        panel.PlaceFluencyButton();
    }
    void Close() {
        if (panel.m_hWnd != nullptr) {
            panel.DestroyWindow();
        }
        host->panelObject = nullptr;
        host->ResetEngine();
        control.DestroyWindow();
        for (const auto& f : driver->Failures()) {
            ADD_FAILURE() << f;
        }
        driver.reset();
    }
    CCtl& Engine() { return host->GetEngine(); }
    CWnd& Item(int id) { return *mfc::CUiDriver::Item(panel, id); }

    std::unique_ptr<mfc::CUiDriver> driver;
    std::unique_ptr<CPanelTestHost> host;
    CDialog control;
    CMainWnd panel;
};

}  // namespace kq410test
