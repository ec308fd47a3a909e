#pragma once

// The record schedule page (dialog 236, page 9): per channel the week record
// schedule painted in three types (timer, motion, alarm), the pre-record time,
// the redundancy flag, the file length, the main- and sub-stream switches,
// and copying one channel's settings to others. Command 5 holds one 1184-byte
// record per channel, all channels read and written at once; the modes come
// from command 101 or the record state; the stream switches from command 706.
// The buffers cover at most 32 channels (local plus remote, cut to 32).
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include <array>
#include <cstdint>

#include "browserctl/pages/engine/CFixedCfgPage.h"
#include "browserctl/pages/record/CWeekTimeBar.h"

class KQ410_API CDlgRec : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 236;
    static constexpr int kPageId = 9;
    static constexpr int kMaxChannels = 32;
    static constexpr int kChannelBytes = 1184;
    static constexpr int kModeBytes = 136;
    static constexpr int kStreamBytes = 40;
    static constexpr int kChannelList = 411;
    static constexpr int kFileLength = 429;
    static constexpr int kPreRecord = 428;
    static constexpr int kRedundancy = 413;
    static constexpr int kMainStream = 1215;
    static constexpr int kSubStream = 1216;
    static constexpr int kCopy = 360;
    static constexpr int kSave = 321;
    static constexpr int kRefresh = 322;
    // Set buttons Sunday .. Saturday.
    static constexpr int kSetIds[7] = {308, 421, 422, 423, 424, 425, 426};

    CDlgRec();
    ~CDlgRec() override;

    BOOL OnInitDialog() override;
    int Refresh() override;
    int Save() override;
    void Copy();
    void EditDay(int day);

    int ChannelCount() const { return m_channelCount; }
    int PreRecordMaximum() const { return m_preMax; }
    const CWeekTimeBar& Bar() const { return m_bar; }

protected:
    void OnSet308();
    void OnSet(UINT id);
    void OnSaveButton();
    void OnRefreshButton();
    void OnFileLengthChange();
    void OnPreRecordChange();
    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    LRESULT OnStartFocus(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    int SelectedChannel() const;
    uint8_t* Channel(int c) { return m_records.data() + static_cast<size_t>(c) * kChannelBytes; }
    int ReadAll(uint8_t* buffer);
    int ReadModes();
    void ShowChannel(int c);
    void BuildTable(int c);
    void SetSaveCopyEnabled(bool enabled);
    int WriteStreams();
    // The edit's text normalised as the user types (0..maximum or 1..120).
    void Normalise(int edit, int minimum, int maximum, bool clampLowToMinimum);

    int m_remote = 0;
    int m_channelCount = 0;  // local + remote, at most 32
    std::array<uint8_t, kMaxChannels * kChannelBytes> m_records{};
    uint8_t m_modes[kMaxChannels] = {};
    uint8_t m_rec101[kModeBytes] = {};
    uint8_t m_rec706[kStreamBytes] = {};
    uint8_t m_ability62[20] = {};
    int m_preMax = 30;
    bool m_use101 = false;
    bool m_streams = false;
    bool m_normalising = false;
    CWeekTimeBar m_bar;
    CBrush m_legend[3];
};
