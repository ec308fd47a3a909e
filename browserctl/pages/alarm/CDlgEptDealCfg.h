#pragma once

// The exception-handling page (page 28, dialog 252): whether each of the
// device's five exception events is enabled, the disk-space limit and what the
// device does on each (alarm outputs, record channels, screen prompt, e-mail,
// buzzer). Works on the compact record's five exception entries; a device
// without the compact form is read through commands 7 and 47 and converted.
// A save reads the device's record again and patches only the saved kind into
// it, so changes other pages made meanwhile survive. UI thread only.

#include <memory>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/alarm/AlarmRecords.h"
#include "browserctl/pages/alarm/CAlarmCfgPage.h"

class KQ410_API CDlgEptDealCfg : public CAlarmCfgPage {
public:
    static constexpr UINT IDD = 252;

    CDlgEptDealCfg();
    ~CDlgEptDealCfg() override;

    int Refresh() override;
    int Save() override;

    // The working copies (tests read them).
    const pages::alarm::SDK_ALARM_CFG_EX& Compact() const { return *m_compact; }

protected:
    void OnOpening() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

private:
    int SelectedKind();
    void ShowKind();
    void GatherKind(int kind);
    // Reads command 7 (kinds 0..3) or 47 (kind 4) again and patches kind into it.
    int WriteFullForm(int kind);
    int RecordChannels() const;

    std::unique_ptr<pages::alarm::SDK_ALARM_CFG_EX> m_compact;
    std::unique_ptr<pages::alarm::SDK_ALARM_CFG_ALL> m_full;
    std::unique_ptr<pages::alarm::SDK_EXCEPTION_CFG> m_exception;
    bool m_compactForm = false;  // ability 53 answered nonzero
    int m_deviceKind = 0;        // ability 59
    bool m_deviceKindKnown = false;
    int m_digitalChannels = 0;  // ability 41, 0 when it did not answer
};
