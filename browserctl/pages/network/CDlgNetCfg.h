#pragma once

// The network page (dialog 245, page 11): the chosen Ethernet card's DHCP
// switch, address, mask and gateway and its MAC address (shown only), the
// device name, the TCP and HTTP ports and the two DNS servers. Older devices
// keep the network record in command 2 with QoS (18) and download mode (19)
// beside it, newer ones (ability 53) in command 81; the controls work on the
// older layout in both forms. A change of address, mask or ports is
// confirmed first; after a good write of it the configuration window closes
// (CloseIE 5), and a newer device whose ports changed is rebooted.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgNetCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 245;
    static constexpr int kPageId = 11;
    // The network record has room for two Ethernet entries before its remote hosts.
    static constexpr int kMaxCards = 2;

    CDlgNetCfg();
    static const pages::PageDescription& PageDescription();

    int Refresh() override;
    int Save() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

protected:
    void OnOpening() override;
    void AfterShow() override;
    void AfterGather() override;

private:
    // The card combo's selection, forced to item 0 when invalid; -1 when the
    // combo is empty or (older form) the selection is not below the card count.
    int SelectedCard();
    size_t EntryAt(int card, size_t offset) const;
    void ShowCard();
    void EnableAddresses();
    void ShowQosMode();
    bool ReadWorkingCopy();
    int WriteRecords(bool portsChanged);

    int m_cards = 0;  // Ethernet cards of the older form (device information byte 188)
};
