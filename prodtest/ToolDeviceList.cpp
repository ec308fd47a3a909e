#include "prodtest/ToolDeviceList.h"

#include "prodtest/CQelCfgHelperDlg.h"
#include "prodtest/LangText.h"
#include "prodtest/TextConvert.h"

namespace QCHELPER {

namespace {

const ToolColumn kSharedColumns[] = {
    {"upgrade", "Column0", "序号", 50, LVCFMT_LEFT},
    {"upgrade", "Column1", "设备名称", 120, LVCFMT_CENTER},
    {"upgrade", "Column2", "设备类型", 100, LVCFMT_CENTER},
    {"upgrade", "Column3", "IP地址", 100, LVCFMT_CENTER},
    {"upgrade", "Column4", "网关", 100, LVCFMT_CENTER},
    {"upgrade", "Column5", "MAC地址", 130, LVCFMT_CENTER},
    {"upgrade", "Column6", "设备UUID", 130, LVCFMT_CENTER},
    {"upgrade", "Column7", "软件版本", 140, LVCFMT_CENTER},
};

void AddColumn(CListCtrl& list, int index, const ToolColumn& column) {
    std::string heading = GetLangTextOr(column.section, column.key, column.heading);
    list.InsertColumn(index, heading.c_str(), column.format, column.width);
}

void SetSharedCells(CListCtrl& list, int row, const QELSDK::QELDEVSEARCHINFOREQ& record) {
    const QELSDK::QELDEVPAYLOAD& p = record.payload;
    const std::string cells[] = {
        DeviceName(record),
        DeviceType(record),
        DeviceAddress(record),
        FieldText(p.gateway, sizeof p.gateway),
        DeviceMac(record),
        DeviceUuid(record),
        DeviceSoftwareVersion(record),
    };
    for (int c = 1; c <= 7; ++c) {
        list.SetItemText(row, c, cells[c - 1].c_str());
    }
}

}  // namespace

CQelCfgHelperDlg* FindMainDialog(CWnd& toolDialog) {
    return dynamic_cast<CQelCfgHelperDlg*>(toolDialog.GetParent());
}

std::string DeviceType(const QELSDK::QELDEVSEARCHINFOREQ& record) {
    const QELSDK::QELDEVPAYLOAD& p = record.payload;
    std::string hardware = FieldBytes(p.hwVersion, sizeof p.hwVersion);
    size_t dash = hardware.find('-');
    if (dash == std::string::npos) {
        return FieldText(p.model, sizeof p.model);
    }
    return AnsiToUtf8(hardware.substr(0, dash));
}

void InitToolDeviceColumns(CListCtrl& list, const std::vector<ToolColumn>& own) {
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    int index = 0;
    for (const ToolColumn& column : kSharedColumns) {
        AddColumn(list, index++, column);
    }
    for (const ToolColumn& column : own) {
        AddColumn(list, index++, column);
    }
}

DeviceContexts CheckedDevices(CWnd& toolDialog) {
    DeviceContexts devices;
    if (CQelCfgHelperDlg* main = FindMainDialog(toolDialog)) {
        DeviceContexts checked;
        main->GetDeviceContexts(checked, true);
        for (DeviceContextPtr& context : checked) {
            if (context) {
                devices.push_back(std::move(context));
            }
        }
    }
    return devices;
}

void FillToolDeviceList(CListCtrl& list, const DeviceContexts& devices, const OwnCells& ownCells) {
    list.SetRedraw(FALSE);
    list.DeleteAllItems();
    for (size_t i = 0; i < devices.size(); ++i) {
        int row = list.InsertItem(static_cast<int>(i), std::to_string(i + 1).c_str());
        if (row < 0) {
            continue;
        }
        SetSharedCells(list, row, devices[i]->record);
        const std::vector<std::string> own = ownCells(*devices[i]);
        for (size_t c = 0; c < own.size(); ++c) {
            list.SetItemText(row, static_cast<int>(8 + c), own[c].c_str());
        }
    }
    list.SetRedraw(TRUE);
}

}  // namespace QCHELPER
