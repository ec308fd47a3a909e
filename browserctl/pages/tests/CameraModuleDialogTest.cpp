// The camera-module dialog of ShowCameraCfgDlg headless against the memory
// device's control: the rights check of the launcher, the sensor without
// OSD, the live writes (one per settled slider value, one per click), a
// refused write that is sent again with the next change, the enable rules,
// and the frequency question answered both ways.

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/media/CDlgCfgCameraImageMJ.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"

namespace {

using pagestest::DeviceCall;
using pagestest::FakePageControl;

constexpr uint32_t kCmd = CDlgCfgCameraImageMJ::kCommand;
constexpr uint32_t kCmdFactory = 0x80000261;

// Switches off (3) but OSD on; manual exposure with auto shutter off; white balance auto.
std::vector<uint8_t> ModuleRecord() {
    std::vector<uint8_t> r = pagestest::Pattern(59, 92);
    const uint8_t head[20] = {3, 2, 3, 2, 3, 3, 3, 3, 8, 3, 7, 1, 9, 3, 10, 0, 1, 0x5A, 3, 3};
    std::copy(head, head + 20, r.begin());
    ORLEX::Bytes::storeLE32(r.data() + 20, 128);
    ORLEX::Bytes::storeLE32(r.data() + 24, 64);
    return r;
}

class CameraModuleDialogTest : public pagestest::PagesUiTest {
protected:
    void SetUp() override {
        PagesUiTest::SetUp();
        control.SetRecord(kCmd, -1, ModuleRecord());
    }
    // Runs the dialog through the launcher; script acts in it.
    void Run(const std::function<void(CDialog&)>& script) {
        driver.ExpectModal(CDlgCfgCameraImageMJ::IDD, script);
        EXPECT_EQ(CDlgCfgCameraImageMJ::ShowCameraCfgDlg(&control, 3, nullptr), 0);
    }
    std::vector<DeviceCall> Writes() {
        std::vector<DeviceCall> out;
        for (const DeviceCall& c : control.CallsOf("set")) {
            if (c.id == kCmd) {
                out.push_back(c);
            }
        }
        return out;
    }
    // A drag over the slider: thumb moves, then the release.
    void Drag(CDialog& d, int id, std::initializer_list<int> positions) {
        CWnd* slider = mfc::CUiDriver::Item(d, id);
        int last = 0;
        for (int p : positions) {
            slider->SendMessage(TBM_SETPOS, TRUE, p);
            d.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, p),
                          reinterpret_cast<LPARAM>(slider->GetSafeHwnd()));
            last = p;
        }
        d.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, last),
                      reinterpret_cast<LPARAM>(slider->GetSafeHwnd()));
        d.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, last),
                      reinterpret_cast<LPARAM>(slider->GetSafeHwnd()));
    }

    FakePageControl control;
};

TEST_F(CameraModuleDialogTest, ShowsTheRecordWithItsRules) {
    Run([&](CDialog& d) {
        EXPECT_EQ(mfc::CUiDriver::CheckState(d, 1112), BST_CHECKED);  // 2 = on
        EXPECT_EQ(mfc::CUiDriver::CheckState(d, 1150), BST_UNCHECKED);
        EXPECT_EQ(Text(d, 982), "strShoudong");
        EXPECT_EQ(Text(d, 1157), "10");
        EXPECT_EQ(Text(d, 1121), "128");
        EXPECT_TRUE(mfc::CUiDriver::Item(d, 1108)->IsWindowEnabled());   // manual: aperture
        EXPECT_TRUE(mfc::CUiDriver::Item(d, 1105)->IsWindowEnabled());   // auto shutter off
        EXPECT_FALSE(mfc::CUiDriver::Item(d, 1103)->IsWindowEnabled());  // white balance auto
        EXPECT_TRUE(mfc::CUiDriver::Item(d, 1112)->IsWindowEnabled());
        Screenshot(d, "camera_module_dialog");
        // White balance to manual: the gains; exposure to auto: neither aperture nor shutter.
        EXPECT_TRUE(driver.SelectCombo(d, 1155, 0));
        EXPECT_TRUE(mfc::CUiDriver::Item(d, 1103)->IsWindowEnabled());
        EXPECT_TRUE(driver.SelectCombo(d, 982, 0));
        EXPECT_FALSE(mfc::CUiDriver::Item(d, 1108)->IsWindowEnabled());
        EXPECT_FALSE(mfc::CUiDriver::Item(d, 1105)->IsWindowEnabled());
        EXPECT_TRUE(driver.Click(d, 969));
    });
    EXPECT_TRUE(control.closedWith.empty());
}

