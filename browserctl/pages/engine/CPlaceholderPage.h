#pragma once

// Stand-ins for the pages that are not built yet: they show their class name
// and page id and touch nothing (no device call, no progress message). The
// fixed form is a child page (dialog 9990), the modal form a small box with
// OK (dialog 9991), the page-base form a CDlgCfgBase page without a record.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CDlgCfgBase.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CPlaceholderPage : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 9990;
    static constexpr UINT IDD_MODAL = 9991;
    static constexpr int kLabelId = 9992;

    CPlaceholderPage(const char* className, int pageId, bool modal);

    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;
    BOOL OnInitDialog() override;
    // The label's text: "<class name> (page <id>)".
    CString Label() const;

private:
    const char* m_className;
    int m_pageId;
};

class KQ410_API CPlaceholderCfgBasePage : public CDlgCfgBase {
public:
    CPlaceholderCfgBasePage(const char* className, int pageId);

    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;
    void InitPage() override;

private:
    const char* m_className;
    int m_pageId;
};
