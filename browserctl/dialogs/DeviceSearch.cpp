#include "browserctl/dialogs/DeviceSearch.h"

#include <arpa/inet.h>

#include "browserctl/dialogs/CDlgSearchDev.h"

INT_PTR RunDeviceSearch(CWnd& page, IPageControl* control, int login, int addressId, int portId) {
    CDlgSearchDev dialog(&page);
    dialog.SetControl(control);
    dialog.SetLogin(login);
    const INT_PTR result = dialog.DoModal();
    if (result != IDOK) {
        return result;
    }
    in_addr address{};
    if (auto* ip = static_cast<CIPAddressCtrl*>(page.GetDlgItem(addressId));
        ip != nullptr && ::inet_pton(AF_INET, dialog.m_address.GetString(), &address) == 1) {
        ip->SetAddress(ntohl(address.s_addr));
    }
    page.SetDlgItemText(portId, dialog.m_port);
    return IDOK;
}
