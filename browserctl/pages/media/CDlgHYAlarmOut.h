#pragma once

// The sensor alarm output and readings page (page 79, dialog 412, page
// base): twenty alarm outputs of the sensor unit switched on or off (command
// 0x60661, a 4-byte mask), and the unit's sensor sets with their present
// readings converted into values, read again every 2 seconds while the page
// is shown. UI thread only.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CDescribedCfgPage.h"
#include "browserctl/pages/media/EnvSensorSet.h"
#include "platform/mfc/CButton.h"

class KQ410_API CDlgHYAlarmOut : public CDescribedCfgPage {
public:
    static constexpr UINT IDD = 412;
    static constexpr int kPageId = 79;
    static constexpr int kOutputs = 20;
    static constexpr int kFirstOutputId = 1124;
    enum ControlId {
        kOutputGroup = 1068,
        kAll = 1092,
        kList = 1093,
        kSave = 321,
        kRefreshOutputs = 308,
        kRefreshValues = 309,
    };
    static constexpr UINT_PTR kValueTimer = 1;
    static constexpr UINT kValuePeriodMs = 2000;

    explicit CDlgHYAlarmOut(bool withTemplate = false);
    ~CDlgHYAlarmOut() override;
    static const pages::PageDescription& PageDescription();

    void InitPage() override;
    int ShowConfig() override;
    int ReadControls() override;

    // The sets into the list rows (and their readings).
    void FillSetList();
    // The readings into the rows' value and state columns.
    void RefreshValues();
    int SetCount() const { return m_setCount; }

protected:
    void OnAll();
    void OnTimer(UINT_PTR id);
    void OnShowWindow(BOOL show, UINT status);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The sets as rows, without readings; false when the read failed.
    bool FillRows();
    // The output mask in the edit copy.
    uint32_t Mask() const;
    void SetMask(uint32_t mask);

    CButton m_boxes[kOutputs];
    media::EnvSensorSet m_sets[media::kMaxSensorSets] = {};
    int m_setCount = 0;
};