TEST_F(CameraModuleDialogTest, SensorWithoutOsdDisablesItsRows) {
    std::vector<uint8_t> factory(34, 0);
    factory[1] = 29;
    control.SetRecord(kCmdFactory, -1, factory);
    Run([&](CDialog& d) {
        for (int id : {1240, 1112, 1119, 1116, 1241, 1158, 1115, 1242}) {
            EXPECT_FALSE(mfc::CUiDriver::Item(d, id)->IsWindowEnabled()) << id;
        }
        EXPECT_TRUE(mfc::CUiDriver::Item(d, 1150)->IsWindowEnabled());
        EXPECT_TRUE(driver.Click(d, 969));
    });
    // Another sensor, or no factory record: every row enabled.
    factory[1] = 28;
    control.SetRecord(kCmdFactory, -1, factory);
    Run([&](CDialog& d) {
        EXPECT_TRUE(mfc::CUiDriver::Item(d, 1112)->IsWindowEnabled());
        EXPECT_TRUE(driver.Click(d, 969));
    });
}

TEST_F(CameraModuleDialogTest, ChangesGoOutOnceEach) {
    Run([&](CDialog& d) {
        Drag(d, 1106, {9, 11, 12});  // one write, on the release
        ASSERT_EQ(Writes().size(), 1u);
        EXPECT_EQ(Writes()[0].channel, 0);
        EXPECT_EQ(Writes()[0].bytes[8], 12);
        Drag(d, 1106, {12});  // nothing changed: nothing written
        EXPECT_EQ(Writes().size(), 1u);
        EXPECT_TRUE(driver.Click(d, 1150));
        EXPECT_TRUE(driver.Click(d, 1150));
        ASSERT_EQ(Writes().size(), 3u);
        EXPECT_EQ(Writes()[1].bytes[0], 2);
        EXPECT_EQ(Writes()[2].bytes[0], 3);
        EXPECT_TRUE(driver.SelectCombo(d, 990, 2));
        ASSERT_EQ(Writes().size(), 4u);
        EXPECT_EQ(Writes()[3].bytes[3], 3);
        // Bytes no control shows go back as read.
        const std::vector<uint8_t> seeded = ModuleRecord();
        EXPECT_EQ(Writes()[3].bytes[17], seeded[17]);
        EXPECT_TRUE(std::equal(seeded.begin() + 28, seeded.end(), Writes()[3].bytes.begin() + 28));
        EXPECT_TRUE(driver.Click(d, 969));
    });
    EXPECT_TRUE(Prompts().empty());
}

TEST_F(CameraModuleDialogTest, RefusedWriteIsReportedAndSentAgain) {
    control.FailWrite(kCmd);
    Run([&](CDialog& d) {
        EXPECT_TRUE(driver.Click(d, 1150));
        EXPECT_EQ(Prompts(), std::vector<std::string>{"Save|SaveFail|16"});
        control.ClearFaults();
        EXPECT_TRUE(driver.Click(d, 1113));
        ASSERT_EQ(Writes().size(), 2u);
        // The second write carries both changes.
        EXPECT_EQ(Writes()[1].bytes[0], 2);
        EXPECT_EQ(Writes()[1].bytes[2], 2);
        EXPECT_TRUE(driver.Click(d, 969));
    });
    EXPECT_EQ((*control.Record(kCmd, 0))[0], 2);
}

