#include "browserctl/pages/system/CDlgCfgSuper.h"

#include <cstring>
#include <functional>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/FieldCodec.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgNote.h"
#include "browserctl/pages/system/BadPixelWorkers.h"

using namespace pages;

namespace {

constexpr const char* kSensors[CDlgCfgSuper::kSensorCount] = {
    "APTINA_9P031_DC_1080P_CONTINUES",
    "APTINA_9P031_DC_1080P_DEFAULT",
    "ALTASENS_DC_1080P",
    "OV_2715_DC_1080P",
    "OV_10630_DC_800P",
    "PANASONIC_34041_1080P",
    "SONY_IMX036_DC_1080P",
    "APTINA_9M034_DC_720P_CONTINUES",
    "OV_2715_BT601_1080P",
    "BT656_D1P",
    "BT1120_720P",
    "HITACHI_110_720P25",
    "HITACHI_110_720P30",
    "HITACHI_110_960P20",
    "SONY_EH4300_1080P",
    "SONY_EH4300_720P",
    "SONY_EH4300_1080I",
    "SAMSUNG_5190_SXGA",
    "PANASONIC_34041_1080P_60FPS",
    "SONY_IMX122_DC_1080P",
    "APTINA_AR0331_DC_1080P_30FPS",
    "APTINA_AR0331_DC_3M_20FPS",
    "APTINA_AR0331_DC_1080P_60FPS",
    "CS_110_720P30",
    "BT1120_1080P",
    "SAMSUNG_6200",
    "PANASONIC_34041_720P",
    "SAMSUNG_5190_720P",
    "SENSOR_S532_720P",
    "LG_2810",
    "APTINA_9M034",
    "HITACHI_220_1080P",
};
constexpr const char* kProfiles[3] = {"Baseline", "M", "HP"};
constexpr int kCloseIeReboot = 3;

// The note box that starts the worker once its window exists.
class CTestNote : public CDlgNote {
public:
    explicit CTestNote(CWnd* parent) : CDlgNote(parent) {}
    std::function<void(HWND)> m_onInit;

    BOOL OnInitDialog() override {
        BOOL r = CDlgNote::OnInitDialog();
        if (m_onInit) {
            m_onInit(GetSafeHwnd());
        }
        return r;
    }
};

bool CanSetSensor(const uint8_t* a) {
    return (a[0] & 0x01) != 0;
}
bool CanSetProfile(const uint8_t* a) {
    return (a[0] & 0x02) != 0;
}
bool OffersTest(const uint8_t* a) {
    return (a[0] & 0x04) != 0;
}

}  // namespace

std::atomic<int> CDlgCfgSuper::s_testWaitMs{CDlgCfgSuper::kDefaultTestWaitMs};

BEGIN_MESSAGE_MAP(CDlgCfgSuper, CDlgCfgBase)
ON_BN_CLICKED(CDlgCfgSuper::kSaveId, &CDlgCfgSuper::OnSaveButton)
ON_BN_CLICKED(CDlgCfgSuper::kRefreshId, &CDlgCfgSuper::OnRefreshButton)
ON_BN_CLICKED(CDlgCfgSuper::kTestId, &CDlgCfgSuper::OnTestButton)
END_MESSAGE_MAP()

CDlgCfgSuper::CDlgCfgSuper() = default;

CDlgCfgSuper::~CDlgCfgSuper() = default;

const char* CDlgCfgSuper::SensorName(int index) {
    return index >= 0 && index < kSensorCount ? kSensors[index] : "";
}

