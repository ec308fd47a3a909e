#pragma once

// The factory settings page (page 97, dialog 435): the camera's image sensor
// type and encoding profile type (record 0x80000261, 34 bytes, channel -1;
// the bindings point into the device copy) as ability 150 allows, and the
// bad-pixel test, which the device runs during one long read of 0x80000262
// on a worker thread while a note box is shown. A save and a finished test
// both end with the device rebooting and the configuration window closed
// (CloseIE 3). UI thread only, but for the worker (BadPixelWorkers.h).

#include "browserctl/core/Kq410Export.h"
#include <atomic>
#include <cstdint>

#include "browserctl/pages/engine/CDlgCfgBase.h"

class KQ410_API CDlgCfgSuper : public CDlgCfgBase {
public:
    static constexpr UINT IDD = 435;
    static constexpr int kPageId = 97;
    static constexpr uint32_t kCommand = 0x80000261;
    static constexpr uint32_t kTestCommand = 0x80000262;
    static constexpr int kRecordBytes = 34;
    static constexpr int kAbilityBytes = 76;
    static constexpr int kSensorCombo = 1219;
    static constexpr int kProfileCombo = 1220;
    static constexpr int kSaveId = 969;
    static constexpr int kRefreshId = 1179;
    static constexpr int kTestId = 1221;
    static constexpr int kDefaultTestWaitMs = 600000;
    static constexpr int kSensorCount = 32;

    CDlgCfgSuper();
    ~CDlgCfgSuper() override;

    // The wait of the bad-pixel call (the device runs the test meanwhile).
    static void SetTestWaitMs(int ms) { s_testWaitMs = ms; }
    static int TestWaitMs() { return s_testWaitMs; }
    // The sensor name of an index (0..31), empty outside.
    static const char* SensorName(int index);

    void InitPage() override;
    int BindFields() override;
    int Save() override;
    void RunBadPixelTest();

protected:
    void OnSaveButton();
    void OnRefreshButton();
    void OnTestButton();

    DECLARE_MESSAGE_MAP()

private:
    uint8_t m_record[kRecordBytes] = {};
    uint8_t m_ability[kAbilityBytes] = {};
    static std::atomic<int> s_testWaitMs;
};
