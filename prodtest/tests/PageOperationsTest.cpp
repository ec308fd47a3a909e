// The configuration page's device operations and audio tests against devsim:
// night vision and light mode in devsim's camera record, factory defaults,
// the device key, factory data and reboot over the search channel, the
// operations the device library lacks (storage, RTMP, LED, broadcast), and
// talk and listening.

#include <string>

#include "PageStation.h"
#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/WindowSystem.h"
#include "prodtest/AudioTestConfig.h"
#include "prodtest/Resource.h"
#include "testing/Files.h"

namespace {

using mfc::CControlsDriver;
using mfc::CUiDriver;

class PageOperations : public corvalatest::PageStationTest {
protected:
    // The page on list row 0 (devsim line 1, "cam-b"), logged in with video.
    void OpenActivePage() {
        StartStation();
        OpenPage(0);
        ASSERT_NE(m_page->GetPlayHandle(), 0);
        m_driver->Prompter().Clear();
    }
    void Command(int id) {
        m_page->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
        m_driver->PumpUntilIdle();
    }
    // The one box the last command showed.
    mfc::PromptRequest OneBox() {
        auto prompts = Prompts();
        m_driver->Prompter().Clear();
        EXPECT_EQ(prompts.size(), 1u);
        return prompts.empty() ? mfc::PromptRequest{} : prompts.back();
    }
    int Count(const std::string& request) {
        int n = 0;
        for (const auto& l : Requests(0)) {
            n += l.rfind(request, 0) == 0 ? 1 : 0;
        }
        return n;
    }
    // Closes the active device and activates it again (a new login reads the record).
    void Reactivate() {
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(CControlsDriver::ClickTreeItem(Tree(), TreeItem(0), false, true));
            m_driver->PumpUntilIdle();
        }
        ASSERT_NE(m_page->GetLoginHandle(), 0);
    }
};

TEST_F(PageOperations, NightVisionAndLightModeWriteTheirByteOfTheCameraRecord) {
    OpenActivePage();
    ASSERT_EQ(CUiDriver::ComboSelection(*m_page, IDC_IRCUT_MODE), 1);  // devsim's byte 15
    // The mode the device has already: nothing written, no box.
    Command(IDC_SWITCH_IRCUT);
    EXPECT_EQ(Prompts().size(), 0u);
    EXPECT_EQ(Count("set-config"), 0);

    ASSERT_TRUE(m_driver->SelectCombo(*m_page, IDC_IRCUT_MODE, 2));
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_SWITCH_IRCUT));
    mfc::PromptRequest box = OneBox();
    EXPECT_EQ(box.text, "夜视切换成功,已切换IR_CUT模式为:关");
    EXPECT_EQ(box.caption, "夜视切换");
    EXPECT_EQ(box.style & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_TRUE(HasRequest(0, "set-config ch=0 command=231 len=28"));

    ASSERT_TRUE(m_driver->SelectCombo(*m_page, IDC_LIGHT_MODE, 4));
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_SWITCH_LIGHT));
    box = OneBox();
    EXPECT_EQ(box.text, "灯光模式切换成功,已切换模式为:");
    EXPECT_EQ(box.caption, "镜头灯光");
    EXPECT_EQ(Count("set-config"), 2);

    // A new login reads both bytes back from devsim's record.
    ASSERT_TRUE(m_driver->SelectCombo(*m_page, IDC_IRCUT_MODE, 0));
    ASSERT_TRUE(m_driver->SelectCombo(*m_page, IDC_LIGHT_MODE, 0));
    Reactivate();
    EXPECT_EQ(CUiDriver::ComboSelection(*m_page, IDC_IRCUT_MODE), 2);
    EXPECT_EQ(CUiDriver::ComboSelection(*m_page, IDC_LIGHT_MODE), 4);

    // Factory defaults: devsim restores its seed record.
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_RESET_DEVICE));
    box = OneBox();
    EXPECT_EQ(box.text, "恢复默认参数成功");
    EXPECT_EQ(box.caption, "DeviceCtrl");
    EXPECT_EQ(Requests(0).back(), "reset mask=0x80000000");
    Reactivate();
    EXPECT_EQ(CUiDriver::ComboSelection(*m_page, IDC_IRCUT_MODE), 1);
    EXPECT_EQ(CUiDriver::ComboSelection(*m_page, IDC_LIGHT_MODE), 2);

    // Logged out, the device buttons send nothing.
    ASSERT_TRUE(CControlsDriver::ClickTreeItem(Tree(), TreeItem(0), false, true));
    m_driver->PumpUntilIdle();
    size_t before = Requests(0).size();
    for (int id : {IDC_SWITCH_IRCUT, IDC_SWITCH_LIGHT, IDC_RESET_DEVICE, IDC_GET_LED, IDC_SET_RTMP,
                   IDC_AUDIO}) {
        Command(id);
    }
    EXPECT_EQ(Prompts().size(), 0u);
    EXPECT_EQ(Requests(0).size(), before);
}