TEST_F(CameraModuleDialogTest, FrequencyAsksForTheRestart) {
    struct Row {
        const char* name;
        int item;
        int answer;   // 0: no question expected
        bool refuse;  // the write is refused
        size_t writes;
        std::vector<int> closed;
        const char* shown;  // the list afterwards
    };
    const Row rows[] = {
        {"the same frequency asks nothing", 0, 0, false, 0, {}, "50HZ"},
        {"No writes nothing", 1, IDNO, false, 0, {}, "50HZ"},
        {"Yes writes and closes", 1, IDYES, false, 1, {3}, "60HZ"},
        {"a refused write closes nothing", 1, IDYES, true, 1, {}, "50HZ"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        control.calls.clear();
        control.closedWith.clear();
        control.ClearFaults();
        driver.Prompter().Clear();
        if (row.refuse) {
            control.FailWrite(kCmd);
        }
        Run([&](CDialog& d) {
            if (row.answer != 0) {
                driver.Prompter().Answer(row.answer);
            }
            EXPECT_TRUE(driver.SelectCombo(d, 1161, row.item));
            EXPECT_EQ(Text(d, 1161), row.shown);
            EXPECT_TRUE(driver.Click(d, 969));
        });
        EXPECT_EQ(Writes().size(), row.writes);
        if (row.writes == 1) {
            EXPECT_EQ(Writes()[0].bytes[15], 1);
        }
        EXPECT_EQ(control.closedWith, row.closed);
        std::vector<std::string> boxes;
        if (row.answer != 0) {
            boxes.push_back("strTishi|NeedRebootSet|48");
        }
        if (row.refuse) {
            boxes.push_back("Save|SaveFail|16");
        }
        EXPECT_EQ(Prompts(), boxes);
    }
}

// In mask mode the dialog needs bit 0 of the rights mask, as the configuration window does.
TEST_F(CameraModuleDialogTest, LauncherChecksTheRight) {
    control.SetAbility(40, {1});
    std::vector<uint8_t> rights(32, 0);
    control.SetAbility(51, rights);
    EXPECT_EQ(CDlgCfgCameraImageMJ::ShowCameraCfgDlg(&control, 3, nullptr), 0);
    EXPECT_TRUE(control.CallsOf("get").empty());  // no dialog, no read
    rights[12] = 0x01;
    control.SetAbility(51, rights);
    Run([&](CDialog& d) { EXPECT_TRUE(driver.Click(d, 969)); });
    EXPECT_EQ(control.CallsOf("get").size(), 1u);
}

TEST_F(CameraModuleDialogTest, SensorWithoutOsdOnDevsim) {
    pagestest::DevsimDevice device("channels=1 profile=camera,mask-rights,dome,sensor-29",
                                   Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    driver.ExpectModal(CDlgCfgCameraImageMJ::IDD, [&](CDialog& d) {
        EXPECT_FALSE(mfc::CUiDriver::Item(d, 1112)->IsWindowEnabled());
        EXPECT_FALSE(mfc::CUiDriver::Item(d, 1115)->IsWindowEnabled());
        // A click goes out with channel 0 and lands in the device's one record.
        EXPECT_TRUE(driver.Click(d, 1150));
        EXPECT_TRUE(driver.Click(d, 969));
    });
    CDlgCfgCameraImageMJ::ShowCameraCfgDlg(&device.Control(), device.Login(), nullptr);
    EXPECT_EQ(device.Stored(kCmd, -1).at(0), 2);
    EXPECT_TRUE(driver.Failures().empty());
}

TEST_F(CameraModuleDialogTest, ChineseScreenshotOnDevsim) {
    pagestest::DevsimDevice device("channels=1 profile=camera,mask-rights,dome",
                                   Host().GetSafeHwnd(), true);
    ASSERT_TRUE(device.ok());
    driver.ExpectModal(CDlgCfgCameraImageMJ::IDD, [&](CDialog& d) {
        EXPECT_EQ(mfc::CUiDriver::CheckState(d, 1112), BST_CHECKED);
        Screenshot(d, "camera_module_dialog_chs");
        EXPECT_TRUE(driver.Click(d, 969));
    });
    EXPECT_EQ(CDlgCfgCameraImageMJ::ShowCameraCfgDlg(&device.Control(), device.Login(), nullptr),
              0);
    EXPECT_TRUE(driver.Failures().empty());
}

}  // namespace
