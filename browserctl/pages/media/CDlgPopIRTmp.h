#pragma once

// The temperature alarm rule dialog (dialog 3030): enable, name, alarm type,
// threshold and tolerance of one 168-byte infrared temperature rule. The
// caller sets the members, runs it modally and takes m_rule back on OK;
// bytes the dialog does not edit go back as given. UI thread only.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgPopIRTmp : public CDialog {
public:
    static constexpr UINT IDD = 3030;
    static constexpr int kRuleSize = 168;
    // The rule's fields.
    static constexpr int kEnable = 0, kType = 3, kName = 4, kNameSize = 68, kThreshold = 72,
                         kTolerance = 80;
    static constexpr int kNameChars = 32;

    explicit CDlgPopIRTmp(CWnd* parent = nullptr);
    ~CDlgPopIRTmp() override;

    // Set by the caller.
    IPageControl* m_control = nullptr;  // borrowed: language texts
    int m_login = 0;
    uint8_t m_rule[kRuleSize] = {};

    BOOL OnInitDialog() override;
    // Checks the name and the ranges; stores them in m_rule and closes, or stays open.
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CString Lang(const char* key) const;

    double m_threshold = 0;
    double m_tolerance = 0;
    CString m_name;
};
