#pragma once

// The alarm output page (page 29, dialog 253): the present state of each
// alarm output (a red lamp while it is active) and each output's mode, off,
// always on or driven by the alarm configuration, read and written through
// the device's alarm-output state calls (types 2 and 7). At most 16 outputs.
// UI thread only.

#include <cstdint>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"
#include "platform/mfc/CGdiObject.h"

class KQ410_API CDlgAlarmIO : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 253;
    static constexpr int kPageId = 29;
    static constexpr int kMaxOutputs = 16;
    static constexpr int kStateBytes = 4;
    static constexpr int kModeBytes = 32;
    enum Mode : uint16_t { kOff = 0, kAlwaysOn = 1, kByConfig = 2 };
    enum ControlId {
        kAllByConfig = 626,
        kAllAlwaysOn = 627,
        kAllOff = 628,
        kSave = 321,
        kRefresh = 324,
        kSecondRefresh = 322,
        kTrigger = 619,
    };
    // Output k (0..15): number, the radios of modes 2, 1 and 0, the lamp.
    static constexpr int NumberId(int k) { return 633 + 4 * k; }
    static constexpr int ByConfigId(int k) { return 634 + 4 * k; }
    static constexpr int AlwaysOnId(int k) { return 635 + 4 * k; }
    static constexpr int OffId(int k) { return 636 + 4 * k; }
    static constexpr int LampId(int k) { return 718 + k; }
    static constexpr COLORREF kActiveColour = 0x0000FF;  // red

    CDlgAlarmIO();
    ~CDlgAlarmIO() override;

    BOOL OnInitDialog() override;
    int Refresh() override;
    int Save() override;

    int Outputs() const { return m_outputs; }
    bool Active(int k) const { return k >= 0 && k < m_outputs && m_active[static_cast<size_t>(k)]; }
    const std::vector<uint8_t>& Modes() const { return m_modes; }

protected:
    void OnOutputRadio(UINT id);
    void OnAllRadio(UINT id);
    void OnSaveButton();
    void OnTriggerButton();
    void OnRefreshButton();
    LRESULT OnStartFocus(WPARAM, LPARAM);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

    DECLARE_MESSAGE_MAP()

private:
    uint16_t ModeOf(int k) const;
    void SetModeOf(int k, uint16_t mode);
    // The mode record into the radios, and the radios into the mode record.
    void ShowModes();
    void ReadRadios();

    int m_outputs = 0;  // byte 49 of the device information, at most 16
    bool m_active[kMaxOutputs] = {};
    std::vector<uint8_t> m_modes;  // outputs x 32 bytes, as last read
    CBrush m_red;
};
