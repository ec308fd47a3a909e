#pragma once

// A tab control that shows one page window per tab: the page of the
// selected tab is shown, every other one hidden. The page windows belong
// to the owner of the pages; the control only keeps their handles. UI thread.

#include <list>

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CTabCtrl.h"

class KQ410_API CTabCtrlEx : public CTabCtrl {
public:
    CTabCtrlEx() = default;
    ~CTabCtrlEx() override;

    // Inserts page (and a tab with title) before position index (at the end
    // when index is the count or more); hides it, shows the first page and
    // moves the new page to the display area. 1.
    int AddPage(int index, HWND page, const CString& title);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }

protected:
    void OnSelChange(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void ShowPage(int position);
    std::list<HWND> m_pages;
};
