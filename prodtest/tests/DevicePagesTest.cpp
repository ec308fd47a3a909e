// The engineering page (141) and the preview page (142) against devsim,
// over the station's main dialog: opened by a double-click in their page
// modes, their trees, opening, switching and closing devices, login
// failures, the network write, the identity buttons, the device key and
// storage, night vision, reset, reboot, talk, full screen, the Wi-Fi test by
// hand with a real iperf 2 client; and the encoding page (228) behind the
// configuration page's button 1122 over camclient.

#include <QImage>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <regex>

#include "PageTestSupport.h"
#include "ToolStation.h"
#include "camclient/QELSdkApi.h"
#include "platform/mfc/CControlsDriver.h"
#include "prodtest/CDlgBandwidth.h"
#include "prodtest/CDlgDebuger.h"
#include "prodtest/CDlgDeviceMonitor.h"
#include "prodtest/CDlgEncodeCfg.h"
#include "prodtest/PageMode.h"
#include "prodtest/Resource.h"
#include "prodtest/TextConvert.h"
#include "testing/Files.h"

namespace {

using mfc::CControlsDriver;
using mfc::CUiDriver;

const char* const kUnsupported = "设备库不支持此操作";

class DevicePages : public corvalatest::ToolStationTest {
protected:
    void TearDown() override {
        if (m_page && m_page->GetSafeHwnd()) {
            m_page->DestroyWindow();
        }
        m_page.reset();
        g_PageMode = CONFIGURATION;
        corvalatest::ToolStationTest::TearDown();
    }
    // devsim (each simulator with a control file), the main dialog with its
    // first search done.
    void StartStation() {
        StartToolDevices();
        OpenDialog();
        FinishSearch(3);
    }
    // The main dialog's page-mode combo, as the operator sets it.
    void SetPageMode(PageMode mode) {
        static_cast<CComboBox*>(CUiDriver::Item(*m_dlg, IDC_PAGE_MODE))->SetCurSel(mode);
    }
    // Selects list row, then opens a page of type Page modeless over the main
    // dialog (as the double-click would, without its modal loop), and waits
    // for the preselected device's login.
    template <typename Page>
    Page& OpenPage(int row, bool waitForVideo = true) {
        EXPECT_TRUE(CControlsDriver::ClickListItem(List(), row, 1));
        g_PageMode = std::is_same<Page, CDlgDebuger>::value ? DEBUGER : DEVICEMONITOR;
        auto page = std::make_unique<Page>(m_dlg.get());
        Page& ref = *page;
        m_page = std::move(page);
        UINT id = std::is_same<Page, CDlgDebuger>::value ? IDD_DEBUGER : IDD_DEVICEMONITOR;
        EXPECT_TRUE(m_driver->OpenModeless(*m_page, id, m_dlg.get()));
        if (waitForVideo) {
            EXPECT_TRUE(m_driver->PumpUntil([&] { return m_page->GetPlayHandle() != 0; }, 10000));
        }
        m_driver->PumpUntilIdle();
        return ref;
    }
    // Double-clicks list row in page mode mode; script runs inside the page
    // that opens once the preselected device shows video, and closes it.
    template <typename Page>
    void RunPageFromList(PageMode mode, int row, const std::function<void(Page&)>& script) {
        SetPageMode(mode);
        bool ran = false;
        m_driver->ExpectModal([&](CDialog& dialog) {
            ran = true;
            auto* page = dynamic_cast<Page*>(&dialog);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(m_driver->PumpUntil([&] { return page->GetPlayHandle() != 0; }, 10000));
            m_driver->PumpUntilIdle();
            script(*page);
        });
        ASSERT_TRUE(CControlsDriver::ClickListItem(List(), row, 1, false, true));
        m_driver->PumpUntilIdle();
        EXPECT_TRUE(ran);
    }
    CTreeCtrl& Tree(CWnd& page) {
        return *static_cast<CTreeCtrl*>(CUiDriver::Item(page, IDC_DEVICE_TREE));
    }
    HTREEITEM TreeItem(CWnd& page, int i) {
        HTREEITEM item = Tree(page).GetRootItem();
        while (item && i-- > 0) {
            item = Tree(page).GetNextSiblingItem(item);
        }
        return item;
    }
    void DoubleClickItem(int i) {
        ASSERT_TRUE(
            CControlsDriver::ClickTreeItem(Tree(*m_page), TreeItem(*m_page, i), false, true));
        m_driver->PumpUntilIdle();
    }
    std::string Text(int id) { return CUiDriver::Text(*m_page, id).str(); }
    std::vector<mfc::PromptRequest> Prompts() { return m_driver->Prompter().Prompts(); }
    // How many journal lines of list row start with what.
    int CountRequests(int row, const std::string& what) {
        int n = 0;
        for (const auto& l : Requests(row)) {
            n += l.rfind(what, 0) == 0 ? 1 : 0;
        }
        return n;
    }
    // Whether the text of tree item i is drawn red (a screenshot of page).
    bool ItemIsRed(CWnd& page, int i, const std::string& shotName) {
        ScreenshotOf(page, shotName);
        QImage shot = corvalatest::LoadShot(shotName);
        RECT rect;
        EXPECT_TRUE(CControlsDriver::TreeItemRect(Tree(page), TreeItem(page, i), rect));
        rect.left += 36;  // the text lies right of the 32-pixel icon
        return corvalatest::ShareOfColour(shot, rect, qRgb(255, 0, 0), 70) > 0.01;
    }

