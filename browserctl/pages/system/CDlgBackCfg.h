#pragma once

// The restore-defaults and configuration-file page (dialog 250, page 24): area
// boxes whose checked areas the default button restores one call each (or
// everything at once), and the export and import of the device's
// configuration as a ".coi" file. Restoring the network or everything, and a
// good import, close the configuration window (CloseIE 7 and 8).
//
// Configuration files go only into the configured folder (ConfigFileFolder.h);
// an import offers the device only a file with its header, within the bound.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgBackCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 250;
    static constexpr int kPageId = 24;

    CDlgBackCfg();
    static const pages::PageDescription& PageDescription();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

protected:
    void OnOpening() override;

private:
    bool Decoder() const;
    // Hides and clears a box.
    void HideBox(int box);
    void OnAllToggled();
    void OnRestore();
    void OnExport();
    void OnImport();
    // A box over the window (empty caption); the prompter's answer.
    int Ask(const CString& text, UINT style);
};
