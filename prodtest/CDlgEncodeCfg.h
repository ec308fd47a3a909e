#pragma once

// The encoding page (dialog 228): reads and changes the video encoding of
// the device the configuration page is logged in to — codec, resolution,
// frame rate, bitrate control, quality, bitrate and key-frame interval of
// the main stream and of one second stream, and the title switches. It reads
// the device record (command 3) once, the ability (4) and encoding (264)
// records at every refresh, shows a bitrate range for the chosen resolution
// and frame rate, and writes the encoding record when Save changed a byte.
// Save is enabled only after both records were read; a read camclient does
// not support says so in a box.
//
// The configuration page constructs it, sets the login handle and runs it
// modally; it ends with the standard close. UI thread only.

#include <functional>
#include <string>

#include "platform/mfc/Mfc.h"
#include "prodtest/EncodeRecord.h"

// The two configuration calls of the page (camclient's by default; the
// tests put a device of their own behind them).
struct EncodeConfigCalls {
    std::function<int(int loginId, int cmd, int channel, void* buf, int len, int* retLen)> get;
    std::function<int(int loginId, int cmd, int channel, const void* buf, int len)> set;
};
// QELSDK_GetDeviceConfig and QELSDK_SetDeviceConfig.
EncodeConfigCalls CamclientConfigCalls();

class CDlgEncodeCfg : public CDialog {
public:
    explicit CDlgEncodeCfg(CWnd* parent = nullptr);

    // Before DoModal: the login the page reads and writes with.
    void SetLoginHandle(int handle) { m_loginHandle = handle; }
    void SetConfigCalls(EncodeConfigCalls calls) { m_calls = std::move(calls); }

    BOOL OnInitDialog() override;

    // The bitrates of lists 348 / 349, in kbps.
    static const int kBitrates[21];

protected:
    // One stream's controls (main: 340, 342, ...; second: 341, 343, ...).
    struct StreamControls;
    static const StreamControls& MainControls();
    static const StreamControls& SecondControls();

    void LoadCaptions();
    void FillLists();
    // Reads the ability and encoding records and shows the channel's
    // blocks; Save stays disabled when a read failed.
    void Refresh();
    void Save();
    // 336 changed: the shown second stream's controls go to its block, the
    // selected one's block is shown.
    void OnSecondStreamChanged();
    void OnMainRangeChanged();
    void OnSecondRangeChanged();
    void OnMainBitrateControlChanged();
    void OnSecondBitrateControlChanged();
    void OnMainBitrateChanged();
    void OnSecondBitrateChanged();
    void OnCoverChanged();
    // Selects 1080p, variable bitrate and 2048 kbps and posts their
    // selection changes and a click on Save, in this order.
    void OnOptimise();

    // The selected channel when it is below the channel count, else -1.
    int SelectedChannel() const;
    // The range of one stream from its resolution and frame-rate lists.
    void ShowRange(const StreamControls& controls, bool svacCaps);
    // Rebuilds a resolution list from a mask (bit n = index n), selecting
    // the previous text again when present, else the first item.
    void RebuildResolutions(int listId, uint32_t mask);
    void RebuildFrameRates();
    void ShowBlock(const StreamControls& controls, const QCHELPER::StreamBlock& block);
    // The block as the controls say (a typed bitrate below 10 becomes 10,
    // also in its box).
    void StoreBlock(const StreamControls& controls, QCHELPER::StreamBlock& block);
    void ShowQualityRow(const StreamControls& controls, bool show);
    void ShowSecondStreamControls(bool show);
    // A read of command cmd into buf; with reportUnsupported a command
    // camclient does not support shows the unsupported box. True when done.
    bool ReadRecord(int cmd, void* buf, int len, bool reportUnsupported);
    int ComboValue(int id) const;  // the selected item's data, -1 when none

    int m_loginHandle = 0;
    uint8_t m_channelCount = 1;  // nothing in the system sets another
    QCHELPER::EncodeRecord m_record{};
    QCHELPER::AbilityRecord m_ability{};
    uint8_t m_videoStandard = 0;
    uint16_t m_secondMask = 3;
    int m_shownSecond = -1;
    EncodeConfigCalls m_calls;

    DECLARE_MESSAGE_MAP()
};
