#pragma once

// The privacy mask page (page 85, dialog 417): the 24 masks of a PTZ camera
// (command 0x8000025c, 24 entries of 32 bytes read on channel -1). While the
// page is open it plays channel 0 live in its picture (static 1174), lays the
// selected mask over the picture's centre as a coloured pop-up at the mask's
// size (CDlgCfgBlind) and offers six press-and-hold PTZ buttons to aim the
// camera. Save writes the selected entry alone (32 bytes, channel 0); the
// device copy takes it only when the device took it. Selecting another entry
// drops the unsaved edits of the one left. UI thread only.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CDlgCfgBase.h"
#include "browserctl/pages/media/CDlgCfgBlind.h"
#include "browserctl/panel/CPTZButton.h"

class KQ410_API CDlgCfgCameraImageMJBlind : public CDlgCfgBase {
public:
    static constexpr UINT IDD = 417;
    static constexpr int kPageId = 85;
    static constexpr uint32_t kCommand = 0x8000025c;
    static constexpr int kEntries = 24;
    static constexpr int kEntrySize = 32;
    static constexpr int kRecordSize = kEntries * kEntrySize;
    // Entry fields: action (u8: 2 add, 3 delete), mask number (u8, index + 1
    // on save), colour number (i32: 1 black, 2 white, 3 grey), height and
    // width (i32, 1..255: 255ths of the picture).
    static constexpr int kActionOffset = 0, kNumberOffset = 1, kColourOffset = 4, kHeightOffset = 8,
                         kWidthOffset = 12;
    // Controls.
    static constexpr int kChannelList = 1014, kIndexList = 1015, kActionList = 1177,
                         kColourList = 1178, kWidthSlider = 1103, kHeightSlider = 1104,
                         kWidthText = 1175, kHeightText = 1176, kPicture = 1174, kSave = 1109,
                         kRefresh = 1111;
    // The PTZ buttons, their press and release commands.
    struct PtzRow {
        int control;
        int press;
        int release;
    };
    static constexpr PtzRow kPtzRows[] = {{1172, 1, 30}, {309, 2, 31},  {310, 3, 32},
                                          {311, 4, 33},  {1001, 9, 40}, {313, 10, 41}};
    static constexpr int kPtzButtons = 6;
    static_assert(sizeof(kPtzRows) / sizeof(kPtzRows[0]) == kPtzButtons);

    CDlgCfgCameraImageMJBlind();
    ~CDlgCfgCameraImageMJBlind() override;

    void InitPage() override;
    int BindFields() override;
    int ShowConfig() override;
    int ReadControls() override;
    void OnHScroll(UINT code, UINT position, CScrollBar* scroll) override;

    // For tests.
    int SelectedEntry() const { return m_index; }
    bool Playing() const { return m_playing; }
    const CDlgCfgBlind& Mask() const { return m_mask; }
    const uint8_t* EditEntry() const { return m_edit + m_index * kEntrySize; }
    const uint8_t* DeviceEntry(int index) const { return m_device + index * kEntrySize; }

protected:
    void OnSave();
    void OnRefresh();
    void OnChannelChange();
    void OnIndexChange();
    void OnColorChange();
    void OnMove(int x, int y);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    uint8_t* Entry(uint8_t* record) const { return record + m_index * kEntrySize; }
    // The window rectangle of the picture static (screen pixels).
    void ReadPictureRect();
    // A share (255ths) of a picture dimension in pixels.
    static int Share(int pixels, int share255);
    void StopPlay();
    int SliderPos(int slider) const;

    uint8_t m_device[kRecordSize] = {};
    uint8_t m_edit[kRecordSize] = {};
    int m_index = 0;
    int m_currentChannel = -1;
    int m_play = 0;
    bool m_playing = false;
    CDlgCfgBlind m_mask;
    CRect m_picture;
    COLORREF m_colours[3] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(128, 128, 128)};
    CPTZButton m_ptz[kPtzButtons];
};
