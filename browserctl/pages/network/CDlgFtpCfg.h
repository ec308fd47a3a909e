#pragma once

// The FTP upload page (dialog 3014, page 50): the server settings of the
// upload type chosen in the type list (record files, pictures; as ability 57
// offers them). Edits go into the shown block of the page's record when an
// edit is left or a box clicked; Save reads the record again and writes it
// with the edited fields of both blocks over what the device holds (the
// upload schedule goes back as the device holds it).

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgFtpCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 3014;
    static constexpr int kPageId = 50;

    CDlgFtpCfg();
    static const pages::PageDescription& PageDescription();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

protected:
    void OnOpening() override;
    void AfterShow() override;
    void BeforeGather() override;
    void AfterGather() override;

private:
    // The item data of the selected type, -1 without a selection.
    int SelectedType() const;
    void ShowBlock();
    // Control id's value into the selected block (nothing without one).
    void StoreControl(int id);
};
