#pragma once

// The card overlay page (page 75, dialog 404): where the device receives card
// data (source and destination address and port), the channels that overlay
// it (one box per channel, at most 32, in rows of 16), six overlay fields and
// six field groups edited in the popup CDlgATM. One record, command 660 (1468
// bytes, channel -1), with a device and an edit copy; save through the page
// base. Until a read succeeds the page shows the zeroed record and Save stays
// disabled. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include <memory>
#include <vector>

#include "browserctl/pages/engine/CDescribedCfgPage.h"

class KQ410_API CDlgCfgCard : public CDescribedCfgPage {
public:
    static constexpr UINT IDD = 404;
    static constexpr int kPageId = 75;
    static constexpr int kRecordBytes = 1468;
    static constexpr int kMaxBoxes = 32;
    static constexpr int kFirstBoxId = 1124;
    static constexpr int kGroupBytes = 196;
    static constexpr int kSaveId = IDOK;
    static constexpr int kRefreshId = 309;
    // The "Set" buttons of field groups 0..5.
    static constexpr int kGroupButtons[6] = {308, 310, 311, 312, 313, 314};

    explicit CDlgCfgCard(bool withTemplate = false);
    ~CDlgCfgCard() override;
    static const pages::PageDescription& PageDescription();

    void InitPage() override;
    int LoadConfig() override;
    int ShowConfig() override;
    int ReadControls() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    int BoxCount() const { return static_cast<int>(m_boxes.size()); }
    // The field group popup of group g (0..5).
    void EditGroup(int group);

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::unique_ptr<CButton>> m_boxes;
    bool m_everRead = false;
};