    std::unique_ptr<CDlgDevicePage> m_page;
};

// ---- Engineering page -----------------------------------------------------------------------

TEST_F(DevicePages, DoubleClickInDebugerModeOpensTheEngineeringPageOnItsDevice) {
    StartStation();
    // The preselected device opens without a further click.
    RunPageFromList<CDlgDebuger>(DEBUGER, 1, [&](CDlgDebuger& page) {
        ASSERT_EQ(page.Devices().size(), 3u);
        ASSERT_EQ(Tree(page).GetCount(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Tree(page).GetItemText(TreeItem(page, i)).str(), Cell(i, 2));
        }
        EXPECT_EQ(Tree(page).GetSelectedItem(), TreeItem(page, 1));
        EXPECT_EQ(page.CurrentItem(), TreeItem(page, 1));
        EXPECT_TRUE(HasRequest(1, "login user=admin"));
        EXPECT_EQ(CountRequests(1, "live ch=0"), 1);
        EXPECT_EQ(CUiDriver::Text(page, IDC_SOFTWARE_VERSION), "V2.0.1");
        EXPECT_EQ(CUiDriver::Text(page, IDC_HARDWARE_VERSION), "HW2.1");
        EXPECT_EQ(CUiDriver::Text(page, IDC_IP_ADDRESS), Cell(1, 2));
        EXPECT_EQ(CUiDriver::Text(page, IDC_NET_PORT), "9008");
        EXPECT_FALSE(CUiDriver::Text(page, IDC_SUBNET_MASK).IsEmpty());
        EXPECT_TRUE(ItemIsRed(page, 1, "corvala_debuger_zh.png"));
        EXPECT_FALSE(ItemIsRed(page, 0, "corvala_debuger_zh.png"));
        // The PTZ buttons address this page's login.
        CQelPTZButton& up = page.PtzButton(0);
        up.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        up.PostMessage(WM_LBUTTONUP, 0, 0);
        m_driver->PumpUntilIdle();
        EXPECT_EQ(up.LastCommand().handle, page.GetLoginHandle());
        EXPECT_EQ(up.SentCount(), 2);
        page.SendMessage(WM_CLOSE);  // the box's first button: Yes
    });
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].text, "确定要退出[设备配置]吗？");
    std::vector<std::string> requests = Requests(1);
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2], "stream-stop");
    EXPECT_EQ(requests.back(), "logout");
}

