#pragma once

// The video-analysis linkage page (page 88, dialog 427, page base): per
// channel the enable, sensitivity, analysis regions (in the region editor),
// week schedule, debounce and linkage of the channel's slot in the device's
// video-analysis settings (command 700). The record is read and written
// whole; the controls show one slot at a time and keep their edits when the
// channel changes, so a save writes every channel's edits together. Rows of
// check boxes made at start stand for the outputs and for the record, tour
// and snapshot channels. UI thread only.

#include <memory>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/analysis/SuvaRecords.h"
#include "browserctl/pages/engine/CDescribedCfgPage.h"
#include "platform/mfc/CButton.h"

class KQ410_API CDlgCfgSUVAAll : public CDescribedCfgPage {
public:
    static constexpr UINT IDD = 427;
    static constexpr int kPageId = 88;
    static constexpr int kFirstBoxId = 1125;
    enum ControlId {
        kChannelCombo = 542,
        kEnable = 543,
        kSensitivity = 544,
        kRegions = 545,
        kScheduleButton = 308,
        kPtzButton = 311,
        kDebounce = 1004,
        kOutputDelay = 514,
        kRecordDelay = 513,
        kOutputWord = 448,
        kRecordWord = 455,
        kTourWord = 1003,
        kSnapshotWord = 478,
        kPrompt = 515,
        kBuzzer = 519,
        kMail = 467,
        kPtzWord = 477,
        kSave = 321,
        kRefresh = 322,
        kCopy = 360,
    };
    // The four box rows, in the order they are made.
    enum Row { kOutputs, kRecords, kTours, kSnapshots, kRowCount };

    explicit CDlgCfgSUVAAll(bool withTemplate = false);
    ~CDlgCfgSUVAAll() override;
    static const pages::PageDescription& PageDescription();

    void InitPage() override;
    int BindFields() override;
    int ShowConfig() override;
    int ReadControls() override;
    // Writes the whole record; (3, 1) or (3, -1) to the window.
    int Save() override;

    // For tests.
    int SelectedChannel() const { return m_selected; }
    int SlotCount() const { return m_slots; }
    // The boxes of a row.
    const std::vector<std::unique_ptr<CButton>>& Boxes(Row row) const { return m_boxes[row]; }
    const pages::analysis::SDK_SUVA_CFG& EditRecord() const {
        return *reinterpret_cast<const pages::analysis::SDK_SUVA_CFG*>(m_editCopy);
    }

protected:
    void OnChannelChanged();
    void OnCopy();
    void OnRegions();
    void OnSchedule();
    void OnPtzLink();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    pages::analysis::SDK_SUVA_CHANNEL& Slot();
    // The check-box rows beside the flag boxes.
    void BuildChannelBoxes();
    void AdjustForDeviceKind();
    // The bits of the row's mask in the selected slot.
    uint32_t& MaskOf(Row row);
    const uint8_t* DeviceInfo() const;

    int m_selected = 0;
    int m_channels = 0;
    int m_outputs = 0;
    int m_digitalChannels = 0;
    int m_slots = 0;
    std::vector<std::unique_ptr<CButton>> m_boxes[kRowCount];
};
