// The configuration page's button 1122: the encoding page of the device
// the page is logged in to.

#include "prodtest/CDlgConfiguration.h"
#include "prodtest/CDlgEncodeCfg.h"

void CDlgConfiguration::OnEncodeConfig() {
    CDlgEncodeCfg page(this);
    page.SetLoginHandle(m_loginHandle);
    page.DoModal();
}