TEST_F(DevicePages, WithShowAllTheTreeListsTheCheckedRowsAndOpensTheDoubleClickedOne) {
    WriteIni("configuration", "showAll", "1");
    StartStation();
    ASSERT_TRUE(CControlsDriver::ToggleListCheck(List(), 0));
    // The double-click checks row 2 too.
    RunPageFromList<CDlgDebuger>(DEBUGER, 2, [&](CDlgDebuger& page) {
        ASSERT_EQ(Tree(page).GetCount(), 2u);
        EXPECT_EQ(Tree(page).GetItemText(TreeItem(page, 0)).str(), Cell(0, 2));
        EXPECT_EQ(Tree(page).GetItemText(TreeItem(page, 1)).str(), Cell(2, 2));
        EXPECT_EQ(page.CurrentItem(), TreeItem(page, 1));
        EXPECT_TRUE(HasRequest(2, "login user=admin"));
        EXPECT_FALSE(HasRequest(0, "login user=admin"));
        page.EndDialog(IDCANCEL);
    });
}

TEST_F(DevicePages, DoubleClicksCloseTheOpenDeviceAndSwitchToAnother) {
    StartStation();
    CDlgDebuger& page = OpenPage<CDlgDebuger>(0);
    ASSERT_EQ(page.CurrentItem(), TreeItem(page, 0));
    DoubleClickItem(0);
    std::vector<std::string> requests = Requests(0);
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2], "stream-stop");
    EXPECT_EQ(requests.back(), "logout");
    EXPECT_EQ(page.CurrentItem(), nullptr);
    EXPECT_EQ(page.GetLoginHandle(), 0);
    EXPECT_FALSE(ItemIsRed(page, 0, "corvala_debuger_closed.png"));

    DoubleClickItem(2);
    EXPECT_TRUE(HasRequest(2, "login user=admin"));
    EXPECT_EQ(page.CurrentItem(), TreeItem(page, 2));
    EXPECT_NE(page.GetPlayHandle(), 0);
    EXPECT_EQ(Text(IDC_IP_ADDRESS), Cell(2, 2));
    DoubleClickItem(1);
    EXPECT_EQ(Requests(2).back(), "logout");
    EXPECT_EQ(page.CurrentItem(), TreeItem(page, 1));
    EXPECT_EQ(Prompts().size(), 0u);
}

TEST_F(DevicePages, NetworkWriteShowsItsBoxPairAndANewSearchShowsTheChange) {
    StartStation();
    OpenPage<CDlgDebuger>(0);
    CUiDriver::Item(*m_page, IDC_DNS1)->SetWindowText("10.99.0.53");
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_SET_NETWORK));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(Prompts().size(), 2u);
    EXPECT_EQ(Prompts()[0].text, "修改网络参数成功");
    EXPECT_EQ(Prompts()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(Prompts()[1].text, "请重新搜索设备以便更新网络参数!");
    for (const auto& p : Prompts()) {
        EXPECT_EQ(p.caption, "SetNetInfo");
    }

    // A device that stopped answering: the time-out box, then the reminder.
    SetMissing(SimOfRow(0), true);
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_SET_NETWORK));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(Prompts().size(), 4u);
    EXPECT_EQ(Prompts()[2].text, "修改网络参数超时!结果未知!");
    EXPECT_EQ(Prompts()[2].style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(Prompts()[3].text, "请重新搜索设备以便更新网络参数!");
    SetMissing(SimOfRow(0), false);

    // The tree keeps the old values; a new search shows the new ones.
    std::string address = Cell(0, 2);
    m_page->DestroyWindow();
    m_page.reset();
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_SEARCH));
    FinishSearch(3);
    QCHELPER::DeviceContexts contexts;
    m_dlg->GetDeviceContexts(contexts, false);
    bool found = false;
    for (const auto& c : contexts) {
        if (QCHELPER::DeviceAddress(c->record) == address) {
            found = true;
            EXPECT_EQ(QCHELPER::FieldText(c->record.payload.dns1, 16), "10.99.0.53");
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(DevicePages, IdentityButtonsSayTheDeviceLibraryLacksTheCommands) {
    StartStation();
    OpenPage<CDlgDebuger>(0);
    CUiDriver::Item(*m_page, IDC_DBG_PRODUCT_ID)->SetWindowText("PID-1");
    size_t journal = Requests(0).size();
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_DBG_GET_IDENTITY));
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_DBG_SET_IDENTITY));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(Prompts().size(), 2u);
    EXPECT_EQ(Prompts()[0].caption, "getDeviceConfig");
    EXPECT_EQ(Prompts()[1].caption, "SetDeviceConfig");
    for (const auto& p : Prompts()) {
        EXPECT_EQ(p.text, kUnsupported);
        EXPECT_EQ(p.style & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    }
    EXPECT_EQ(Text(IDC_DBG_PRODUCT_ID), "PID-1");
    // No configuration request reached the device (live video may still be starting).
    const std::vector<std::string> after = Requests(0);
    for (size_t i = journal; i < after.size(); ++i) {
        for (const char* config : {"get-config", "set-config", "transact"}) {
            EXPECT_NE(after[i].rfind(config, 0), 0u) << after[i];
        }
    }
}

