#pragma once

// CDlgAlarm: the control's own alarm window (dialog 267, modeless, a child
// of the control window). It lists the alarms the control receives (the
// control inserts the rows, newest on top) and holds the client settings of
// what the control does on an alarm: the engine's eleven-byte alarm-kind
// filter and the control's linkage switches and sound file. It changes only
// the control's state in memory. UI thread.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/tessera/TesseraTypes.h"

class CKQ410Ctrl;

class KQ410_API CDlgAlarm : public CDialog {
public:
    enum { IDD = 267 };
    enum ControlId {
        kTypeGroup = 304,
        kActionGroup = 305,
        kSoundGroup = 306,
        kList = 547,
        kRecord = 600,
        kBrowse = 643,
        // the filter, byte by byte
        kListen = 701,
        kVideoLoss = 694,
        kMotion = 695,
        kBlind = 696,
        kExternal = 697,
        kEncoder = 698,
        kDiskFull = 699,
        kDiskError = 700,
        kDecoder = 707,
        kIntelligent = 708,
        kInfrared = 710,
        // the linkage
        kOpenVideo = 702,
        kPrompt = 703,
        kSound = 704,
        kSoundLabel = 705,
        kSoundFile = 706,
        kSnapshot = 709,
    };
    static constexpr int kFilterBytes = 11;
    static constexpr int kColumns = 5;

    CDlgAlarm();
    ~CDlgAlarm() override;

    // ---- what the control writes ----
    void SetOwner(CKQ410Ctrl* owner) { m_owner = owner; }
    CKQ410Ctrl* Owner() const { return m_owner; }
    void SetLogin(int login) { m_login = login; }
    int Login() const { return m_login; }
    // The device kind (ability 59) of the login.
    void SetDeviceKind(int kind) {
        m_deviceKind = kind;
        m_deviceKindKnown = 1;
    }
    // Ability 41's 24-byte answer of the login (the dialog also reads it at opening).
    void SetAbility41(const uint8_t (&record)[24]);
    // The device information of the login (zeros when the login is unknown).
    void SetDeviceInfo(const SDK_DEVICEINFO& info) { m_deviceInfo = info; }
    const SDK_DEVICEINFO& DeviceInfo() const { return m_deviceInfo; }

    // Shows, hides and moves the alarm-kind rows for the device (at opening
    // and before every show).
    void ArrangeAlarmRows();

    // The alarm list the control fills (null before the window exists).
    CListCtrl* AlarmList();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

protected:
    void OnFilterClicked(UINT id);
    void OnListenClicked();
    void OnOpenVideoClicked();
    void OnSnapshotClicked();
    void OnRecordClicked();
    void OnPromptClicked();
    void OnSoundClicked();
    void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    bool StorageKind() const {
        return m_deviceKindKnown != 0 && (m_deviceKind == 101 || m_deviceKind == 104);
    }
    void SetTexts();
    void ReadFilter();
    void EnableLinkage(bool enable);
    void ShowItem(int id, bool show);
    // The rectangle of a control as the template placed it (dialog client pixels).
    CRect Placed(int id) const;
    void Place(int id, const CRect& rect);
    void KeepPlacement();
    bool IntelligentOffered();

    CKQ410Ctrl* m_owner = nullptr;
    int m_login = 0;
    uint8_t m_deviceKindKnown = 0;
    int m_deviceKind = 0;
    uint8_t m_ability41Known = 0;
    uint8_t m_ability41[24] = {};
    SDK_DEVICEINFO m_deviceInfo{};
    // The template's rectangles of the controls the layout moves.
    struct Placement {
        int id;
        CRect rect;
    };
    Placement m_placed[12] = {};
    int m_placedCount = 0;
};
