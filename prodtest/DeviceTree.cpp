#include "prodtest/DeviceTree.h"

#include "prodtest/CConfigIni.h"
#include "prodtest/CQelCfgHelperDlg.h"

namespace QCHELPER {

void FillDeviceTree(CWnd* parent, CTreeCtrl& tree, DeviceContexts& devices) {
    int wanted = -1;
    if (auto* main = dynamic_cast<CQelCfgHelperDlg*>(parent)) {
        bool checkedOnly = CConfigIni::Instance()->ReadInt("configuration", "showAll", 0) != 0;
        main->GetDeviceContexts(devices, checkedOnly);
        wanted = main->GetSelectedDeviceIndex(checkedOnly);
    }
    tree.SetRedraw(FALSE);
    tree.DeleteAllItems();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (!devices[i]) {
            continue;
        }
        std::string address = DeviceAddress(devices[i]->record);
        HTREEITEM item = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM,
                                         address.c_str(), 0, 0, 0, 0, static_cast<LPARAM>(i),
                                         TVI_ROOT, TVI_LAST);
        if (static_cast<int>(i) == wanted) {
            tree.SelectItem(item);
            tree.SetFocus();
        }
    }
    tree.SetRedraw(TRUE);
}

DeviceContextPtr SelectedDevice(const CTreeCtrl& tree, const DeviceContexts& devices) {
    HTREEITEM item = tree.GetSafeHwnd() ? tree.GetSelectedItem() : nullptr;
    if (!item) {
        return {};
    }
    std::size_t index = tree.GetItemData(item);
    return index < devices.size() ? devices[index] : DeviceContextPtr();
}

void DrawActiveItemRed(NMHDR* hdr, LRESULT* result, HTREEITEM active) {
    auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(hdr);
    *result = CDRF_DODEFAULT;
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *result = CDRF_NOTIFYITEMDRAW;
    } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && active &&
               reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec) == active) {
        draw->clrText = RGB(255, 0, 0);
    }
}

}  // namespace QCHELPER
