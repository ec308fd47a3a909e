#include "prodtest/DeviceTree.h"

#include <cstdio>

#include "prodtest/CConfigIni.h"
#include "prodtest/CQelCfgHelperDlg.h"
#include "prodtest/Resource.h"
#include "prodtest/TextConvert.h"

namespace QCHELPER {

namespace {
// The boxes of the search record: payload offsets and field widths.
struct RecordField {
    int id;
    std::size_t offset;
    std::size_t width;
};
const RecordField kRecordFields[] = {
    {IDC_SOFTWARE_VERSION, 320, 32},
    {IDC_HARDWARE_VERSION, 288, 32},
    {IDC_DEVICE_NAME, 222, 24},
    {IDC_DEVICE_NUMBER, 132, 64},
    {IDC_MANUFACTURER, 246, 32},
    {IDC_MODEL, 112, 20},
    {IDC_UUID, 412, 32},
    {IDC_MAC, 56, 24},
    {IDC_CMEI, 456, 32},
    {IDC_IP_ADDRESS, 8, 16},
    {IDC_SUBNET_MASK, 40, 16},
    {IDC_GATEWAY, 24, 16},
    {IDC_DNS1, 80, 16},
    {IDC_DNS2, 96, 16},
};
}  // namespace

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

void ShowSearchRecord(CWnd& page, const QELSDK::QELDEVSEARCHINFOREQ& record) {
    const auto* payload = reinterpret_cast<const char*>(&record.payload);
    for (const RecordField& f : kRecordFields) {
        if (page.GetDlgItem(f.id)) {
            page.SetDlgItemText(f.id, FieldText(payload + f.offset, f.width).c_str());
        }
    }
    char port[16];
    std::snprintf(port, sizeof port, "%d", static_cast<int32_t>(record.payload.port));
    page.SetDlgItemText(IDC_NET_PORT, port);
}

}  // namespace QCHELPER
