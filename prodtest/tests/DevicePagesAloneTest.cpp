// The engineering and preview pages opened alone (no main dialog, no
// devices): layout and captions in both languages, keys, the close box, the
// login fields; and the records the pages build, as tables.

#include <cstring>
#include <memory>

#include "CorvalaStation.h"
#include "PageTestSupport.h"
#include "bedrock/ByteOrder.h"
#include "platform/mfc/CUiDriver.h"
#include "prodtest/CDlgDebuger.h"
#include "prodtest/CDlgDeviceMonitor.h"
#include "prodtest/DeviceRecords.h"
#include "prodtest/PageMode.h"
#include "prodtest/Resource.h"
#include "testing/Files.h"

namespace {

using mfc::CUiDriver;

struct PageKind {
    const char* name;
    UINT templateId;
    PageMode mode;
};
const PageKind kDebuger = {"debuger", IDD_DEBUGER, DEBUGER};
const PageKind kMonitor = {"devmonitor", IDD_DEVICEMONITOR, DEVICEMONITOR};

class DevicePageAlone : public corvalatest::ProgramFolderTest {
protected:
    void TearDown() override {
        corvalatest::CloseTestDialog(m_driver.get(), m_page.get());
        m_page.reset();
        g_PageMode = CONFIGURATION;
        corvalatest::ProgramFolderTest::TearDown();
    }
    void Open(const PageKind& kind) {
        corvalatest::PrepareProgramAlone();
        g_PageMode = kind.mode;
        if (kind.mode == DEBUGER) {
            m_page = std::make_unique<CDlgDebuger>();
        } else {
            m_page = std::make_unique<CDlgDeviceMonitor>();
        }
        ASSERT_TRUE(m_driver->OpenModeless(*m_page, kind.templateId));
        m_driver->PumpUntilIdle();
    }
    std::string Text(int id) { return CUiDriver::Text(*m_page, id).str(); }
    std::vector<mfc::PromptRequest> Prompts() { return m_driver->Prompter().Prompts(); }

