#pragma once

// The device log page (dialog 226, page 4 "treeLog"; also the control's log
// overlay): a log type and a time range, the device's matching entries as
// numbered rows with their times and texts (templates of the device-log text
// files beside the control), Backup (appended to a ".log" file in the log
// backup folder) and Clear (asked first; the device clears its log).
// UI thread only; the query blocks it up to 3000 ms, the clearing 5000 ms.

#include <cstdint>
#include <string>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/system/COverlayPage.h"

class KQ410_API CDlgLog : public COverlayPage {
public:
    static constexpr UINT IDD = 226;
    static constexpr int kPageId = 4;

    CDlgLog();
    static const pages::PageDescription& PageDescription();

    // ---- Handed in by the overlay launcher (also SetOverlay, SetStyleChanges) ----
    // The rights mask the overlay works with (the window's own inside it).
    void SetRightsMask(uint32_t mask) { m_overlayRights = mask; }
    // The folder of the device-log text files (default: the module folder).
    void SetTextFolder(const std::string& folder) { m_textFolder = folder; }

    // Nothing to refresh: the page queries on Search.
    int Refresh() override { return 1; }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    void OnSearch();
    void OnBackup();
    void OnClear();

protected:
    void OnOpening() override;

private:
    // The key's template from the device-log text file of the engine's language.
    std::string Template(const char* key) const;
    uint32_t RightsMask() const;
    int Box(const CString& text, const CString& caption, UINT style);

    uint32_t m_overlayRights = 0;
    int m_queryMode = 1;
    std::string m_textFolder;
    uint8_t m_range[84] = {};
};