// ---- Both pages -----------------------------------------------------------------------------

struct LoginCase {
    const char* name;
    bool monitor;
};

class DevicePageLogin : public DevicePages, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(DevicePageLogin, AFailedLoginMarksTheItemAndAProvenPasswordIsKept) {
    std::vector<std::string> lines = corvalatest::ThreeDevices();
    for (std::string& l : lines) {
        l = std::regex_replace(l, std::regex("password=morvu462"), "password=Zx-42");
    }
    StartDevices(lines);
    OpenDialog();
    FinishSearch(3);
    if (GetParam().monitor) {
        OpenPage<CDlgDeviceMonitor>(0, false);
    } else {
        OpenPage<CDlgDebuger>(0, false);
    }
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].caption, "Login");
    EXPECT_EQ(Prompts()[0].text, "登录设备失败,错误的用户名或密码!");
    EXPECT_EQ(Prompts()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    // The item is marked all the same; no video, the device buttons stay off.
    EXPECT_EQ(m_page->CurrentItem(), TreeItem(*m_page, 0));
    EXPECT_EQ(m_page->GetPlayHandle(), 0);
    EXPECT_EQ(CountRequests(0, "live"), 0);
    if (GetParam().monitor) {
        EXPECT_FALSE(CUiDriver::IsEnabled(*m_page, IDC_AUDIO));
        // The device key comes over the search channel, without a login.
        EXPECT_EQ(Text(IDC_DEVICE_KEY), "KEY-000000");
    }
    // A second double-click only clears the marking.
    DoubleClickItem(0);
    EXPECT_EQ(m_page->CurrentItem(), nullptr);
    EXPECT_EQ(CountRequests(0, "login"), 1);
    EXPECT_EQ(Prompts().size(), 1u);

    // The right password logs in, and only then becomes the setting.
    CUiDriver::Item(*m_page, IDC_LOGIN_PASSWORD)->SetWindowText("");
    ASSERT_TRUE(m_driver->Type(*m_page, IDC_LOGIN_PASSWORD, "Zx-42"));
    EXPECT_EQ(orlextest::readText(DataDir() + "secrets.ini").find("Zx-42"), std::string::npos);
    DoubleClickItem(0);
    EXPECT_NE(m_page->GetLoginHandle(), 0);
    EXPECT_NE(orlextest::readText(DataDir() + "secrets.ini").find("Password=Zx-42"),
              std::string::npos);
    EXPECT_EQ(orlextest::readText(IniPath()).find("Zx-42"), std::string::npos);
    EXPECT_EQ(Prompts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Pages, DevicePageLogin,
                         ::testing::Values(LoginCase{"Debuger", false}, LoginCase{"Monitor", true}),
                         [](const ::testing::TestParamInfo<LoginCase>& info) {
                             return info.param.name;
                         });

// ---- Preview page ---------------------------------------------------------------------------

TEST_F(DevicePages, DoubleClickInMonitorModeOpensThePreviewPageWithKeyAndStorage) {
    StartStation();
    RunPageFromList<CDlgDeviceMonitor>(DEVICEMONITOR, 1, [&](CDlgDeviceMonitor& page) {
        EXPECT_EQ(page.CurrentItem(), TreeItem(page, 1));
        EXPECT_EQ(CUiDriver::Text(page, IDC_DEVICE_NAME), "cam-c");
        EXPECT_EQ(CUiDriver::Text(page, IDC_MAC), "02-00-00-00-00-0C");
        EXPECT_EQ(CUiDriver::Text(page, IDC_UUID), "UUID-C");
        EXPECT_EQ(CUiDriver::Text(page, IDC_CMEI), "CMEI0000000C");
        EXPECT_EQ(CUiDriver::Text(page, IDC_IP_ADDRESS), Cell(1, 2));
        EXPECT_EQ(CUiDriver::Text(page, IDC_NET_PORT), "9008");
        EXPECT_FALSE(CUiDriver::Text(page, IDC_DEVICE_NUMBER).IsEmpty());
        // The key over the search channel, into the box and the context.
        EXPECT_EQ(CUiDriver::Text(page, IDC_DEVICE_KEY), "KEY-000000");
        QCHELPER::DeviceContextPtr device = page.GetSelectedDevice();
        ASSERT_TRUE(device);
        EXPECT_EQ(QCHELPER::FieldText(device->deviceKey, sizeof device->deviceKey), "KEY-000000");
        // camclient does not read the storage (command 258): the field says so.
        EXPECT_EQ(CUiDriver::Text(page, IDC_STORAGE), kUnsupported);
        EXPECT_EQ(QCHELPER::FieldText(device->storage, sizeof device->storage), "");
        EXPECT_EQ(CUiDriver::Text(page, IDC_WIFI_SIGNAL), "");
        for (int id : {IDC_AUDIO, IDC_SWITCH_IRCUT, IDC_RESET_DEVICE}) {
            EXPECT_TRUE(CUiDriver::IsEnabled(page, id)) << id;
        }
        EXPECT_TRUE(ItemIsRed(page, 1, "corvala_devmonitor_zh.png"));
        page.SendMessage(WM_CLOSE);
    });
    EXPECT_EQ(Requests(1).back(), "logout");
}

TEST_F(DevicePages, NightVisionWritesOnlyAnotherMode) {
    StartStation();
    CDlgDeviceMonitor& page = OpenPage<CDlgDeviceMonitor>(0);
    // devsim's camera record starts with IR-cut mode 1.
    ASSERT_TRUE(m_driver->SelectCombo(page, IDC_IRCUT_MODE, 1));
    ASSERT_TRUE(m_driver->Click(page, IDC_SWITCH_IRCUT));
    m_driver->PumpUntilIdle();
    EXPECT_EQ(Prompts().size(), 0u);
    EXPECT_EQ(CountRequests(0, "set-config"), 0);

    ASSERT_TRUE(m_driver->SelectCombo(page, IDC_IRCUT_MODE, 2));
    ASSERT_TRUE(m_driver->Click(page, IDC_SWITCH_IRCUT));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].text, "夜视切换成功,已切换IR_CUT模式为:关");
    EXPECT_EQ(Prompts()[0].caption, "夜视切换");
    EXPECT_TRUE(HasRequest(0, "set-config ch=0 command=231 len=28"));
    uint8_t camera[28] = {};
    int returned = 0;
    ASSERT_EQ(
        QELSDK_GetDeviceConfig(page.GetLoginHandle(), 260, 0, camera, sizeof camera, &returned), 1);
    EXPECT_EQ(camera[15], 2);
}

