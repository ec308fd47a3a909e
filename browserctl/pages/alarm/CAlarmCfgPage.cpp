#include "browserctl/pages/alarm/CAlarmCfgPage.h"

#include "browserctl/pages/alarm/AlarmPageSupport.h"
#include "browserctl/pages/frame/CDlgConfig.h"

int CAlarmCfgPage::EndWrite(int result) {
    result = result == 1 ? 1 : -1;
    ReportProgress(2, 100);
    ReportProgress(3, result);
    Refresh();
    return result == 1 ? 1 : 0;
}

void CAlarmCfgPage::RefuseSave(const char* key) {
    CWnd& box = m_owner != nullptr ? static_cast<CWnd&>(*m_owner) : static_cast<CWnd&>(*this);
    pages::alarm::ShowListCheckBox(box, Control(), key);
}
