#include "browserctl/panel/CTabCtrlEx.h"

#include <iterator>

#include "platform/mfc/MessageMap.h"
#include "platform/mfc/WinUser.h"

BEGIN_MESSAGE_MAP(CTabCtrlEx, CTabCtrl)
ON_NOTIFY_REFLECT(TCN_SELCHANGE, &CTabCtrlEx::OnSelChange)
END_MESSAGE_MAP()

CTabCtrlEx::~CTabCtrlEx() {
    m_pages.clear();
}

int CTabCtrlEx::AddPage(int index, HWND page, const CString& title) {
    const int count = GetPageCount();
    const int position = index < 0 ? 0 : (index > count ? count : index);
    m_pages.insert(std::next(m_pages.begin(), position), page);
    InsertItem(position, title);
    ::ShowWindow(page, SW_HIDE);
    ::ShowWindow(m_pages.front(), SW_SHOW);
    CRect area;
    GetClientRect(&area);
    AdjustRect(FALSE, &area);
    // The page is a sibling or a child of the tab's parent: the area in its parent's pixels.
    CWnd* pageWnd = CWnd::FromHandle(page);
    CWnd* pageParent = pageWnd != nullptr ? pageWnd->GetParent() : nullptr;
    if (pageWnd != nullptr) {
        ClientToScreen(&area);
        if (pageParent != nullptr) {
            pageParent->ScreenToClient(&area);
        }
        pageWnd->MoveWindow(&area);
    }
    return 1;
}

void CTabCtrlEx::ShowPage(int position) {
    int k = 0;
    for (HWND page : m_pages) {
        ::ShowWindow(page, k == position ? SW_SHOW : SW_HIDE);
        ++k;
    }
}

void CTabCtrlEx::OnSelChange(NMHDR* /*header*/, LRESULT* result) {
    ShowPage(GetCurSel());
    *result = 0;
}
