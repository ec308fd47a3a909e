#pragma once

// The week page's day editor: CDlgTimeDay with its texts by key from the
// language file, its own bad-section message, and a flags word that becomes
// exactly the three check bits. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/record/CDlgTimeDay.h"

class KQ410_API CDlgDay : public CDlgTimeDay {
public:
    explicit CDlgDay(CWnd* parent = nullptr) : CDlgTimeDay(parent) {}

protected:
    void SetTexts() override;
    void ShowBadSection() override;
    uint32_t FlagsOnOk(uint32_t flags, bool timer, bool motion, bool alarm) const override;
};
