#pragma once

// The base of the generic configuration pages: a dialog page that edits one
// device record, read and written by command id through the device engine.
// A page declares its record in InitPage and binds controls to fields in
// BindFields; the base moves the values (FieldBinder.h), reads and writes the
// record, limits edit texts and numbers, shows slider values in labels and
// shows its own progress bar and result box.
//
// The record buffers belong to the page class (the base never allocates or
// frees them): either an edit copy that the bindings point into (Save is the
// save path) or the device copy alone (SaveNoPrompt). Virtual operations keep
// the order in which the pages are written against them.
//
// Threads: UI thread only. Reads and writes block it (up to 5000 ms a read);
// the own progress bar pauses after each position it shows.

#include "browserctl/core/Kq410Export.h"
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "browserctl/pages/engine/IPageControl.h"
#include "browserctl/pages/engine/tagCfgFieldBind.h"
#include "platform/mfc/Mfc.h"

class CDlgConfig;

class KQ410_API CDlgCfgBase : public CDialog {
public:
    // Control id of the page's own progress bar.
    static constexpr int kProgressBarId = 1201;
    // The read's wait.
    static constexpr int kReadWaitMs = 5000;
    // The pause after each position of the own progress bar.
    static constexpr int kProgressPauseMs = 200;

    // A page whose template the configuration window supplies when it creates
    // the window.
    CDlgCfgBase();
    CDlgCfgBase(UINT nIDTemplate, CWnd* pParent);
    // Frees every binding with its value-pair copy.
    ~CDlgCfgBase() override;

    // ---- Set by the window (or the dialog that uses the page) before the window exists ----
    void SetOwner(CDlgConfig* owner) { m_owner = owner; }
    void SetControl(IPageControl* control) { m_control = control; }
    void SetLogin(int login) { m_login = login; }
    void SetPageParam(int param, int second) {
        m_pageParam = param;
        m_pageParam2 = second;
    }
    CDlgConfig* GetOwner() const { return m_owner; }
    IPageControl* GetControl() const { return m_control; }
    int GetLogin() const { return m_login; }
    int GetPageParam() const { return m_pageParam; }

    // ---- Virtual operations, in their order ----
    // A registered slider with an existing label shows "%d" of its position,
    // then the default handling.
    virtual void OnHScroll(UINT code, UINT position, CScrollBar* scroll);
    // Pages set command, channel, size, buffers, query block, own-progress
    // flag, combo contents, text limits and number ranges.
    virtual void InitPage() {}
    // Reads the device copy (cleared first); copies it to the edit copy. 1 or 0.
    virtual int LoadConfig();
    // Pages register their bindings here (again after every read). Answers 1.
    virtual int BindFields() { return 1; }
    // Every binding from field to control, slider labels, data exchange. 1.
    virtual int ShowConfig();
    // Data exchange, then the binding of id from control to field; 0 when unbound.
    virtual int ReadControl(int controlId);
    // Data exchange, then every binding from control to field. 1.
    virtual int ReadControls();
    // 0 stops a save. The base answers 1.
    virtual int Validate() { return 1; }
    // Writes the edit copy and copies it into the device copy on success.
    // 1 (also when there is nothing to write) or 0.
    virtual int SaveConfig();
    // Default record into the edit copy, then ShowConfig (both must exist).
    virtual void RestoreConfig();
    // The save path with progress and result box; the write's result.
    virtual int Save();
    // Unused slot kept for the order of the operations. Answers 1.
    virtual int SpareOperation() { return 1; }
    // LoadConfig, BindFields, ShowConfig with the own progress. 1 or 0.
    virtual int Refresh();

    // ---- Services (0 when the named control does not exist, else 1) ----
    // Registers the binding of controlId (replacing an earlier one). A field
    // that starts inside the page's device or edit copy must end inside it,
    // else it is refused (logged, 0). 1.
    int BindField(int controlId, int kind, void* field, int type, int size, int spare1 = 0,
                  int spare2 = 0, const void* valuePair = nullptr, int valuePairSize = 0);
    // ReadControls, then SetConfig of the device copy. 1 or 0; no box.
    int SaveNoPrompt();
    // Writes buffer with CCtl::SetDevConfig: 1 when it answered 1, else 0; 1
    // without a buffer or with a size of 0 or less (nothing written).
    int SetConfig(const void* buffer, uint32_t command, int size, int channel);
    int EnableControl(int controlId, BOOL enable);
    // The control's text, empty when it is missing.
    CString GetControlText(int controlId) const;
    // Cuts the edit's text to limit ANSI bytes now and on every change.
    int SetTextLimit(int controlId, int limit);
    // Clamps the edit's number to the ordered range now and when it loses the focus.
    int SetNumberRange(int controlId, int a, int b);
    // Inserts count texts at 0, 1, ...; item data = itemData[i] or i; selects item 0.
    int FillCombo(int controlId, const CString* texts, int count, int unused, const int* itemData);
    // Registers (or replaces) the label of a slider.
    void BindSliderLabel(int sliderId, int labelId);
    // Every label whose slider and label exist shows "%d" of the position.
    void UpdateSliderLabels();
    // 0 or less hides the own bar; above 0 shows it at position and pauses.
    void SetProgress(int position);

    // ---- Dialog ----
    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    // Enter and Escape do not close a page.
    void OnOK() override {}
    void OnCancel() override {}

    // For tests and the page harness.
    const tagCfgFieldBind* FindBinding(int controlId) const;
    size_t BindingCount() const { return m_bindings.size(); }

protected:
    void OnSize(UINT type, int cx, int cy);
    // "LANG" text of key through the control (the key itself without one).
    CString LangText(const char* key) const;

    std::map<int, std::unique_ptr<tagCfgFieldBind>> m_bindings;
    CProgressCtrl m_progress;
    int m_ownProgress = 0;
    IPageControl* m_control = nullptr;  // borrowed
    CDlgConfig* m_owner = nullptr;      // borrowed
    int m_login = 0;
    int m_recordSize = 0;
    uint32_t m_command = 0;
    uint8_t* m_deviceCopy = nullptr;  // the page's buffers
    uint8_t* m_editCopy = nullptr;
    uint8_t* m_defaultRecord = nullptr;
    void* m_queryBlock = nullptr;
    int m_querySize = 0;
    int m_pageParam = 0;
    int m_pageParam2 = 0;
    int m_channel = -1;
    std::map<int, int> m_sliderLabels;                  // slider -> label
    std::map<int, std::pair<int, int>> m_numberRanges;  // edit -> (minimum, maximum)
    std::map<int, int> m_textLimits;                    // edit -> byte limit

    DECLARE_MESSAGE_MAP()

private:
    // The page's record (edit or device copy) that holds [p, p + width), or
    // false when p starts inside one but runs past its end.
    bool FieldInsideRecord(const uint8_t* p, int width) const;
    void PlaceProgressBar();
};
