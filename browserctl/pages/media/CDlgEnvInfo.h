#pragma once

// The environment sensor set dialog (page 78, dialog 408, run modally by the
// configuration window): the unit's sensor sets (command 0x30661, at most 32)
// in a tree, Add (0x40661) and Delete (0x50661, after a Yes/No question),
// and the selected set edited on three tab pages and saved alone (0x30661,
// 264 bytes). The tree is rebuilt on every refresh and keeps the selection
// by set id; selecting another set drops the unsaved edits of the previous
// one. UI thread only.

#include <array>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/panel/CTabCtrlEx.h"
#include "browserctl/pages/engine/CDescribedCfgPage.h"
#include "browserctl/pages/media/CDlgHYPage1.h"
#include "browserctl/pages/media/CDlgHYPage2.h"
#include "browserctl/pages/media/CDlgHYPage3.h"
#include "browserctl/pages/media/EnvSensorSet.h"

class CTreeCtrl;

class KQ410_API CDlgEnvInfo : public CDescribedCfgPage {
public:
    static constexpr UINT IDD = 408;
    static constexpr int kPageId = 78;
    enum ControlId {
        kTree = 1000,
        kAdd = 1001,
        kDelete = 1003,
        kSave = 969,
        kRefresh = 309,
        kTabs = 732,
    };

    CDlgEnvInfo();
    ~CDlgEnvInfo() override;

    // The tab pages, their tabs, the first read of the list.
    void InitPage() override;
    // The list is read by Refresh; the dialog itself binds nothing. 1.
    int LoadConfig() override { return 1; }
    int BindFields() override { return 1; }
    // The three tab pages' controls into the selected set. 1.
    int ReadControls() override;
    // Reads the list and rebuilds the tree; a failed read changes nothing (0). 1.
    int Refresh() override;

    int SetCount() const { return m_setCount; }
    int SelectedId() const { return m_selectedId; }
    CDlgHYPage1& Page1() { return m_page1; }
    CDlgHYPage2& Page2() { return m_page2; }
    CDlgHYPage3& Page3() { return m_page3; }

protected:
    void OnAdd();
    void OnDelete();
    void OnSave();
    void OnRefreshButton();
    void OnSetSelChanged(NMHDR* header, LRESULT* result);
    // The dialog's close box ends the modal run (the page base ignores it).
    void OnCancel() override;
    DECLARE_MESSAGE_MAP()

private:
    CTreeCtrl* Tree() const;
    std::array<CEnvSetTabPage*, 3> TabPages();
    void EnableSetControls(bool enabled);
    // The set of a tree item (its item data is the set's index), or null.
    media::EnvSensorSet* SetOfItem(HTREEITEM item);
    void ShowSet(media::EnvSensorSet* set);
    void Notice(const char* key, UINT icon, const char* captionKey);

    media::EnvSensorSet m_sets[media::kMaxSensorSets] = {};
    int m_setCount = 0;
    int m_selectedId = -1;
    bool m_building = false;
    CTabCtrlEx m_tabs;
    CDlgHYPage1 m_page1;
    CDlgHYPage2 m_page2;
    CDlgHYPage3 m_page3;
};
