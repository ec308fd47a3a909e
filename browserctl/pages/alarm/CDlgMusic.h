#pragma once

// The broadcast-music page (page 100, dialog 484): the device's music files
// (command 113) with upload (MusicUpload), delete, play, stop and volume
// (command 115), and up to six weekly play plans (command 114) edited in the
// page and sent with Apply. Both records are the configuration window's, so
// they survive while the window lives. The page sends no progress messages;
// reads are silent, and a failed write shows "OperateFails". UI thread only.

#include <memory>
#include <string>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/alarm/MusicUpload.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgMusic : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 484;
    static constexpr int kPageId = 100;
    static constexpr int kFileList = 484;
    static constexpr int kUpload = 1271;
    static constexpr int kDeleteFile = 1270;
    static constexpr int kPlay = 1277;
    static constexpr int kVolumeDown = 308;
    static constexpr int kVolume = 769;
    static constexpr int kVolumeUp = 1276;
    static constexpr int kPlanList = 1266;
    static constexpr int kMonday = 981;  // 981..986 Monday..Saturday, 987 Sunday
    static constexpr int kSunday = 987;
    static constexpr int kAllDays = 1279;
    static constexpr int kEnabled = 988;
    static constexpr int kStartTime = 1272;
    static constexpr int kDuration = 1275;
    static constexpr int kAddPlan = 792;
    static constexpr int kDeletePlan = 1269;
    static constexpr int kSendPlans = 1273;
    static constexpr int kReadFiles = 1264;
    static constexpr int kReadPlans = 1267;
    static constexpr int kStop = 1278;
    // The device's address in command 81 (232 bytes): dotted text at 152..183.
    static constexpr uint32_t kNetworkCommand = 81;
    static constexpr int kNetworkBytes = 232;
    static constexpr int kAddressAt = 152;
    static constexpr int kAddressBytes = 32;

    CDlgMusic();
    ~CDlgMusic() override;

    int Refresh() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    int Volume() const { return m_volume; }
    bool Playing() const { return m_playing; }
    // The last upload (null before the first); tests read its chunks.
    const pages::music::MusicUpload* LastUpload() const { return m_upload.get(); }

protected:
    void OnOpening() override;

private:
    // Reads (command, channel -1) aside and copies it into record only when it arrived.
    bool ReadAside(uint32_t command, uint8_t* record, size_t size);
    void ReadFiles();
    void ReadPlans();
    int SelectedFile() const;
    int SelectedPlan() const;
    uint8_t* Plans();
    uint8_t* Files();
    void ShowPlanRow(int row);
    void ShowPlanChecks(int row);
    void DayClicked(int control);
    void AllDaysClicked();
    void EnabledClicked();
    // The slot's start from the picker (255 for what it cannot give).
    void TakePickerTime(uint8_t* slot);
    void TimeChanged();
    void DurationChanged();
    void AddPlan();
    void DeletePlan();
    void SendPlans();
    void DeleteFile();
    void PlayOrStop();
    void Stop();
    void ChangeVolume(int delta);
    void Upload();
    // Writes a 115 control record {0, action, name or volume}; a failure shows the box.
    bool WriteControl(uint32_t action, const std::string& name, int volume);
    // A write of (command, record); a failure shows "OperateFails".
    bool WriteOrTell(uint32_t command, const uint8_t* record, int size);
    void ShowVolume();
    void CustomDraw(int control, NMLVCUSTOMDRAW* draw, LRESULT* result);

    int m_volume = -1;  // unknown until the plans are read
    bool m_playing = false;
    std::unique_ptr<pages::music::MusicUpload> m_upload;
};
