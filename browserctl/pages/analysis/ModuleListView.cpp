#include "browserctl/pages/analysis/ModuleListView.h"

#include "browserctl/pages/engine/DescriptionUi.h"

namespace pages::analysis {

void SetUpModuleList(CListCtrl& list, IPageControl* control) {
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CRect client;
    list.GetClientRect(&client);
    const int width = client.Width() / 4;
    const CString address = PageText(control, 159, "strDizhi");
    list.InsertColumn(0, CString("IP") + address, LVCFMT_LEFT, width);
    list.InsertColumn(1, PageText(control, 702, "strSubnetmask"), LVCFMT_LEFT, width);
    list.InsertColumn(2, PageText(control, 703, "strWangguan"), LVCFMT_LEFT, width);
    list.InsertColumn(3, CString("MAC") + address, LVCFMT_LEFT, width);
}

void FillModuleList(CListCtrl& list, const TorelModuleList& modules) {
    list.DeleteAllItems();
    for (const auto& m : modules) {
        const int row = list.InsertItem(0, m->ip);
        list.SetItemText(row, 1, m->mask);
        list.SetItemText(row, 2, m->gateway);
        list.SetItemText(row, 3, FormatMac(m->mac).c_str());
    }
}

}  // namespace pages::analysis