void CDlgCfgSuper::InitPage() {
    m_channel = -1;
    m_deviceCopy = m_record;
    m_editCopy = nullptr;
    m_command = kCommand;
    m_recordSize = kRecordBytes;
    std::memset(m_ability, 0, sizeof(m_ability));
    int returned = 0;
    if (m_control) {
        // A failed read leaves every bit clear.
        if (m_control->QueryDevAbility(m_login, 150, m_ability, kAbilityBytes, &returned) != 1) {
            std::memset(m_ability, 0, sizeof(m_ability));
        }
    }
    if (CWnd* test = GetDlgItem(kTestId)) {
        test->ShowWindow(OffersTest(m_ability) ? SW_SHOW : SW_HIDE);
    }
    const uint32_t sensorMask = ORLEX::Bytes::loadLE32(m_ability + 4);
    const uint8_t profileMask = m_ability[12];
    EnableControl(kSensorCombo, CanSetSensor(m_ability) && sensorMask != 0);
    EnableControl(kProfileCombo, CanSetProfile(m_ability) && profileMask != 0);
    // The combos sort their items by text; the item data is the index.
    if (auto* sensors = static_cast<CComboBox*>(GetDlgItem(kSensorCombo));
        sensors && CanSetSensor(m_ability)) {
        sensors->ResetContent();
        for (int i = 0; i < kSensorCount; ++i) {
            if ((sensorMask >> i) & 1) {
                int at = sensors->AddString(kSensors[i]);
                sensors->SetItemData(at, static_cast<DWORD_PTR>(i));
            }
        }
        sensors->SetCurSel(0);
    }
    if (auto* profiles = static_cast<CComboBox*>(GetDlgItem(kProfileCombo));
        profiles && CanSetProfile(m_ability)) {
        profiles->ResetContent();
        for (int i = 0; i < 3; ++i) {
            if ((profileMask >> i) & 1) {
                int at = profiles->AddString(kProfiles[i]);
                profiles->SetItemData(at, static_cast<DWORD_PTR>(i));
            }
        }
        profiles->SetCurSel(0);
    }
}

int CDlgCfgSuper::BindFields() {
    if (CanSetSensor(m_ability)) {
        BindField(kSensorCombo, kBindCombo, m_record + 1, kFieldI8, 1);
    }
    if (CanSetProfile(m_ability)) {
        BindField(kProfileCombo, kBindCombo, m_record + 0, kFieldI8, 1);
    }
    return 1;
}

int CDlgCfgSuper::Save() {
    if (MessageBox(LangText("NeedRebootSet"), LangText("strTishi"),
                   MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
        return 0;
    }
    // The window closes only after a write the device took (it used to close
    // whatever the write answered, hiding the failure).
    if (SaveNoPrompt() != 1) {
        MessageBox(LangText("SaveFail"), LangText("Save"), MB_OK | MB_ICONERROR);
        return 0;
    }
    if (m_control) {
        m_control->FireCloseIE(kCloseIeReboot);
    }
    return 1;
}

void CDlgCfgSuper::RunBadPixelTest() {
    if (badpixel::Running() || !m_control) {
        return;
    }
    CTestNote note(this);
    note.m_text = LangText("Testing");
    IPageControl* control = m_control;
    const int login = m_login;
    const int waitMs = s_testWaitMs.load();
    bool started = false;
    // The worker starts once the note box exists, so its end always finds it
    // or finds it gone; it holds copies, never the page.
    note.m_onInit = [&started, control, login, waitMs](HWND hwnd) {
        started = true;
        badpixel::Start(
            [control, login, waitMs] {
                int returned = 0;
                control->AdapterGetDevConfig(login, kTestCommand, -1, nullptr, 0, &returned,
                                             waitMs);
            },
            hwnd);
    };
    note.DoModal();
    if (!started) {
        return;
    }
    if (MessageBox(LangText("TestReboot"), LangText("BadPointTest"), MB_YESNO) == IDYES) {
        m_control->RebootDevice(m_login);
        m_control->FireCloseIE(kCloseIeReboot);
    }
}

void CDlgCfgSuper::OnSaveButton() {
    Save();
}

void CDlgCfgSuper::OnRefreshButton() {
    Refresh();
}

void CDlgCfgSuper::OnTestButton() {
    RunBadPixelTest();
}

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgSuper>(CDlgCfgSuper::kPageId, "CDlgCfgSuper",
                                                   CDlgCfgSuper::IDD));
