#include "browserctl/pages/analysis/DlgSearchTorel.h"

#include "browserctl/pages/analysis/ModuleListView.h"
#include "browserctl/pages/engine/DescriptionUi.h"

using namespace pages::analysis;

BEGIN_MESSAGE_MAP(DlgSearchTorel, CDialog)
ON_BN_CLICKED(DlgSearchTorel::kRefresh, &DlgSearchTorel::OnRefresh)
END_MESSAGE_MAP()

DlgSearchTorel::DlgSearchTorel(CWnd* parent, IPageControl* control)
    : CDialog(IDD, parent), m_control(control) {}

DlgSearchTorel::~DlgSearchTorel() = default;

BOOL DlgSearchTorel::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText("");
    SetDlgItemText(kRefresh, pages::PageText(m_control, 102, "strShuaxin"));
    SetDlgItemText(IDCANCEL, pages::PageText(m_control, 101, "strQuxiao"));
    SetDlgItemText(IDOK, pages::PageText(m_control, 713, "strAdd"));
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
        SetUpModuleList(*list, m_control);
    }
    Search();
    return TRUE;
}

void DlgSearchTorel::Search() {
    SearchTorelModules(m_modules, kSearchMs, m_settings);
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
        FillModuleList(*list, m_modules);
    }
}

void DlgSearchTorel::OnRefresh() {
    Search();
}

void DlgSearchTorel::OnOK() {
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    const int row = list != nullptr ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
    if (row < 0) {
        return;
    }
    m_result = list->GetItemText(row, 0);
    m_modules.clear();
    CDialog::OnOK();
}
