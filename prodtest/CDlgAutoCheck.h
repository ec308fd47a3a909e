#pragma once

// The automatic check window (dialog 138, "自动检测"): the devices of the
// configuration page's tree, one list row each, and the state of each check
// item as a coloured cell. "开始" hands the page a progress callback and the
// page runs the batch check on its worker; "演示" shows the colours. The
// window cannot be closed while the page's check runs; Enter and Escape do
// nothing. UI thread.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/mfc/Mfc.h"
#include "prodtest/CheckProgress.h"

class CDlgConfiguration;

class CDlgAutoCheck : public CDialogEx {
public:
    static constexpr int kColumns = 8;

    // page: the configuration page whose devices the window lists.
    explicit CDlgAutoCheck(CWnd* page = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL DestroyWindow() override;

    // A report of the batch check (UI thread): stores the state and the cell
    // text; a failed login (column 2) fails the whole row. Rows outside the
    // list and columns above 7 are ignored.
    void OnCheckProgress(int row, int column, int state, const char* text);
    // The state of a cell (IGNORE outside the rows).
    int CellState(int row, int column) const;
    int RowCount() const { return static_cast<int>(m_states.size()); }
    // How the demonstration pauses between its changes (default Sleep).
    void SetDemoPause(std::function<void(DWORD ms)> pause) { m_pause = std::move(pause); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void InitListColumns();
    // One row per tree item: the selected one with singleCheck, else every
    // top-level item in order.
    void FillRows();
    void ResetStates();
    void CreateStateBrushes();
    // Empties columns 3, 4, 6 and 7 of every row.
    void ClearResultTexts();
    // The parent, when it is a configuration page.
    CDlgConfiguration* Page() const;

    void OnStart();
    void OnDemo();
    void OnClose();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnCustomDrawList(NMHDR* hdr, LRESULT* result);
    // Takes the reports the batch check queued.
    LRESULT OnProgressReports(WPARAM, LPARAM);

    CListCtrl m_list;  // 1000
    std::vector<std::array<int, kColumns>> m_states;
    CBrush m_brushes[4];  // CHECKING, PASS, FAIL, UNCONFIRMED
    std::shared_ptr<QCHELPER::CCheckProgressInbox> m_inbox;
    std::function<void(DWORD ms)> m_pause;

    DECLARE_MESSAGE_MAP()
};
