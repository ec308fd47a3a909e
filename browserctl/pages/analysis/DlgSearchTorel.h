#pragma once

// The module search dialog (dialog 3013): searches the LAN for analysis
// modules for one second on opening and on Refresh (button 3), lists them the
// last found first, and on OK hands back the address of the selected row
// (with no row selected OK does nothing). Modal, UI thread; the searches
// block it.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/analysis/TorelSearch.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/Mfc.h"

class KQ410_API DlgSearchTorel : public CDialog {
public:
    static constexpr UINT IDD = 3013;
    static constexpr int kList = 302;
    static constexpr int kRefresh = 3;
    static constexpr int kSearchMs = 1000;

    DlgSearchTorel(CWnd* parent, IPageControl* control);
    ~DlgSearchTorel() override;

    BOOL OnInitDialog() override;

    // The chosen module's address text, after OK.
    CString m_result;
    // Ports and broadcast address of the searches (tests change them).
    pages::analysis::TorelSearchSettings m_settings;

protected:
    void Search();
    void OnRefresh();
    void OnOK() override;

    IPageControl* m_control;
    pages::analysis::TorelModuleList m_modules;

    DECLARE_MESSAGE_MAP()
};
