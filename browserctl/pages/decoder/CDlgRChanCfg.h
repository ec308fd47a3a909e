#pragma once

// The remote channel dialog (dialog 346): one remote channel row of the
// newer decoder channel page (name, kind, address, port, channel, stream,
// preset, protocol, credentials). The caller sets the members, runs it
// modally and on OK takes m_row back; Cancel leaves the caller's row alone.
// Never talks to the device. UI thread only.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/decoder/RemoteChannel.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgRChanCfg : public CDialog {
public:
    static constexpr UINT IDD = 346;

    explicit CDlgRChanCfg(CWnd* parent = nullptr);
    ~CDlgRChanCfg() override;

    // Set by the caller.
    IPageControl* m_control = nullptr;
    uint8_t m_ability[24] = {};                          // ability 41 as the page holds it
    uint8_t m_row[pages::decoder::kRemoteRowSize] = {};  // in and, on OK, out

    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

protected:
    void OnOK() override;

private:
    CString Text(int id, const char* key = nullptr) const;
    void OnKindChange();
};
