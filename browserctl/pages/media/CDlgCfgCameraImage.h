#pragma once

// The camera image page (page 70, a page-base page on dialog 393): mirror and
// flip, exposure and shutter, sensitivities, corrections, the picture lists,
// wide dynamic range and the white balance with its manual gains. Which rows
// exist comes from ability 129, asked once at start; the page lays them out
// top-down from that answer. Command 231 is the page's record; command 232
// (the manual gains) and 0x80000260 (wide dynamic range) take part only when
// the ability offers them. A change of the wide-dynamic level switch needs a
// restart: after a good save the configuration window closes with code 3.
//
// UI thread only.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CDescribedCfgPage.h"

class KQ410_API CDlgCfgCameraImage : public CDescribedCfgPage {
public:
    static constexpr UINT IDD = 393;
    static constexpr int kPageId = 70;
    static constexpr int kSaveButton = 969;

    CDlgCfgCameraImage();
    static const pages::PageDescription& PageDescription();

    void InitPage() override;
    int LoadConfig() override;
    int BindFields() override;
    int ShowConfig() override;
    // Every write of the save; 1 only when all of them succeeded.
    int SaveConfig() override;
    void OnHScroll(UINT code, UINT position, CScrollBar* scroll) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    bool RebootPending() const { return m_rebootPending; }

private:
    bool Offers(uint32_t bit) const;
    bool OffersGains() const;
    bool OffersWdr() const;
    void LayOut();
    void FillLists();
    void ShowWhiteBalanceRule();
    void ShowShutterText(int value);
    void OnSaveButton();
    void OnWdrLevelSwitch();
    void EnableShutter(int exposure);

    uint8_t m_gainDevice[8] = {};
    uint8_t m_gainEdit[8] = {};
    uint8_t m_wdr[24] = {};
    int m_loadedLevelSwitch = 0;
    bool m_rebootPending = false;
};
