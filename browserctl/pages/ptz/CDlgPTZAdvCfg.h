#pragma once

// The PTZ presets window (dialog 262, modeless): the presets of one camera
// channel with their names, up to 8 tours of presets with speed and dwell,
// patterns and the line scan. The tables are read from the device (commands
// 90 and 91, four tries each) and kept between openings; every change is a
// small record of its own command (92..96), after which the window keeps the
// change and refreshes. Line scan and patterns are PTZ commands of the live
// pane. Device errors show the engine's last-error text. UI thread only.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "browserctl/pages/ptz/PtzTables.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgPTZAdvCfg : public CDialog {
public:
    static constexpr UINT IDD = 262;
    // Controls.
    static constexpr int kLineScanNumber = 1123;
    static constexpr int kLeftLimit = 649;
    static constexpr int kRightLimit = 650;
    static constexpr int kPatternNumber = 663;
    static constexpr int kPatternStart = 661;
    static constexpr int kPatternStop = 662;
    static constexpr int kPatternDelete = 664;
    static constexpr int kPresetNumber = 1063;
    static constexpr int kPresetName = 654;
    static constexpr int kPresetAdd = 652;
    static constexpr int kPresetDelete = 653;
    static constexpr int kPresetList = 866;
    static constexpr int kTourList = 843;
    static constexpr int kTourPreset = 844;
    static constexpr int kDwellList = 846;
    static constexpr int kSpeedList = 845;
    static constexpr int kPointAdd = 656;
    static constexpr int kPointDelete = 657;
    static constexpr int kTourDelete = 659;
    static constexpr int kPointList = 547;
    static constexpr int kRefresh = 322;
    // The presets-only layout.
    static constexpr int kPresetsOnlyShift = 120;
    static constexpr int kPresetsOnlyShrink = 350;
    static constexpr int kRefreshAboveBottom = 35;

    explicit CDlgPTZAdvCfg(CWnd* parent = nullptr);

    // Set by the opener before Create.
    int m_login = 0;
    int m_channel = 0;  // 0-based
    IPageControl* m_control = nullptr;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    void Refresh();
    const pages::ptz::PresetTable& Presets() const { return m_presets; }
    const pages::ptz::TourTable& Tours() const { return m_tours; }
    bool PresetsOnly() const { return m_presetsOnly; }
    // The most presets listed: min(ability 45 or 64, 256).
    int MaxPresets() const { return m_maxPresets; }

private:
    void ApplyTexts();
    void ApplyPresetsOnlyLayout();
    bool ReadTable(uint32_t command, int size, std::vector<uint8_t>& out);
    void ShowTour();
    void PickPreset(int row);
    void AddPreset();
    void DeletePreset();
    void AddPoint();
    void DeletePoint();
    void DeleteTour();
    void LineScan(bool left);
    void Pattern(int command);
    void LimitName();
    // The tour of list 843 (its first item when none is selected); 0 when empty.
    int SelectedTour();
    bool Confirm(const char* key);
    void ShowError();
    int Write(uint32_t command, const std::vector<uint8_t>& record);
    int EditNumber(int id);

    pages::ptz::PresetTable m_presets;
    pages::ptz::TourTable m_tours;
    int m_tourPosition = 0;
    int m_presetNumber = 1;
    // The preset picked in list 866 (0: none since the last refresh): what Delete deletes.
    int m_pickedPreset = 0;
    int m_maxPresets = 64;
    bool m_presetsOnly = false;
};