TEST_F(PageOperations, KeyFactoryDataAndRebootGoOverTheSearchChannel) {
    OpenActivePage();
    // The activation read the key without a box.
    EXPECT_EQ(Text(IDC_DEVICE_KEY), "KEY-000000");

    m_page->SetDlgItemText(IDC_DEVICE_KEY, "KEY-NEW-42");
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_SET_KEY));
    mfc::PromptRequest box = OneBox();
    EXPECT_EQ(box.text, "设置设备密钥成功");
    EXPECT_EQ(box.caption, "SetDevKey");
    m_page->SetDlgItemText(IDC_DEVICE_KEY, "");
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_GET_KEY));
    box = OneBox();
    EXPECT_EQ(box.text, "获取设备密钥成功");
    EXPECT_EQ(box.caption, "GetDevKey");
    EXPECT_EQ(Text(IDC_DEVICE_KEY), "KEY-NEW-42");

    // The factory data reach the device: a new search lists the new name.
    m_page->SetDlgItemText(IDC_DEVICE_NAME, "renamed-unit");
    EXPECT_TRUE(m_page->WriteFactoryInfo());
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_SEARCH));
    FinishSearch(3);
    EXPECT_EQ(Cell(0, 1), "renamed-unit");

    // Reboot: the device confirms and then stays silent for a while.
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_REBOOT));
    box = OneBox();
    EXPECT_EQ(box.text, "重启设备成功");
    EXPECT_EQ(box.caption, "RebootDevice");
    EXPECT_EQ(box.style & MB_ICONMASK, MB_ICONINFORMATION);
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_GET_KEY));
    box = OneBox();
    EXPECT_EQ(box.text, "获取设备密钥失败");
    EXPECT_EQ(box.style & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(Text(IDC_DEVICE_KEY), "KEY-NEW-42");  // a failed read leaves the field

    // Without a selected device nothing identifies it: every write fails.
    Tree().SelectItem(nullptr);
    EXPECT_FALSE(m_page->WriteFactoryInfo());
    EXPECT_FALSE(m_page->WriteDeviceKey());
    std::string key;
    EXPECT_FALSE(m_page->ReadDeviceKey(key));
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_REBOOT));
    EXPECT_EQ(OneBox().text, "重启设备超时!结果未知!");
}

TEST_F(PageOperations, WhatTheDeviceLibraryLacksShowsAsUnsupported) {
    OpenActivePage();
    const std::string unsupported = "设备库不支持此操作";
    // Storage: read at the activation, not supported; the context keeps no text.
    EXPECT_EQ(Text(IDC_STORAGE), unsupported);
    EXPECT_EQ(m_page->GetStorageState(), CDlgConfiguration::StorageState::Unsupported);
    EXPECT_EQ(m_page->GetSelectedDevice()->storage[0], 0);
    EXPECT_EQ(Prompts().size(), 0u);

    struct Case {
        int command;
        const char* caption;
    };
    const Case cases[] = {{IDC_GET_RTMP, "GetDeviceConfig"},
                          {IDC_SET_RTMP, "SetDeviceConfig"},
                          {IDC_GET_LED, "GetDeviceConfig"}};
    for (const Case& c : cases) {
        Command(c.command);
        mfc::PromptRequest box = OneBox();
        EXPECT_EQ(box.text, unsupported) << c.command;
        EXPECT_EQ(box.caption, c.caption) << c.command;
    }
    EXPECT_EQ(CUiDriver::ComboSelection(*m_page, IDC_LED_STATE), -1);  // a failed read clears it
    // An LED state without a selection is refused before anything is tried.
    Command(IDC_SET_LED);
    EXPECT_EQ(OneBox().text, "无效的配置参数");
    ASSERT_TRUE(m_driver->SelectCombo(*m_page, IDC_LED_STATE, 1));
    Command(IDC_SET_LED);
    EXPECT_EQ(OneBox().text, unsupported);
    EXPECT_EQ(CUiDriver::ComboSelection(*m_page, IDC_LED_STATE), -1);
    // An RTMP address that does not fit the record is refused.
    m_page->SetDlgItemText(IDC_RTMP_URL, ("rtmp://10.99.0.1/" + std::string(1010, 'a')).c_str());
    Command(IDC_SET_RTMP);
    mfc::PromptRequest box = OneBox();
    EXPECT_EQ(box.text, "设置RTMP配置信息失败");
    EXPECT_EQ(box.style & MB_ICONMASK, MB_ICONERROR);
    for (const auto& l : Requests(0)) {
        for (const char* command : {"command=258 ", "command=261 ", "command=262 "}) {
            EXPECT_EQ(l.find(command), std::string::npos) << l;  // nothing of these was sent
        }
    }
}

