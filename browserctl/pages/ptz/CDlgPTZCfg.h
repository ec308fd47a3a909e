#pragma once

// The PTZ protocol page (page 23, dialog 249): per video channel (analog
// channels, then the decode channels ability 41 counts) the PTZ protocol,
// address and serial line, in the 32 channel entries of command 102; Copy
// puts the shown channel's stored entry on checked channels. A save re-reads
// the record into a fresh buffer first, so a failed re-read leaves the kept
// record as it was. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgPTZCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 249;
    static constexpr int kPageId = 23;
    static constexpr uint32_t kCommand = 102;
    static constexpr int kChannelList = 411;
    static constexpr int kProtocolList = 412;
    static constexpr int kAddress = 595;
    static constexpr int kCopy = 360;
    static constexpr int kSave = 321;
    static constexpr int kRefresh = 322;
    // SDK_PTZ_SERIAL_CFG
    static constexpr int kRecordSize = 2044;
    static constexpr int kNameCountAt = 4;
    static constexpr int kNamesAt = 8;
    static constexpr int kNameBytes = 16;
    static constexpr int kMaxNames = 100;
    static constexpr int kEntriesAt = 1608;
    static constexpr int kEntries = 32;

    CDlgPTZCfg();

    int Refresh() override;
    int Save() override;
    // Copy (button 360): 1 when the copied record was written.
    int Copy();
    // Channels listed: analog plus counted decode channels.
    int ListedChannels() const { return m_channels + m_decodeChannels; }

protected:
    void OnOpening() override;
    void AfterShow() override;
    void BeforeGather() override;
    void AfterGather() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

private:
    void ShowChannel();
    void FillProtocols();
    uint8_t* Entry(int channel);
    // The address edit kept a decimal number of 0..255.
    void NormaliseAddress();

    int m_decodeChannels = 0;
};
