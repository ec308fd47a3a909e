#pragma once

// The extended serial port page (page 77, dialog 407): the device's serial
// ports (command 132705, a list of 40-byte entries, at most 32) in combo 980;
// the chosen port's mode, device number, send and receive lengths and line
// settings; save writes that one entry (40 bytes, channel -1) and reports the
// result to the window with code 3. The kept port index survives refreshes
// while the page object lives. Opened by page id only. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include <cstdint>

#include "browserctl/pages/engine/CDlgCfgBase.h"

class KQ410_API CDlgCfgHYExComAttr : public CDlgCfgBase {
public:
    static constexpr UINT IDD = 407;
    static constexpr int kPageId = 77;
    static constexpr uint32_t kCommand = 132705;
    static constexpr int kEntryBytes = 40;
    static constexpr int kMaxPorts = 32;
    static constexpr int kPortCombo = 980;
    static constexpr int kModeCombo = 979;
    static constexpr int kSaveId = 969;
    static constexpr int kRefreshId = 1091;

    CDlgCfgHYExComAttr();
    ~CDlgCfgHYExComAttr() override;

    void InitPage() override;
    // The list is read by Refresh and at start; the base's own read would
    // overwrite the chosen entry with the list's first.
    int LoadConfig() override { return 1; }
    int BindFields() override;
    int Refresh() override;
    int Save() override;

    int PortCount() const { return m_ports; }
    int SelectedPort() const { return m_selected; }

protected:
    void OnPortChange();
    void OnSaveButton();
    void OnRefreshButton();

    DECLARE_MESSAGE_MAP()

private:
    // Reads the list and shows the kept port; 1, or 0 when the read failed.
    int ReadList();
    void SelectPort(int index);

    uint8_t m_list[kMaxPorts * kEntryBytes] = {};
    int m_ports = 0;
    int m_selected = 0;  // kept while the page object lives
};