TEST_F(DevicePages, ResetAndRebootReportTheirResults) {
    StartStation();
    CDlgDeviceMonitor& page = OpenPage<CDlgDeviceMonitor>(0);
    ASSERT_TRUE(m_driver->Click(page, IDC_RESET_DEVICE));
    m_driver->PumpUntilIdle();
    EXPECT_TRUE(HasRequest(0, "reset mask=0x80000000"));
    ASSERT_TRUE(m_driver->Click(page, IDC_REBOOT));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(Prompts().size(), 2u);
    EXPECT_EQ(Prompts()[0].text, "恢复默认参数成功");
    EXPECT_EQ(Prompts()[0].caption, "DeviceCtrl");
    EXPECT_EQ(Prompts()[1].text, "重启设备成功");
    EXPECT_EQ(Prompts()[1].caption, "RebootDevice");
    for (const auto& p : Prompts()) {
        EXPECT_EQ(p.style & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    }
    // devsim reboots: its search channel is silent for a while.
    char key[76];
    const orlextest::DevsimDevice& d = m_sim->devices()[SimOfRow(0)];
    const uint16_t ids[2] = {d.id0, d.id1};
    EXPECT_EQ(QELSDK_AdvDeviceConfig(ids, 1280, nullptr, 0, key, sizeof key, 300), -101);
}

TEST_F(DevicePages, TalkStartsStopsAndRefusesWhatItCannotDo) {
    StartStation();
    CDlgDeviceMonitor& page = OpenPage<CDlgDeviceMonitor>(0);
    ASSERT_TRUE(m_driver->Click(page, IDC_AUDIO));
    m_driver->PumpUntilIdle();
    EXPECT_NE(page.GetTalkHandle(), 0);
    EXPECT_TRUE(HasRequest(0, "talk ch=0"));
    EXPECT_EQ(Text(IDC_AUDIO), "停止");
    ASSERT_TRUE(m_driver->Click(page, IDC_AUDIO));
    m_driver->PumpUntilIdle();
    EXPECT_EQ(page.GetTalkHandle(), 0);
    EXPECT_EQ(Text(IDC_AUDIO), "语音对讲");
    EXPECT_EQ(Prompts().size(), 0u);

    ASSERT_TRUE(m_driver->SelectCombo(page, IDC_AUDIO_FORMAT, 0));  // PCM
    ASSERT_TRUE(m_driver->Click(page, IDC_AUDIO));
    ASSERT_TRUE(m_driver->SelectCombo(page, IDC_AUDIO_FORMAT, 1));  // G711A
    ASSERT_TRUE(m_driver->SelectCombo(page, IDC_AUDIO_MODE, 1));    // monitor
    ASSERT_TRUE(m_driver->Click(page, IDC_AUDIO));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(Prompts().size(), 2u);
    EXPECT_EQ(Prompts()[0].text, "暂不支持此格式");
    EXPECT_EQ(Prompts()[0].caption, "音频对讲");
    EXPECT_EQ(Prompts()[1].text, "暂不支持");
    EXPECT_EQ(Prompts()[1].caption, "StartTalk");
    EXPECT_EQ(CountRequests(0, "talk"), 1);

    // Closing the device stops a running talk.
    ASSERT_TRUE(m_driver->SelectCombo(page, IDC_AUDIO_MODE, 0));
    ASSERT_TRUE(m_driver->Click(page, IDC_AUDIO));
    m_driver->PumpUntilIdle();
    ASSERT_NE(page.GetTalkHandle(), 0);
    DoubleClickItem(0);
    EXPECT_EQ(page.GetTalkHandle(), 0);
    EXPECT_EQ(Text(IDC_AUDIO), "语音对讲");
    EXPECT_FALSE(CUiDriver::IsEnabled(page, IDC_AUDIO));
    EXPECT_EQ(Requests(0).back(), "logout");
}

TEST_F(DevicePages, VideoGoesFullScreenAndEscapeBringsThePageBack) {
    StartStation();
    CDlgDeviceMonitor& page = OpenPage<CDlgDeviceMonitor>(0);
    CRect before;
    page.GetWindowRect(&before);
    RECT videoBefore = corvalatest::RectInPage(page, IDC_VIDEO);
    ASSERT_TRUE(m_driver->DoubleClick(page, IDC_VIDEO));
    m_driver->PumpUntilIdle();
    ASSERT_TRUE(page.IsFullScreen());
    RECT video = corvalatest::RectInPage(page, IDC_VIDEO);
    EXPECT_EQ(video.left, 0);
    EXPECT_EQ(video.top, 0);
    EXPECT_EQ(video.right, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(video.bottom, ::GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(corvalatest::VisibleControls(page).size(), 1u);  // the video alone
    ScreenshotOf(page, "corvala_devmonitor_fullscreen.png");

    ASSERT_TRUE(m_driver->PressKey(page, 0, VK_ESCAPE));
    m_driver->PumpUntilIdle();
    EXPECT_FALSE(page.IsFullScreen());
    CRect after;
    page.GetWindowRect(&after);
    EXPECT_EQ(after.Width(), before.Width());
    EXPECT_EQ(after.Height(), before.Height());
    RECT videoAfter = corvalatest::RectInPage(page, IDC_VIDEO);
    EXPECT_EQ(videoAfter.right - videoAfter.left, videoBefore.right - videoBefore.left);
    EXPECT_EQ(videoAfter.bottom, videoBefore.bottom);
    for (int id : {IDC_DEVICE_TREE, IDC_PTZ_GROUP, IDC_STORAGE, IDC_REBOOT, IDC_LOGIN_ACCOUNT}) {
        EXPECT_TRUE(CUiDriver::IsVisible(page, id)) << id;
    }
    ASSERT_TRUE(m_driver->PressKey(page, 0, VK_ESCAPE));
    m_driver->PumpUntilIdle();
    EXPECT_TRUE(page.IsWindowVisible());
}

TEST_F(DevicePages, ADeviceOpenedEarlierShowsItsKeyFromTheContext) {
    StartStation();
    CDlgDeviceMonitor& page = OpenPage<CDlgDeviceMonitor>(0);
    ASSERT_EQ(Text(IDC_DEVICE_KEY), "KEY-000000");
    DoubleClickItem(2);
    ASSERT_EQ(page.CurrentItem(), TreeItem(page, 2));
    // The first device no longer answers; selecting it shows what it gave.
    SetMissing(SimOfRow(0), true);
    CUiDriver::Item(page, IDC_DEVICE_KEY)->SetWindowText("");
    Tree(page).SelectItem(TreeItem(page, 0));
    m_driver->PumpUntilIdle();
    EXPECT_EQ(Text(IDC_DEVICE_KEY), "KEY-000000");
    EXPECT_EQ(Text(IDC_DEVICE_NAME), Cell(0, 1));
    SetMissing(SimOfRow(0), false);
}

TEST_F(DevicePages, WifiTestRunsByHandWithoutTakingItsResults) {
    const char* const iperf = "/usr/bin/iperf";
    if (access(iperf, X_OK) != 0) {
        GTEST_SKIP() << "iperf (2) is not installed";
    }
    // "iperfq" beside the program, as the build puts it.
    std::filesystem::create_symlink(iperf, ProgramDir() + "iperfq");
    StartStation();
    CDlgDeviceMonitor& page = OpenPage<CDlgDeviceMonitor>(0);  // cam-b, deviceAddr(0)
    pid_t client = 0;
    pid_t server = 0;
    std::string output;
    m_driver->ExpectModal([&](CDialog& dialog) {
        auto* wifi = dynamic_cast<CDlgBandwidth*>(&dialog);
        ASSERT_NE(wifi, nullptr);
        auto shown = [&] { return CUiDriver::Text(dialog, IDC_BANDWIDTH_OUTPUT).str(); };
        ASSERT_TRUE(m_driver->PumpUntil(
            [&] { return shown().find("Server listening") != std::string::npos; }, 10000))
            << shown();
        // No automatic mode and no duration: no start request, no retry timer.
        EXPECT_EQ(wifi->StartRequests(), 0);
        EXPECT_FALSE(m_driver->FireTimer(dialog, TIMER_BANDWIDTH_RETRY));
        // The operator starts the test and the device's iperf client.
        ASSERT_TRUE(m_driver->Click(dialog, IDC_BANDWIDTH_START));
        EXPECT_EQ(wifi->StartRequests(), 1);
        client =
            m_lab->spawnInDevice(0, iperf,
                                 {"-c", orlextest::NetnsLab::stationAddr(), "-p", "5001", "-t", "3",
                                  "-i", "1", "-b", "20M", "-o", m_folder->path() + "/client.txt"});
        ASSERT_GT(client, 0);
        ASSERT_TRUE(m_driver->PumpUntil(
            [&] { return shown().find("Mbits/sec") != std::string::npos; }, 10000))
            << shown();
        output = shown();
        server = wifi->ServerPid();
        dialog.SendMessage(WM_CLOSE);
    });
    ASSERT_TRUE(m_driver->Click(page, IDC_WIFI_TEST));
    m_driver->PumpUntilIdle();
    if (client > 0) {
        orlextest::NetnsLab::stopProcess(client);
    }
    // The device's own connection was measured; the page's field stays empty.
    EXPECT_NE(output.find("connected with " + orlextest::NetnsLab::deviceAddr(0)),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("(已忽略"), std::string::npos) << output;
    EXPECT_EQ(Text(IDC_WIFI_SIGNAL), "");
    // Closing the dialog ended its iperf.
    ASSERT_GT(server, 0);
    EXPECT_EQ(::kill(server, 0), -1);
}

// ---- Encoding page over camclient -----------------------------------------------------------

TEST_F(DevicePages, EncodingPageSaysTheDeviceLibraryLacksItsRecords) {
    StartStation();
    ASSERT_TRUE(CControlsDriver::ClickListItem(List(), 0, 1));
    corvalatest::TestPage config(m_dlg.get());
    ASSERT_TRUE(m_driver->OpenModeless(config, IDD_CONFIGURATION, m_dlg.get()));
    ASSERT_TRUE(m_driver->PumpUntil([&] { return config.GetPlayHandle() != 0; }, 10000));
    size_t journal = Requests(0).size();
    bool ran = false;
    m_driver->ExpectModal([&](CDialog& dialog) {
        ran = true;
        EXPECT_NE(dynamic_cast<CDlgEncodeCfg*>(&dialog), nullptr);
        m_driver->PumpUntilIdle();
        EXPECT_FALSE(CUiDriver::IsEnabled(dialog, IDC_ENC_SAVE));
        ASSERT_EQ(Prompts().size(), 1u);
        EXPECT_EQ(Prompts()[0].text, kUnsupported);
        EXPECT_EQ(Prompts()[0].caption, "提示");
        ScreenshotOf(dialog, "corvala_encode_camclient.png");
        dialog.SendMessage(WM_CLOSE);
    });
    // Button 1122 is hidden on the page; its command opens the encoding page.
    config.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ENCODE_CONFIG, BN_CLICKED), 0);
    m_driver->PumpUntilIdle();
    EXPECT_TRUE(ran);
    EXPECT_EQ(Requests(0).size(), journal);  // nothing was sent
    config.DestroyWindow();
    m_driver->PumpUntilIdle();
}

}  // namespace
