#pragma once

// The pages' device search button: runs the LAN device search dialog
// modally with the page as parent, and on OK puts the chosen device's
// address (dotted IPv4) into the page's address control and its port text
// into the port edit. Nothing else changes. UI thread.

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/Mfc.h"

class IPageControl;

// IDOK when a device was taken into the controls, else the dialog's result.
KQ410_API INT_PTR RunDeviceSearch(CWnd& page, IPageControl* control, int login, int addressId,
                                  int portId);