    std::unique_ptr<CDlgDevicePage> m_page;
};

struct LayoutCase {
    const char* name;
    PageKind kind;
    const char* language;
};

class DevicePageLayout : public DevicePageAlone,
                         public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(DevicePageLayout, OrderlyWithTheirCaptions) {
    const LayoutCase& c = GetParam();
    WriteIni("language", "LangContext", c.language);
    Open(c.kind);
    EXPECT_GT(corvalatest::ExpectOrderlyLayout(*m_page), 50u);
    bool english = *c.language != 0;
    bool monitor = c.kind.mode == DEVICEMONITOR;
    CString title;
    m_page->GetWindowText(title);
    EXPECT_EQ(title, english ? "Device Configuration" : monitor ? "设备预览" : "设备配置");
    EXPECT_EQ(Text(IDC_PTZ_GROUP), english ? "PTZ" : "云台");
    EXPECT_EQ(Text(IDC_TXT_SOFTWARE), english ? "Software" : "软件版本");
    EXPECT_EQ(Text(IDC_TXT_IP_ADDRESS), english ? "IP address" : "IP地址");
    // Labels without a key keep the resource's text.
    EXPECT_EQ(Text(IDC_TXT_DNS1), "DNS1");
    if (monitor) {
        EXPECT_EQ(Text(IDC_REBOOT), english ? "Reboot" : "远程重启");
        EXPECT_EQ(CUiDriver::ComboSelection(*m_page, IDC_AUDIO_FORMAT), 2);  // G711U
        EXPECT_EQ(CUiDriver::ComboSelection(*m_page, IDC_AUDIO_MODE), 0);
        EXPECT_EQ(CUiDriver::ComboSelection(*m_page, IDC_IRCUT_MODE), 0);
        for (int id : {IDC_AUDIO, IDC_SWITCH_IRCUT, IDC_RESET_DEVICE}) {
            EXPECT_FALSE(CUiDriver::IsEnabled(*m_page, id)) << id;
        }
        EXPECT_TRUE(CUiDriver::IsEnabled(*m_page, IDC_REBOOT));
    } else {
        EXPECT_EQ(Text(IDC_SET_NETWORK), english ? "Modify" : "修改");
        EXPECT_EQ(Text(IDC_DBG_TXT_PRODUCT_ID), "产品ID:");
    }
    for (int id : {IDC_OPEN_DEVICE, IDC_PTZ_WIPER, IDC_PTZ_ASSISTANCE, IDC_PTZ_AUTO}) {
        EXPECT_FALSE(CUiDriver::IsEnabled(*m_page, id)) << id;
    }
    EXPECT_EQ(CUiDriver::ComboSelection(*m_page, IDC_PTZ_SPEED), 4);
    EXPECT_EQ(m_page->GetPtzSpeed(), 5);
    // Alone the page has no devices: nothing opens.
    EXPECT_EQ(m_page->GetLoginHandle(), 0);
    ScreenshotOf(*m_page, std::string("corvala_") + c.kind.name + "_layout_" +
                              (english ? "en" : "zh") + ".png");
}

INSTANTIATE_TEST_SUITE_P(Pages, DevicePageLayout,
                         ::testing::Values(LayoutCase{"DebugerZh", kDebuger, ""},
                                           LayoutCase{"DebugerEn", kDebuger, "CorvalaLang_en.ini"},
                                           LayoutCase{"MonitorZh", kMonitor, ""},
                                           LayoutCase{"MonitorEn", kMonitor, "CorvalaLang_en.ini"}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return info.param.name;
                         });

class DevicePageKinds : public DevicePageAlone, public ::testing::WithParamInterface<PageKind> {};

TEST_P(DevicePageKinds, EscapeAndEnterNeverCloseAndClosingAsksFirst) {
    Open(GetParam());
    ASSERT_TRUE(m_driver->PressKey(*m_page, 0, VK_ESCAPE));
    ASSERT_TRUE(m_driver->PressKey(*m_page, IDC_LOGIN_ACCOUNT, VK_RETURN));
    m_driver->PumpUntilIdle();
    EXPECT_TRUE(m_page->IsWindowVisible());
    EXPECT_EQ(Prompts().size(), 0u);

    m_driver->Prompter().Answer(IDNO);
    m_page->SendMessage(WM_CLOSE);
    m_driver->PumpUntilIdle();
    ASSERT_EQ(Prompts().size(), 1u);
    const mfc::PromptRequest box = Prompts()[0];
    EXPECT_EQ(box.text, "确定要退出[设备配置]吗？");
    EXPECT_EQ(box.caption, "退出提示");
    EXPECT_EQ(box.style & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(box.style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(box.style & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
    EXPECT_TRUE(m_page->GetSafeHwnd() && m_page->IsWindowVisible());

    m_driver->Prompter().Answer(IDYES);
    m_page->SendMessage(WM_CLOSE);
    m_driver->PumpUntilIdle();
    EXPECT_FALSE(m_page->GetSafeHwnd() && m_page->IsWindowVisible());
}

// The account is the setting at every keystroke; the password box shows the
// device-password secret and writes nothing by typing (a login must prove it).
TEST_P(DevicePageKinds, AccountIsWrittenPerKeystrokeThePasswordNever) {
    WriteIni("public", "UserName", "operator");
    Open(GetParam());
    EXPECT_EQ(Text(IDC_LOGIN_ACCOUNT), "operator");
    EXPECT_EQ(Text(IDC_LOGIN_PASSWORD), "morvu462");
    EXPECT_NE(m_page->GetDlgItem(IDC_LOGIN_PASSWORD)->GetStyle() & ES_PASSWORD, 0u);
    CUiDriver::Item(*m_page, IDC_LOGIN_ACCOUNT)->SetWindowText("");
    ASSERT_TRUE(m_driver->Type(*m_page, IDC_LOGIN_ACCOUNT, "qa"));
    EXPECT_NE(orlextest::readText(IniPath()).find("UserName=qa"), std::string::npos);
    ASSERT_TRUE(m_driver->Type(*m_page, IDC_LOGIN_PASSWORD, "Zq-7"));
    EXPECT_EQ(orlextest::readText(IniPath()).find("Zq-7"), std::string::npos);
    EXPECT_EQ(orlextest::readText(DataDir() + "secrets.ini").find("Zq-7"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Pages, DevicePageKinds, ::testing::Values(kDebuger, kMonitor),
                         [](const ::testing::TestParamInfo<PageKind>& info) {
                             return info.param.name;
                         });

TEST_F(DevicePageAlone, IdentityButtonsDoNothingLoggedOut) {
    Open(kDebuger);
    for (int id : {IDC_DBG_GET_IDENTITY, IDC_DBG_SET_IDENTITY}) {
        ASSERT_TRUE(m_driver->Click(*m_page, id));
    }
    m_driver->PumpUntilIdle();
    EXPECT_EQ(Prompts().size(), 0u);
}

// Without a selected device the search-channel writes go out without ids:
// camclient refuses at once, and the failure boxes say so.
TEST_F(DevicePageAlone, SearchChannelCommandsWithoutADeviceFail) {
    Open(kDebuger);
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_SET_NETWORK));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(Prompts().size(), 2u);
    EXPECT_EQ(Prompts()[0].text, "修改网络参数超时!结果未知!");
    EXPECT_EQ(Prompts()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(Prompts()[1].text, "请重新搜索设备以便更新网络参数!");
    for (const auto& p : Prompts()) {
        EXPECT_EQ(p.caption, "SetNetInfo");
    }
    m_page->DestroyWindow();
    m_driver->Prompter().Clear();

    Open(kMonitor);
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_REBOOT));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].text, "重启设备超时!结果未知!");
    EXPECT_EQ(Prompts()[0].caption, "RebootDevice");
    // Full screen needs video; the talk, night-vision and reset buttons a login.
    ASSERT_TRUE(m_driver->DoubleClick(*m_page, IDC_VIDEO));
    m_driver->PumpUntilIdle();
    EXPECT_FALSE(static_cast<CDlgDeviceMonitor&>(*m_page).IsFullScreen());
}

TEST(DevicePageRecords, IdentityAndStorageRecords) {
    // Each text is cut to its field; a text that fills it carries no NUL.
    QCHELPER::DeviceIdentityRecord identity = QCHELPER::IdentityRecord(
        "PID-0123456789ABCDEF", std::string(130, 'r'), "DEVICE-IDENTIFIER-0123456789-ABCDEF");
    EXPECT_EQ(std::string(identity.productId, 16), "PID-0123456789AB");
    EXPECT_EQ(std::string(identity.deviceIdentifier, 32), "DEVICE-IDENTIFIER-0123456789-ABC");
    EXPECT_EQ(std::string(identity.registrationCode, 128), std::string(128, 'r'));
    EXPECT_EQ(std::string(identity.unused, 128), std::string(128, '\0'));
    QCHELPER::DeviceIdentityRecord shortOnes = QCHELPER::IdentityRecord("P1", "R1", "D1");
    EXPECT_STREQ(shortOnes.productId, "P1");
    EXPECT_STREQ(shortOnes.registrationCode, "R1");
    EXPECT_STREQ(shortOnes.deviceIdentifier, "D1");

    struct Entry {
        uint32_t capacity;
        uint8_t unitByte;
    };
    struct StorageCase {
        const char* name;
        uint32_t count;
        std::vector<Entry> entries;
        const char* text;
    };
    const StorageCase storage[] = {
        {"TwoDisksInGB", 2, {{32, 0x20}, {64, 0x2F}}, "96GB"},
        {"NoEntries", 0, {{5, 0x20}}, "0"},
        {"LastUnitWins", 2, {{16, 0x10}, {2, 0x30}}, "18TB"},
        {"AnUnknownUnitShowsTheEarlierOne", 2, {{16, 0x10}, {2, 0x50}}, "18MB"},
        // 64-bit total: three full capacities pass the 32-bit range.
        {"PastTheIntRange",
         3,
         {{0xFFFFFFFF, 0x20}, {0xFFFFFFFF, 0x20}, {0xFFFFFFFF, 0x20}},
         "12884901885GB"},
        // An entry count past the record's sixteen entries reads sixteen.
        {"CountPastTheRecord", 4000, std::vector<Entry>(16, {1, 0x20}), "16GB"},
    };
    for (const StorageCase& c : storage) {
        uint8_t info[QCHELPER::kStorageRecordSize] = {};
        ORLEX::Bytes::storeLE32(info + 4, c.count);
        for (size_t i = 0; i < c.entries.size(); ++i) {
            uint8_t* entry = info + 8 + 148 * i;
            ORLEX::Bytes::storeLE32(entry + 8, c.entries[i].capacity);
            entry[16] = c.entries[i].unitByte;
        }
        EXPECT_EQ(QCHELPER::StorageText(info, sizeof info, QCHELPER::StorageUnits::Last), c.text)
            << c.name;
    }
}

}  // namespace
