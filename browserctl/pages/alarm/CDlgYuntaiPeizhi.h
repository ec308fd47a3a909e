#pragma once

// The PTZ linkage dialog (dialog 242): what the PTZ camera of each of the
// first 16 channels does when an alarm fires (preset, tour, pattern or
// nothing, with its number). It never talks to the device. The caller sets
// the members, runs it modally and, on OK, copies m_ptz back into the entry it
// edits; Cancel leaves the caller's block alone. UI thread only.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/alarm/AlarmRecords.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgYuntaiPeizhi : public CDialog {
public:
    static constexpr UINT IDD = 242;
    static constexpr int kRows = 32;
    static constexpr int kShownRows = pages::alarm::kFullChannels;  // the block's entries

    explicit CDlgYuntaiPeizhi(CWnd* parent = nullptr);
    ~CDlgYuntaiPeizhi() override;

    // Set by the caller (all zero after construction).
    IPageControl* m_control = nullptr;
    uint8_t m_deviceInfo[53] =
        {};                   // SDK_DEVICEINFO; only the last byte, the channel count, is read
    CWnd* m_owner = nullptr;  // the configuration window (kept, not used)
    pages::alarm::SDK_PTZ_BLOCK m_ptz = {};  // in and out
    int m_digitalChannels = 0;               // u16 at offset 0 of ability 41, 0 when unknown

    // The controls of row c (0-based): label, combo, edit.
    static int LabelId(int row);
    static int ComboId(int row);
    static int EditId(int row);

    // What every caller does: runs the dialog over block (the 52 leading bytes of
    // the device information, the channel count, the digital channel count) and
    // copies the result back on OK. True on OK.
    static bool Edit(CWnd* parent, IPageControl* control, const uint8_t* info52, uint8_t channels,
                     CWnd* owner, int digitalChannels, pages::alarm::SDK_PTZ_BLOCK& block);

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnComboChange(UINT id);
    void OnEditChange(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    int RowOfCombo(int id) const;
    int RowOfEdit(int id) const;
    void PlaceButtons(int channels);

    int m_rows = 0;  // rows shown: min(channels, 16)
};
