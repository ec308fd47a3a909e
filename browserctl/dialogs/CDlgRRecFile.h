#pragma once

// The remote record dialog (dialog 266): searches the recordings and
// pictures stored on the logged-in device by type, time span and channel
// (the record search by command 0x10003D when ability 130 announces it,
// else the device library's file search), lists at most 200 results (a
// file search over one channel is not limited), plays a recording in a pane
// of the main panel (one channel, or up to 36 channels started together),
// downloads recordings and pictures and opens local recordings and
// pictures. The query of a search with results is remembered across
// openings. Modeless, owned by the control; UI thread only (device waits
// block it).
//
// Downloads (CDlgRRecFileDownload.cpp): checked recordings are queued and
// fetched one after another into the control's record folder under their
// end time ("YYYYMMDDhhmmss.dav"; "_1", "_2" ... when the name exists);
// pictures go to the path the save dialog names; view picture fetches a
// picture into a private temporary file and hands it to the picture viewer.
// Progress is polled on timer 1 (100 ms).

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/dialogs/RecFileRecords.h"
#include "platform/mfc/Mfc.h"

class CKQ410Ctrl;
class CCtl;

class KQ410_API CDlgRRecFile : public CDialog {
public:
    static constexpr UINT IDD = 266;
    static constexpr int kModeCombo = 990;
    static constexpr int kStartDate = 671;
    static constexpr int kStartTime = 672;
    static constexpr int kEndDate = 674;
    static constexpr int kEndTime = 675;
    static constexpr int kChannelCombo = 411;
    static constexpr int kSearch = 308;
    static constexpr int kPlay = 309;
    static constexpr int kDownload = 310;
    static constexpr int kOpenLocalRecord = 311;
    static constexpr int kViewPicture = 312;
    static constexpr int kOpenLocalPicture = 314;
    static constexpr int kMultiGroup = 663;
    static constexpr int kList = 547;
    static constexpr int kSelectAll = 1305;
    static constexpr int kProgress = 665;
    static constexpr int kNote = 1020;
    static constexpr UINT_PTR kPollTimer = 1;
    static constexpr int kPollMs = 100;
    static constexpr int kMaxChecks = 32;
    static constexpr int kPanes = 36;

    // The id of the check box of channel n (0..31) for multi-channel playback.
    static int ChannelCheckId(int channel) { return channel < 16 ? 677 + channel : 678 + channel; }

    explicit CDlgRRecFile(CKQ410Ctrl* control);
    ~CDlgRRecFile() override;

    // Set by ShowRecFileDlg before the window is made: the login, its
    // channel count and its device information (53 bytes).
    void SetDevice(int login, int channels, const SDK_DEVICEINFO& info);
    // Creates the modeless window under parent (an open one is destroyed first) and shows it.
    BOOL Open(CWnd* parent);

    // Shows a local picture file; true when shown. The control's picture
    // viewer; the file may be removed once it returns.
    std::function<bool(const std::string& localPath)> m_showPicture;

    // ---- what the tests read ----
    const std::vector<std::unique_ptr<SDK_FILEINFO>>& Results() const { return m_results; }
    int ChannelCount() const { return m_channels; }
    bool SearchByCommand() const { return m_byCommand; }
    int DownloadHandle() const { return m_download; }
    size_t QueuedDownloads() const { return m_queue.size(); }
    // The local path of the last download started.
    const std::string& LastDownloadPath() const { return m_lastPath; }
    bool QueryRemembered() const { return m_remembered.mode != kNothingRemembered; }

    // Runs a search as button 308 does.
    void Search();

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    void OnSearch() { Search(); }
    void OnPlay();
    void OnDownload();
    void OnViewPicture();
    void OnOpenLocalRecord();
    void OnOpenLocalPicture();
    void OnSelectAll();
    void OnModeChange();
    void OnChannelChange();
    void OnTypeRadio(UINT id);
    void OnDateChange(NMHDR* header, LRESULT* result);
    void OnRowClick(NMHDR* header, LRESULT* result);
    void OnRowDblClk(NMHDR* header, LRESULT* result);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

    DECLARE_MESSAGE_MAP()

private:
    static constexpr int kNothingRemembered = 255;
    struct TypeSlot {
        int radio;
        uint8_t code;
    };
    struct RememberedQuery {
        int mode = kNothingRemembered;
        int type = 0;
        SYSTEMTIME startDate{}, startTime{}, endDate{}, endTime{};
        int channelIndex = 0;
        uint32_t checks = 0;
    };
    struct QueuedDownload {
        std::string name;  // the end time's 14 digits
        int row;
    };

    CCtl& Engine() const;
    CString Text(int id) const;
    static CString Key(const char* key);
    void Show(int id, bool shown);
    void Enable(int id, bool enabled);
    bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
    void EnableSearchButtons(bool enabled);
    void Message(const CString& text, UINT style = MB_OK);

    void SetTexts();
    void ApplyModeTexts();
    void FillChannels();
    void RestoreRememberedQuery();
    int CheckedTypeIndex() const;
    uint8_t TypeCode() const;
    void ReadSpan(SDK_TIME* from, SDK_TIME* to) const;
    bool SearchChannelByCommand(int channel, const SDK_TIME& from, const SDK_TIME& to, uint8_t mode,
                                uint8_t type);
    // 1 done, 0 the search ends (start failure or 200 results).
    int SearchChannelFiles(int channel, SDK_TIME* from, SDK_TIME* to, int type, bool limited);
    void FillList();
    void SetProgress(int pos);
    void RememberQuery();
    SDK_FILEINFO* RowResult(int row) const;

    // Downloads.
    void StartNextQueued();
    void StartDownload(int row, const std::string& name, bool view, bool openAfter);
    std::string RecordFolder();
    std::string TemporaryPicturePath();
    void RemoveTemporaryPicture();
    void PollDownload();
    bool ShowPictureFile(const std::string& path);

    CKQ410Ctrl* m_control;
    int m_login = 0;
    int m_channels = 0;
    SDK_DEVICEINFO m_info{};
    bool m_byCommand = false;
    uint8_t m_ability48[128] = {};
    bool m_ability48Ok = false;
    uint8_t m_ability62[20] = {};
    TypeSlot m_types[10] = {};
    int m_typeCount = 0;
    uint8_t m_mode = recfile::kRecordings;
    recfile::TypeTexts m_typeTexts = recfile::TypeTexts::CommandRecordings;
    std::vector<std::unique_ptr<SDK_FILEINFO>> m_results;
    bool m_fileSearchOpen = false;
    RememberedQuery m_remembered;
    CBrush m_noteBrush;

    // Download state.
    int m_download = 0;
    bool m_openAfter = false;
    std::string m_openPath;
    std::deque<QueuedDownload> m_queue;
    std::string m_lastPath;
    std::string m_tempFolder;  // the private folder (0700) of view-picture files
    std::string m_tempFile;    // the view-picture file in it, removed once shown
};
