#pragma once

// The card field popup (dialog 405, caption "ATM_Filed"): one field group of
// the card overlay record, 196 bytes: the display position and four fields of
// start, length and title. The caller copies the group into m_group, runs it
// modally and on IDOK copies it back; the popup has no device command. UI
// thread only.

#include "browserctl/core/Kq410Export.h"
#include <cstdint>

#include "browserctl/pages/engine/CDlgCfgBase.h"

// A card title edit into its 32-byte UTF-8 field: cut at a character
// boundary to 32 bytes, a title of 32 bytes filling the field without a
// terminator (the device reads at most 32).
KQ410_API void StoreCardTitle(const CWnd& dialog, int control, uint8_t* field32);

class KQ410_API CDlgATM : public CDlgCfgBase {
public:
    static constexpr UINT IDD = 405;
    static constexpr int kGroupBytes = 196;
    static constexpr int kPositionCombo = 978;

    explicit CDlgATM(CWnd* parent);

    uint8_t m_group[kGroupBytes] = {};

    void InitPage() override;
    int BindFields() override;
    int LoadConfig() override { return 1; }  // nothing to read
    int ReadControls() override;
    // OK reads every control back and ends with IDOK; Cancel ends with IDCANCEL.
    void OnOK() override;
    void OnCancel() override;
};
