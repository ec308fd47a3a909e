#pragma once

// The record control page (dialog 254, page 30): per channel the record mode,
// auto (by schedule), manual or stop, with an all-channels row. The modes are
// command 101's when ability 62 says so, else the adapter's record state.
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include <cstdint>

#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgRecCtl : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 254;
    static constexpr int kPageId = 30;
    static constexpr int kMaxChannels = 32;
    static constexpr int kModeBytes = 136;
    static constexpr int kAllAuto = 626;
    static constexpr int kAllManual = 627;
    static constexpr int kAllStop = 628;
    static constexpr int kSave = 321;
    static constexpr int kRefresh = 322;
    // Channel k: number label, auto, manual, stop.
    static constexpr int LabelId(int k) { return 633 + 4 * k; }
    static constexpr int AutoId(int k) { return 634 + 4 * k; }
    static constexpr int ManualId(int k) { return 635 + 4 * k; }
    static constexpr int StopId(int k) { return 636 + 4 * k; }

    CDlgRecCtl();
    ~CDlgRecCtl() override;

    BOOL OnInitDialog() override;
    int Refresh() override;
    int Save() override;
    int ShownChannels() const { return m_shown; }

protected:
    void OnChannelRadio(UINT id);
    void OnAllRadio(UINT id);
    void OnSaveButton();
    void OnRefreshButton();
    LRESULT OnStartFocus(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    void Show();
    void ReadRadios();

    int m_remote = 0;
    bool m_remoteFlag = false;
    bool m_use101 = false;
    int m_shown = 0;  // channels shown, at most 32
    uint8_t m_modes[kMaxChannels] = {};
    uint8_t m_rec101[kModeBytes] = {};
    CFont m_numberFont;
};
