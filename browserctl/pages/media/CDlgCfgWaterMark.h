#pragma once

// The watermark region page (page 73, dialog 394): per video channel up to
// eight rectangles (the device's maximum for the channel, at most 8) drawn
// over a snapshot of the channel in the rectangle editor. Command 421 holds
// one 260-byte entry per channel (device information byte 52 channels, at
// most 32); the edit copy holds editor pixels between a read and a save,
// with one scale factor (editor width / 8175) for both axes; ability 125
// says which channels support it and their maxima. UI thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/panel/CRectSetCtrl.h"
#include "browserctl/pages/engine/CDlgCfgBase.h"

class KQ410_API CDlgCfgWaterMark : public CDlgCfgBase {
public:
    static constexpr UINT IDD = 394;
    static constexpr int kPageId = 73;
    static constexpr uint32_t kCommand = 421;
    static constexpr int kAbility = 125;
    static constexpr int kAbilityBytes = 48;
    static constexpr int kEntryBytes = 260;
    static constexpr int kMaxRects = 8;
    static constexpr int kMaxChannels = 32;
    enum Control {
        kPreview = 392,
        kClear = 712,
        kDelete = 713,
        kEditorId = 1000,
        kChannelList = 1014,
        kCapture = 1015,
        kSave = 321,
        kCancel = 322,
    };
    static constexpr RECT kEditorRect = {30, 60, 382, 409};

    CDlgCfgWaterMark();
    ~CDlgCfgWaterMark() override;

    void InitPage() override;
    // The base's read; Save stays disabled until a reading succeeded (a save
    // of the cleared copy would wipe every channel's regions), and a failed
    // re-read leaves the device copy as it was.
    int LoadConfig() override;
    int BindFields() override;

    // The editor and the channel in it (tests).
    CRectSetCtrl& Editor() { return m_editor; }
    int ChannelInEditor() const { return m_channelInEditor; }
    const std::vector<uint8_t>& EditCopy() const { return m_edit; }

protected:
    void OnCapturePicture();
    void OnDeleteRect();
    void OnClearRects();
    void OnChannelChange();
    void OnSave();
    void OnCancelButton();
    DECLARE_MESSAGE_MAP()

private:
    CSize EditorSize() const;

    std::vector<uint8_t> m_device;
    std::vector<uint8_t> m_edit;
    std::array<uint8_t, kAbilityBytes> m_ability{};
    int m_channels = 0;
    CRectSetCtrl m_editor;
    int m_channelInEditor = -1;
    bool m_read = false;  // a reading succeeded since the page opened
};
