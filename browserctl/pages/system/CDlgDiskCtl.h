#pragma once

// The disk management page (dialog 251, page 26): the device's disks and
// partitions as a tree and one operation on the selected disk (newer form:
// set read-write, read-only or redundant, clear, recover, repartition; written
// as the 52-byte disk control record, command 80 on channel 0). In the older
// form the tree comes from the shared disk state and the work-mode record.
// A repartition closes the configuration window (CloseIE 6).
//
// Execute acts only while one operation's radio is checked; a refresh clears
// the choice.

#include "browserctl/core/Kq410Export.h"
#include <cstdint>
#include <vector>

#include "browserctl/pages/engine/CFixedCfgPage.h"
#include "browserctl/pages/system/DiskRecords.h"

class KQ410_API CDlgDiskCtl : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 251;
    static constexpr int kPageId = 26;
    static constexpr int kControlRecordSize = 52;

    CDlgDiskCtl();
    static const pages::PageDescription& PageDescription();

    int Refresh() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The disk control record of the newer form for the checked operation; false
    // (nothing to send) without a checked radio or a needed selection.
    bool BuildControlRecord(uint8_t* record52) const;

private:
    bool StorageDevice() const;
    CTreeCtrl* Tree() const;
    const syspages::DiskInfo* SelectedDisk() const;
    // The checked operation (0..4, 6 repartition), -1 for none.
    int CheckedOperation() const;
    void ShowRepartition(bool shown);
    void RefreshOlder();
    void RefreshNewer();
    void OnSelection();
    void FillRepartitionLists(const syspages::DiskInfo& disk);
    void OnRepartitionChosen();
    void ApplyCountRule();
    void ApplySizeRule(int k);
    void Execute();
    void ExecuteOlder();
    void ExecuteNewer();
    void EnableOperations(bool enabled, bool redundant);

    std::vector<syspages::DiskInfo> m_disks;  // of the last newer-form read
    int m_selectedDisk = -1;
    HTREEITEM m_root = nullptr;  // older form
};
