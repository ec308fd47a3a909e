#pragma once

// The audio settings dialog (dialog 345): the device's talk source, mute and
// two volumes (command 104, channel -1), shaped by the audio ability (query
// 61) its caller hands. The general configuration page opens it with its
// button 780 through RunForLogin. Save shows "SaveSucess" or "SaveFail"
// and reads again. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include <cstdint>
#include <vector>

#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgAudioCfg : public CDialog {
public:
    static constexpr UINT IDD = 345;
    static constexpr int kSource = 935, kSourceLabel = 934, kMute = 719, kMuteLabel = 936;
    static constexpr int kVolume1 = 938, kVolume1Value = 939, kVolume1Label = 937;
    static constexpr int kVolume2 = 941, kVolume2Value = 942, kVolume2Label = 940;
    static constexpr int kFlag = 1005, kFlagLabel = 1128, kSave = 321, kRefresh = 322;

    explicit CDlgAudioCfg(CWnd* parent = nullptr);

    // Asks ability 61 and, when the query does not fail, runs the dialog
    // modally; the dialog's result, or -1 when the query failed.
    static INT_PTR RunForLogin(CWnd* parent, IPageControl* control, int login);

    // Set by the caller.
    IPageControl* m_control = nullptr;
    int m_login = 0;
    uint8_t m_ability[64] = {};

    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Reads command 104 into the controls; 1 or -1 (Save disabled).
    int Read();
    // Writes the controls; the write's result.
    int Save();

private:
    void ShowValues();
    std::vector<uint8_t> m_record;
};
