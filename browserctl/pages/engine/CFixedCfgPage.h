#pragma once

// A fixed page of the configuration window: a child dialog that the window
// owns for its whole life (only the page's window comes and goes), handed
// login, control, owner and device information before each show, reporting
// progress and results to the window with WM_CFG_PROGRESS and able to lock the
// tree with WM_USER+43 / WM_USER+44.
//
// With a description (PageDescription.h) the page is data: on start it sets
// its texts, fills its combos and lists, asks the records of the opening,
// applies the opening rules and refreshes; its save and refresh buttons run
// the description's cycles. Hand-written pages derive from it with a null
// description, or with one and override the hooks where their Part is
// special. The page's records are its own buffers (or the window's shared
// records), kept between shows.
//
// Threads: UI thread only; device calls block it for their waits.

#include "browserctl/core/Kq410Export.h"
#include <cstdint>
#include <vector>

#include "browserctl/pages/engine/IPageControl.h"
#include "browserctl/pages/engine/PageDescription.h"
#include "browserctl/pages/engine/PageFacts.h"
#include "browserctl/pages/engine/tagCfgFieldBind.h"
#include "platform/mfc/Mfc.h"

class CDlgConfig;

// The progress and result protocol of the configuration window (sent, not posted).
constexpr UINT WM_CFG_PROGRESS = WM_USER + 10;
// Sent by a page to its window before and after long work: the tree is locked meanwhile.
constexpr UINT WM_CFG_DISABLE_TREE = WM_USER + 43;
constexpr UINT WM_CFG_ENABLE_TREE = WM_USER + 44;

class KQ410_API CFixedCfgPage : public CDialog, public pages::PageFacts {
public:
    // The device information the window hands: bytes 0..51 and the channel count.
    static constexpr int kInfoBytes = 52;
    static constexpr int kReadWaitMs = 5000;

    explicit CFixedCfgPage(const pages::PageDescription* description);
    ~CFixedCfgPage() override;

    // ---- Handed by the window before it creates the page window ----
    void SetLogin(int login) { m_login = login; }
    void SetControl(IPageControl* control) { m_control = control; }
    void SetOwner(CDlgConfig* owner) { m_owner = owner; }
    void SetDeviceInfo(const uint8_t* info52, uint8_t channels);
    void SetRightsMode(bool maskMode) { m_rightsMode = maskMode; }
    void SetPlatformId(int id) { m_platformId = id; }
    void SetUserName(const CString& name) { m_userName = name; }
    int GetLogin() const { return m_login; }
    IPageControl* GetControl() const { return m_control; }
    CDlgConfig* GetOwner() const { return m_owner; }
    int GetPlatformId() const { return m_platformId; }
    const CString& GetUserName() const { return m_userName; }
    const pages::PageDescription* Description() const { return m_description; }

    // The description's refresh cycle: 1 done, 0 stopped (a failed read).
    virtual int Refresh();
    // The description's save cycle: 1 when every write succeeded, 0 otherwise
    // (also when a check, a No or a failed re-read stopped it).
    virtual int Save();

    // ---- Records (index into the description's records) ----
    uint8_t* RecordData(int index);
    int RecordSize(int index) const;

    // pages::PageFacts
    const uint8_t* RecordBytes(int index) const override;
    size_t RecordLength(int index) const override;
    bool Answered(int index) const override;
    uint8_t InfoByte(int n) const override;
    bool Newer() const override;
    int Selection(int control) const override;
    bool Checked(int control) const override;
    CString ControlText(int control) const override;

    BOOL OnInitDialog() override;
    // Enter and Escape do not close a page (a page run modally ends as a dialog does).
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // ---- Hooks for what a page's Part adds ----
    // After the opening records and rules, before the first refresh.
    virtual void OnOpening() {}
    // After the records went into the controls.
    virtual void AfterShow() {}
    // Before and after the controls go into the records.
    virtual void BeforeGather() {}
    virtual void AfterGather() {}

    // The control and login the page works with: its own, or, for the pages
    // the window hands neither, the owner's.
    IPageControl* Control() const;
    int Login() const;
    // Sends WM_CFG_PROGRESS(code, value) to the owner window (none without one).
    void ReportProgress(int code, int value);
    // The text of a text id or key (PageText).
    CString Text(int textId, const char* key = nullptr) const;
    // True when record index takes part now (its form, its condition).
    bool RecordActive(int index) const;
    // Reads one record (cleared first); 1 or -1.
    int ReadRecord(int index);
    // Ability 53 asked while the newer form has not been found (forms by ability 53).
    void AskNewer();
    int WriteRecord(int index);
    // The description's form copies: newer record into the older layout, or back.
    void CopyForms(bool toOlder);
    // Moves the field at (record, offset) of a type and size between a control
    // and the record by a binding kind, for fields whose place the page
    // computes (table entries); false, nothing moved, when the field does not
    // lie inside the record.
    bool ShowFieldAt(int control, int kind, int record, size_t offset, int type, int size = 0);
    bool ReadFieldAt(int control, int kind, int record, size_t offset, int type, int size = 0);
    void SetSaveEnabled(bool enabled);
    // The bindings, cells and rules of the active form: records into the
    // controls (then AfterShow), and the controls into the records (between
    // BeforeGather and AfterGather).
    void ShowRecords();
    void GatherRecords();

    const pages::PageDescription* m_description;  // static storage, may be null
    int m_login = 0;
    IPageControl* m_control = nullptr;  // borrowed
    CDlgConfig* m_owner = nullptr;      // borrowed
    uint8_t m_info[kInfoBytes] = {};
    uint8_t m_channels = 0;
    bool m_rightsMode = false;
    bool m_newer = false;  // ability 53 answered yes (kept while the object lives)
    int m_platformId = 0;
    CString m_userName;

private:
    enum class CycleEnd { Done, Stopped };
    CycleEnd RunCycle(const pages::Cycle& cycle, bool saving, int& writes);
    void OpeningReads();
    // The description's bindings of the active form, pointing into the records.
    std::vector<std::pair<int, tagCfgFieldBind>> ActiveBindings(pages::Direction skip);
    bool FieldAt(int record, size_t offset, int type, int size, tagCfgFieldBind& bind);

    std::vector<std::vector<uint8_t>> m_records;
    std::vector<char> m_answered;
};
