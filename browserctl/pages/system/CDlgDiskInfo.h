#pragma once

// The disk-information page (dialog 225, page 3): the device's disks with
// their partitions, state and free and total capacity. Read only. Newer
// devices (ability 53) answer command 80, whose partitions the page also
// writes into the window's shared disk-state record; older ones answer the
// disk state (state type 4) directly into that record.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgDiskInfo : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 225;
    static constexpr int kPageId = 3;

    CDlgDiskInfo();
    static const pages::PageDescription& PageDescription();

    int Refresh() override;

protected:
    void OnOpening() override;
    void AfterShow() override;

private:
    // Device kinds 101 and 104 are storage devices (their own wording).
    bool StorageDevice() const;
    void ShowNewer();
    void ShowOlder();
    void EnableList(bool enabled);
};
