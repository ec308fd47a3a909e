#pragma once

// The DDNS page (dialog 327, page 14): for the DDNS type chosen in the type
// list, the device's entry of that type (enable, domain, user, password).
// Entries are found by type among the record's first count entries; a type
// the device does not list locks the fields and cannot be saved. Older
// devices keep the entries in command 38, newer ones (ability 53) in 86.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgDDNSCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 327;
    static constexpr int kPageId = 14;

    CDlgDDNSCfg();
    static const pages::PageDescription& PageDescription();

    int Refresh() override;
    // Nothing happens (0) without a valid type selection served by an entry.
    int Save() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

protected:
    void AfterShow() override;

private:
    // The entry of the selected type among the older layout's entries, -1 when none.
    int SelectedEntry() const;
    void ShowSelection();
};
