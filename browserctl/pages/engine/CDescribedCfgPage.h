#pragma once

// A page-base page whose InitPage and BindFields come from a description:
// its first record (an engine record) is the page's record, with a device copy
// and an edit copy owned by the page; its bindings point into the edit copy,
// so Save is its save path. The description's texts, combos, sliders, edit
// rules, validations, cells and control rules work as on a fixed page.
// Derived pages override the base's virtuals where their Part is special.
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include <vector>

#include "browserctl/pages/engine/CDlgCfgBase.h"
#include "browserctl/pages/engine/PageDescription.h"
#include "browserctl/pages/engine/PageFacts.h"

class KQ410_API CDescribedCfgPage : public CDlgCfgBase, public pages::PageFacts {
public:
    // A page for the description's template; withTemplate false: the window
    // supplies the template when it creates the page window.
    explicit CDescribedCfgPage(const pages::PageDescription& description, bool withTemplate = true);

    void InitPage() override;
    int BindFields() override;
    int ShowConfig() override;
    int Validate() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    const pages::PageDescription& Description() const { return m_description; }

    // pages::PageFacts (record 0 is the edit copy)
    const uint8_t* RecordBytes(int index) const override;
    size_t RecordLength(int index) const override;
    bool Answered(int index) const override;
    uint8_t InfoByte(int n) const override;
    bool Newer() const override { return false; }
    int Selection(int control) const override;
    bool Checked(int control) const override;
    CString ControlText(int control) const override;

protected:
    const pages::PageDescription& m_description;

private:
    std::vector<uint8_t> m_device;
    std::vector<uint8_t> m_edit;
    // The other records (abilities asked when the page starts).
    std::vector<std::vector<uint8_t>> m_records;
    std::vector<char> m_answered;
};
