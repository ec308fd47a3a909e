#pragma once

// The channel combination dialog (dialog 337): the operator checks the
// channels of a screen division (boxes 719..750) and picks its special
// channel (radios 868..899). The caller sets the members, runs it modally and
// on OK reads m_mask and m_special back; Cancel leaves them. Never talks to
// the device. UI thread only.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/decoder/SplitRecords.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgDecoderSTCComCfg : public CDialog {
public:
    static constexpr UINT IDD = 337;
    static constexpr int kFirstBox = 719;
    static constexpr int kFirstRadio = 868;
    static constexpr int kBoxGroup = 807;
    static constexpr int kRadioGroup = 867;
    enum CallerKind { kTourGroup = 1, kSplitDisplay = 2 };

    explicit CDlgDecoderSTCComCfg(CWnd* parent = nullptr);
    ~CDlgDecoderSTCComCfg() override;

    // Set by the caller.
    int m_callerKind = kTourGroup;
    uint8_t m_ability[pages::decoder::kSplitAbilitySize] = {};  // ability 47 as read
    int m_code = 0;
    int m_panes = 0;
    int m_channels = 0;        // at most 32 shown
    uint32_t m_mask = 0;       // in (caller kind 2) and out
    uint8_t m_special = 0;     // 0-based, in and out
    CString m_boxGroupText;    // text 833
    CString m_radioGroupText;  // text 830
    CString m_okText;          // text 100
    CString m_cancelText;      // text 101

    // The click rule: value k (1..32) for box k, k x 65536 for radio k.
    void ClickRule(int value);
    // Whether the boxes are hidden and only the group's special radio enabled.
    bool AllChannelsMode() const { return m_allChannels; }

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnBox(UINT id);
    void OnRadio(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
    void Show(int id, bool shown);
    void Enable(int id, bool enabled);
    // The checked radio's channel (0-based), -1 when none is.
    int CheckedRadio() const;
    void CheckRadio(int channel);
    // Enables the first (channel count) radios whose box is checked.
    void EnableRadiosOfCheckedBoxes();

    int m_shown = 0;
    bool m_allChannels = false;
    uint32_t m_allMask = 0;
};
