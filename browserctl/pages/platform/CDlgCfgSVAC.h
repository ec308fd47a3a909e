#pragma once

// The SVAC coding page (page 74, dialog 400): one video channel's SVAC
// record (command 112) at a time, chosen in list 1014: region-of-interest
// coding with its areas (edited in CDlgSvacAreaSet), scalable coding,
// the extension switches and the stream password. The all-channel encoding
// record and the video standard are read when the page window is made: they
// lock the SVC switch of an H.265 1080P main stream and size the area
// dialog's picture. Saves take the platform pages' path: Save only after a
// good read, the record read again and patched with the page's fields.
// UI thread only.

#include <cstdint>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/platform/CPlatformCfgPage.h"

class KQ410_API CDlgCfgSVAC : public CPlatformCfgPage {
public:
    static constexpr UINT IDD = 400;
    static constexpr int kPageId = 74;
    static constexpr int kChannelList = 1014;
    static constexpr int kAreaButton = 1047;

    CDlgCfgSVAC();
    static const pages::PageDescription& PageDescription();

    void InitPage() override;
    int ShowConfig() override;
    int Save() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    // The record's channel argument (the list's item data).
    int Channel() const { return m_channel; }
    int VideoStandard() const { return m_standard; }

private:
    void OnChannelChange();
    // The area dialog over the edit copy's 80 area bytes; kept on OK.
    void OnAreaSet();

    std::vector<uint8_t> m_encoding;  // command 87, zeros when its read failed
    int m_standard = 0;               // byte 21 of command 49, 0 when its read failed
};
