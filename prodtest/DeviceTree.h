#pragma once

// The device tree of the pages (configuration, engineering and preview
// pages): one root item per device context of the main dialog, its IPv4
// address as text, its position in the page's vector as item data; the
// device the page works on drawn red. UI thread.

#include "platform/mfc/Mfc.h"
#include "prodtest/DeviceContext.h"

namespace QCHELPER {

// The contexts of the main dialog (parent): all rows, or the checked ones
// when [configuration] showAll is set; one item each, the main list's
// selected device selected (the tree gets the focus). devices and the tree
// stay empty when parent is no main dialog.
void FillDeviceTree(CWnd* parent, CTreeCtrl& tree, DeviceContexts& devices);
// The context of the selected item; empty when none is selected or its item
// data is not an index of devices.
DeviceContextPtr SelectedDevice(const CTreeCtrl& tree, const DeviceContexts& devices);
// NM_CUSTOMDRAW of the tree: item notifications, active's text in red.
void DrawActiveItemRed(NMHDR* hdr, LRESULT* result, HTREEITEM active);
// The boxes a tree selection fills from the device's search record, the
// same ids on every page (boxes a page lacks are skipped): versions, name,
// number, manufacturer, model, UUID, MAC, CMEI, address, mask, gateway, DNS
// servers, and the port (1014) as a signed decimal number.
void ShowSearchRecord(CWnd& page, const QELSDK::QELDEVSEARCHINFOREQ& record);

}  // namespace QCHELPER
