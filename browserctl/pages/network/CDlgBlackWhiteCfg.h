#pragma once

// The IP permission page (dialog 335, page 37): the device's prohibited and
// allowed address lists and the restriction switch (command 37, channel 0).
// One list is shown at a time in the list view; additions and deletions
// change the page's record only until Save. Refresh sends no progress; Save
// only the final (3, result).

#include <cstdint>
#include <string>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgBlackWhiteCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 335;
    static constexpr int kPageId = 37;

    CDlgBlackWhiteCfg();
    static const pages::PageDescription& PageDescription();

    // The list emptied, the record read; 1, or 0 (Save disabled, empty list).
    int Refresh() override;
    // Writes the record with the shown rows and the switch; 1 when written.
    int Save() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

protected:
    void OnOpening() override;

private:
    CListCtrl* List();
    // The record's list of type into the list view, and column 1's title.
    void ShowList(int type);
    // The rows shown into the record's list of the shown type.
    void StoreShownRows();
    std::vector<std::string> ShownRows();
    void AddAddress();
    void DeleteSelected();

    int m_shownType = 0;  // 0 prohibited, 1 allowed
};
