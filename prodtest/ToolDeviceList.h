#pragma once

// The device list of the tool dialogs (batch IP change, firmware upgrade):
// the checked devices of the main dialog, one row each, columns 0..7 shared
// (number, name, type, address, gateway, MAC, UUID, software version), the
// dialog's own columns after them. UI thread.

#include <functional>
#include <string>
#include <vector>

#include "camclient/QELSdkTypes.h"
#include "platform/mfc/Mfc.h"
#include "prodtest/DeviceContext.h"

class CQelCfgHelperDlg;

namespace QCHELPER {

// One list column: heading key (section, key), the built-in heading that
// replaces an empty language text, width in pixels and format.
struct ToolColumn {
    const char* section;
    const char* key;
    const char* heading;
    int width;
    int format;
};

// The main dialog behind a tool dialog's parent (owner) window, found by
// its run-time type; nullptr when the parent is something else.
CQelCfgHelperDlg* FindMainDialog(CWnd& toolDialog);

// The device type of a record: the hardware version text up to its first
// "-"; the factory model text when the version holds no "-".
std::string DeviceType(const QELSDK::QELDEVSEARCHINFOREQ& record);

// Adds grid lines and full-row selection to the list's extended styles, then
// the shared columns 0..7 and the dialog's own columns (own[0] is column 8).
void InitToolDeviceColumns(CListCtrl& list, const std::vector<ToolColumn>& own);

// The checked devices of the main dialog (empty without one), in list order;
// absent contexts are left out, so row i always shows element i.
DeviceContexts CheckedDevices(CWnd& toolDialog);

// With redrawing off: empties the list and adds one row per device, columns
// 0..7 from its record and the dialog's own columns from ownCells(device).
using OwnCells = std::function<std::vector<std::string>(const QELDEVCONTEXT&)>;
void FillToolDeviceList(CListCtrl& list, const DeviceContexts& devices, const OwnCells& ownCells);

}  // namespace QCHELPER