class PageAudio : public PageOperations {
protected:
    void SetUp() override {
        PageOperations::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The audio test configuration and a broadcast file beside the program.
        orlextest::writeFile(ProgramDir() + "QelAudioCfg.ini",
                             std::string("[configuration]\nTYPE=HW2\n[HW2]\n"
                                         "regex=HW2\\.[0-9]\ndevice=G711A:8000:16:1\n"));
        orlextest::writeFile(ProgramDir() + "Broadcast.ulaw", std::string(2000, '\x7f'));
    }
    void Mode(int entry) { ASSERT_TRUE(m_driver->SelectCombo(*m_page, IDC_AUDIO_MODE, entry)); }
};

TEST_F(PageAudio, TalkBroadcastAndListen) {
    OpenActivePage();
    EXPECT_EQ(CUiDriver::ComboSelection(*m_page, IDC_AUDIO_FORMAT), 2);  // G711U
    auto* mode = static_cast<CComboBox*>(CUiDriver::Item(*m_page, IDC_AUDIO_MODE));
    ASSERT_EQ(mode->GetCount(), 3);
    ASSERT_EQ(CUiDriver::ComboSelection(*m_page, IDC_AUDIO_MODE), 0);
    ASSERT_TRUE(AudioTestConfig::Instance()->FindDeviceType(m_page->DeviceType()));

    // Two-way talk: the device gets the talk, the button stops it again.
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_AUDIO));
    EXPECT_NE(m_page->GetAudioHandle(), 0);
    EXPECT_EQ(Text(IDC_AUDIO), "停止");
    EXPECT_TRUE(HasRequest(0, "talk ch=0"));
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_AUDIO));
    EXPECT_EQ(m_page->GetAudioHandle(), 0);
    EXPECT_EQ(Text(IDC_AUDIO), "语音对讲");
    EXPECT_EQ(Prompts().size(), 0u);

    // PCM is not offered for talk.
    ASSERT_TRUE(m_driver->SelectCombo(*m_page, IDC_AUDIO_FORMAT, 0));
    int talks = Count("talk");
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_AUDIO));
    mfc::PromptRequest box = OneBox();
    EXPECT_EQ(box.text, "暂不支持此格式");
    EXPECT_EQ(box.caption, "音频对讲");
    EXPECT_EQ(Count("talk"), talks);
    // During a check nothing at all.
    m_page->SetPageCheckRunning(1);
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_AUDIO));
    EXPECT_EQ(Prompts().size(), 0u);
    m_page->SetPageCheckRunning(0);

    // Broadcast: the device library has none; nothing keeps pumping the file.
    HWND page = m_page->m_hWnd;
    for (int checking : {0, 1}) {
        m_page->SetPageCheckRunning(checking);
        Mode(1);
        ASSERT_TRUE(m_driver->Click(*m_page, IDC_AUDIO));
        EXPECT_EQ(m_page->GetAudioHandle(), 0) << checking;
        EXPECT_FALSE(mfc::IsTimerRunning(page, 100)) << checking;
        EXPECT_FALSE(AudioTestConfig::Instance()->IsBroadcastOpen()) << checking;
        EXPECT_EQ(Text(IDC_AUDIO), "语音对讲");
        if (checking == 0) {
            box = OneBox();
            EXPECT_EQ(box.text, "开始音频广播失败\n设备库不支持此操作");
            EXPECT_EQ(box.caption, "StartBroadcast");
            EXPECT_EQ(box.style & MB_ICONMASK, MB_ICONERROR);
        } else {
            EXPECT_EQ(Prompts().size(), 0u);
        }
    }
    m_page->SetPageCheckRunning(0);

    // Listening to the live video's sound.
    Mode(2);
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_AUDIO));
    EXPECT_NE(m_page->GetAudioHandle(), 0);
    EXPECT_EQ(Text(IDC_AUDIO), "停止");
    ScreenshotOf(*m_page, "corvala_page_audio.png");
    // Closing the device stops the audio before the video.
    ASSERT_TRUE(CControlsDriver::ClickTreeItem(Tree(), TreeItem(0), false, true));
    m_driver->PumpUntilIdle();
    EXPECT_EQ(m_page->GetAudioHandle(), 0);
    EXPECT_EQ(Text(IDC_AUDIO), "语音对讲");
    EXPECT_EQ(Prompts().size(), 0u);
}

}  // namespace
