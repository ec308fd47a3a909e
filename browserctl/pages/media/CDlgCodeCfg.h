#pragma once

// The encoding page (dialog 228, page 7, tree item treeCodeCfg): one channel
// at a time, the main stream and one extended stream (enables, resolution,
// frame rate, bit-rate control, quality, bit rate, I-frame interval, codec),
// the channel name, the titles, the mask switch, the capture volumes and the
// OSD font size; Save writes them in the device's record generation (commands
// 3, 17 and the colour call on older devices, command 87 and the
// extended-stream records on newer ones), Copy applies them to other channels.
//
// The channel record is the window's (444 bytes, shared with the colour and
// title dialogs); the mask record, SDK_SYSTEM_INFO, command 87 and the
// extended-stream records are the page's and survive page switches.
//
// Threads: UI thread only; device calls block it for their waits.

#include "browserctl/core/Kq410Export.h"
#include <array>
#include <cstdint>
#include <vector>

#include "browserctl/pages/engine/CFixedCfgPage.h"
#include "browserctl/pages/media/EncodingRecords.h"

class KQ410_API CDlgCodeCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 228;
    static constexpr int kPageId = 7;
    static constexpr int kBitRates[21] = {50,  64,  80,  96,  128, 160,  192,  224,  256,  320, 384,
                                          448, 512, 640, 768, 896, 1024, 1280, 1536, 1792, 2048};
    // Extended-stream slots per channel (the records of kinds 2..4).
    static constexpr int kSlots = 4;

    CDlgCodeCfg();
    static const pages::PageDescription& PageDescription();

    // Reads the selected channel into the controls (the refresh button and
    // the channel combo). 1 done, 0 stopped (no channel or a failed read).
    int Refresh() override;
    // Saves the shown channel: 1 when every write succeeded.
    int Save() override;
    // Copies the shown settings to the channels chosen in CDlgChanSel.
    int CopyToChannels();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

protected:
    void OnOpening() override;

private:
    // The stream a set of controls edits.
    struct StreamControls {
        int video, audio, resolution, frameRate, control, quality, bitRate, custom, iframe, range;
        size_t block, extension;
    };
    static const StreamControls kMain;
    static const StreamControls kExtra;

    media::Span Channel();
    media::Span Mask() { return {m_mask.data(), m_mask.size()}; }
    media::Span System() { return {m_system.data(), m_system.size()}; }
    media::Span All() { return {m_all.data(), m_all.size()}; }
    int CurrentChannel() const;
    bool ExtraOffered() const;

    // The reading of a channel; false when it stopped.
    bool ReadOlder(int ch);
    bool ReadNewer(int ch);
    // Commands 3 (its first 372 bytes) and 17 of an older device, progress 25 between.
    bool ReadChannelAndMask(int ch);
    void ShowStreamKinds(int ch);
    void ShowChannel();
    void ShowStream(const StreamControls& s);
    // The stream combo's item i: its entry (command 87's first extended
    // entry, or a slot), empty on older devices.
    media::Span EntryOf(int item, int ch);
    void ShowExtra();
    void StoreExtra(int item);

    void FillResolutions(int combo, uint32_t mask, uint32_t lowest = 0);
    void OnResolutionChanged(bool main);
    void ShowAdvice(bool main);
    uint32_t ExtraMaskFor(int item, uint32_t mainCode) const;
    void ShowQualityRow(const StreamControls& s);
    void ShowCustomEdit(bool main);

    // Controls into the channel record's stream block.
    void GatherStream(const StreamControls& s);
    // Save step 3 without the name; the name separately.
    void GatherStreams();
    // Save step 5: titles, mask and colour from the kept copies.
    void RestoreKept(const std::vector<uint8_t>& keptChannel, const std::vector<uint8_t>& keptMask);
    int WriteOlder(int ch, const uint8_t* channelRecord);
    int WriteExtraRecords(int ch, int channelArgument);
    bool NeedsReboot(const std::vector<uint8_t>& before) const;

    void OnNameChanged();
    void OnCustomLeave(int edit);
    void OnIFrameLeave(int edit);
    void OnCaptureVolume(bool main);
    void OnExOsd();
    void OnColour();
    // The title (mode 1, 2) or mask (mode 4) editor over the channel's picture.
    void OnRegionEditor(int mode);
    // Save step: the colour schedule record, when the colour dialog was used
    // for the channel since the last save; 1, or -1 for a refused write.
    int WriteColourSchedule(int ch);
    void SetSaveCopyEnabled(bool enabled);

    std::vector<uint8_t> m_system = std::vector<uint8_t>(media::kSystemInfoSize);
    std::vector<uint8_t> m_mask = std::vector<uint8_t>(media::kMaskRecordSize);
    std::vector<uint8_t> m_all = std::vector<uint8_t>(media::kEncodeAllSize);
    // 32 channels x 4 slots x 52 bytes.
    std::vector<uint8_t> m_slots =
        std::vector<uint8_t>(media::kMaxChannels * kSlots * media::kStreamEntrySize);
    uint32_t m_kindMasks[kSlots] = {};  // resolution mask of each record kind
    std::vector<uint8_t> m_ability55 = std::vector<uint8_t>(media::kEncodeAbilitySize);
    std::vector<uint8_t> m_ability131 = std::vector<uint8_t>(media::kStreamResolutionAbilitySize);
    media::EncodeAbility m_encode;
    uint8_t m_standard = 0;     // command 49 byte 21
    int m_shownExtra = -1;      // the stream combo index shown last
    bool m_extraShown = false;  // the extended-stream controls are shown for this channel
    // The channel record a failed reading leaves cannot be saved: set by a good reading.
    bool m_read = false;
    // Set when the page writes the controls itself (no handlers run then).
    bool m_filling = false;
    // The colour schedule record (command 0x800001a7) and the channel the
    // colour dialog changed it for (-1: none since the last save).
    std::vector<uint8_t> m_colourSchedule = std::vector<uint8_t>(media::kColourScheduleSize);
    int m_colourPending = -1;
};
