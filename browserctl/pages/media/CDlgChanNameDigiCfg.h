#pragma once

// The digital channel name dialog (dialog 347): the names of up to 24 of a
// recorder's digital channels or of a decoder's channels, in the channel name
// record (command 103, channel -1). The newer decoder page opens it modally
// with the login, the control, the device information and the decoder
// ability; it reads and writes the record itself. A failed write or re-read
// shows "SaveFail". UI thread only.

#include "browserctl/core/Kq410Export.h"
#include <cstdint>
#include <vector>

#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgChanNameDigiCfg : public CDialog {
public:
    static constexpr UINT IDD = 347;
    static constexpr int kRows = 24;
    static constexpr int kEdits[kRows] = {944, 978,  980,  982,  984,  986,  988,  990,
                                          994, 996,  998,  1000, 1002, 1004, 1006, 1008,
                                          992, 1010, 1012, 1014, 1016, 1018, 1020, 1022};
    static constexpr int kLabels[kRows] = {943, 977, 979,  981,  983,  985,  987,  989,
                                           993, 995, 997,  999,  1001, 1003, 1005, 1007,
                                           945, 991, 1009, 1011, 1013, 1015, 1017, 1019};
    // The first 16 rows keep at most this many UTF-8 bytes while typing.
    static constexpr int kTypedBytes = 32;
    static constexpr int kSave = 321, kRefresh = 322;

    explicit CDlgChanNameDigiCfg(CWnd* parent = nullptr);

    // Set by the caller.
    IPageControl* m_control = nullptr;
    int m_login = 0;
    uint8_t m_deviceInfo[53] = {};
    uint8_t m_decoderAbility[24] = {};

    // The rows shown: their count and the record entry of the first.
    int RowCount() const;
    int FirstEntry() const;

    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    int Read();
    int Save();

private:
    std::vector<uint8_t> m_record;
};
