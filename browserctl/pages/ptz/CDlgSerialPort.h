#pragma once

// The serial-port page (page 10, dialog 244): per serial port of the device
// (byte 191 of the system information, at most the 2 the record holds) its
// function and serial line, in the port entries of command 102. Without the
// system information the page cannot be used. A save re-reads the record and
// changes only the shown port's entry. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgSerialPort : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 244;
    static constexpr int kPageId = 10;
    static constexpr int kPortList = 549;
    static constexpr int kFunctionList = 555;
    static constexpr int kSave = 321;
    static constexpr int kRefresh = 322;
    static constexpr int kFunctionCountAt = 1864;
    static constexpr int kPortsAt = 2028;
    static constexpr int kPorts = 2;

    CDlgSerialPort();

    int Refresh() override;
    int Save() override;

protected:
    void OnOpening() override;
    void AfterShow() override;
    void AfterGather() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

private:
    // The selected port, -1 when none is valid.
    int SelectedPort();
    void ShowPort();
};
