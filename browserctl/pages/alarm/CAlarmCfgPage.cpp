#include "browserctl/pages/alarm/CAlarmCfgPage.h"

#include "browserctl/pages/alarm/AlarmLinkage.h"
#include "browserctl/pages/alarm/AlarmPageSupport.h"
#include "browserctl/pages/frame/CDlgConfig.h"

int CAlarmCfgPage::EndWrite(int result) {
    result = result == 1 ? 1 : -1;
    ReportProgress(2, 100);
    ReportProgress(3, result);
    Refresh();
    return result == 1 ? 1 : 0;
}

int CAlarmCfgPage::EndRefresh(int combo, int save, int copy, const std::function<void()>& show) {
    ReportProgress(2, 50);
    pages::alarm::Enable(*this, save, true);
    pages::alarm::Enable(*this, copy, true);
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(combo)); list && list->GetCurSel() < 0) {
        list->SetCurSel(0);
    }
    show();
    ReportProgress(2, 100);
    ReportProgress(3, 0);
    return 1;
}

void CAlarmCfgPage::RefuseSave(const char* key) {
    CWnd& box = m_owner != nullptr ? static_cast<CWnd&>(*m_owner) : static_cast<CWnd&>(*this);
    pages::alarm::ShowListCheckBox(box, Control(), key);
}
