// The remote record dialog and the download box on a scripted adapter, for
// what the simulator does not do: a search page that does not move forward,
// pictures (play refused, a refused view download), and a progress query
// that keeps failing.

#include <gtest/gtest.h>

#include <cstring>

#include "ControlTestSupport.h"
#include "FakeSdk.h"
#include "bedrock/ByteOrder.h"
#include "browserctl/control/CKQ410Ctrl.h"
#include "browserctl/core/CLangIni.h"
#include "browserctl/dialogs/CDlgDownRecFile.h"
#include "browserctl/dialogs/CDlgRRecFile.h"
#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CUiDriver.h"
#include "platform/mfc/tests/UiTestBase.h"

// Ends the Qt application after the last test of the program.
static auto* const g_uiEnvironment = ::testing::AddGlobalTestEnvironment(new uitest::UiEnvironment);

namespace {

using mfc::CUiDriver;

// Answers the record search by command with one page of 16 entries that all
// end where the query starts (or pictures of mode 1).
class CSearchSdk final : public kq410test::CFakeSdk {
public:
    CSearchSdk() {
        for (const char* op : {"Login", "StartListen", "Logout", "StopListen", "QueryDevAbility",
                               "SetNotifyCallBack"}) {
            SetResult(op, 1);
        }
        SetAbility(130, {1});
    }
    int GetDevConfig(int login, unsigned command, int channel, void* buffer, unsigned size,
                     unsigned* returned, int wait, intptr_t input, int reserved) override {
        CFakeSdk::GetDevConfig(login, command, channel, buffer, size, returned, wait, input,
                               reserved);
        if (command != recfile::kSearchCommand || input == 0 || size < recfile::kAnswerSize) {
            return -1;
        }
        const auto* q = reinterpret_cast<const uint8_t*>(input);
        const unsigned entries = q[0] == recfile::kPictures ? 2 : 16;
        auto* out = static_cast<uint8_t*>(buffer);
        const auto word = [q](int at) { return ORLEX::Bytes::loadLE32(q + at); };
        for (unsigned i = 0; i < entries; ++i) {
            uint8_t* e = out + i * recfile::kEntrySize;
            std::memcpy(e, q, recfile::kEntrySize);
            // Start and end both at the query's start: the next page would start there again.
            std::snprintf(reinterpret_cast<char*>(e + 68), 80,
                          "%u_%u-%u-%u-%u-%u-%u_%u-%u-%u-%u-%u-%u_0_0_0_0_0_%u_64", q[2], word(4),
                          word(8), word(12), word(20), word(24), word(28), word(4), word(8),
                          word(12), word(20), word(24), word(28), i % 6);
        }
        *returned = entries * recfile::kEntrySize;
        return 1;
    }
};

class RecFileScriptedTest : public kq410test::ControlFoldersTest {
protected:
    void SetUp() override {
        ControlFoldersTest::SetUp();
        CUiDriver::EnsureApplication();
        CoInitialize(nullptr);
        ASSERT_TRUE(
            m_host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0));
        m_fake.SetChannels(2);
        CSearchSdk* fake = &m_fake;
        CKQ410Ctrl::SetAdapterFactory([fake] {
            CtlAdapterFactory f;
            f.create = [fake](int) -> CSDKBase* { return fake; };
            f.destroy = [](CSDKBase*) {};
            return f;
        });
        m_dispatch = com::CreateObject<CKQ410Ctrl>(com::ProcessModule());
        m_control = com::ObjectOf<CKQ410Ctrl>(m_dispatch);
        ASSERT_NE(m_control, nullptr);
        ASSERT_TRUE(m_control->CreateControlWindow(m_host, CRect(0, 0, 800, 600)));
        int channels = 0;
        ASSERT_EQ(
            m_control->Engine().Login("nvr", "10.1.2.3", 37777, "admin", "pw", &m_login, &channels),
            1);
    }
    void TearDown() override {
        m_dialog.reset();
        m_dispatch.Release();
        m_host.DestroyWindow();
        CKQ410Ctrl::SetAdapterFactory({});
        ControlFoldersTest::TearDown();
    }
    CDlgRRecFile& Open() {
        m_dialog = std::make_unique<CDlgRRecFile>(m_control);
        SDK_DEVICEINFO info{};
        m_control->Engine().GetDeviceInfoCopy(m_login, &info);
        m_dialog->SetDevice(m_login, 2, info);
        EXPECT_TRUE(m_dialog->Open(m_control));
        return *m_dialog;
    }
    std::vector<std::string> PromptTexts() {
        std::vector<std::string> out;
        for (const auto& p : m_driver.Prompter().Prompts()) {
            out.push_back(p.text);
        }
        return out;
    }

    CSearchSdk m_fake;
    CWnd m_host;
    CComPtr<IDispatch> m_dispatch;
    CKQ410Ctrl* m_control = nullptr;
    int m_login = 0;
    std::unique_ptr<CDlgRRecFile> m_dialog;
    CUiDriver m_driver;
};

TEST_F(RecFileScriptedTest, APageThatDoesNotAdvanceEndsTheChannel) {
    CDlgRRecFile& d = Open();
    ASSERT_TRUE(d.SearchByCommand());
    m_fake.ClearCalls();
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kSearch));
    // One query per channel, each page kept.
    EXPECT_EQ(m_fake.CallsOf("GetDevConfig").size(), 2U);
    ASSERT_EQ(d.Results().size(), 32U);
    EXPECT_EQ(d.Results()[16]->channel, 1U);
}

TEST_F(RecFileScriptedTest, PicturesRefusePlayAndARefusedViewSaysWhy) {
    CDlgRRecFile& d = Open();
    ASSERT_TRUE(m_driver.SelectCombo(d, CDlgRRecFile::kModeCombo, 1));
    EXPECT_TRUE(CUiDriver::IsEnabled(d, 667));  // the search by command offers alarm pictures
    EXPECT_EQ(CUiDriver::Text(d, 666).str(), CLangIni::Instance()->GetString("AllPic"));
    ASSERT_TRUE(m_driver.SelectCombo(d, CDlgRRecFile::kChannelCombo, 1));
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kSearch));
    ASSERT_EQ(d.Results().size(), 2U);
    auto& list = *static_cast<CListCtrl*>(CUiDriver::Item(d, CDlgRRecFile::kList));
    EXPECT_EQ(list.GetItemText(1, 5).str(), CLangIni::Instance()->GetString("str_WAIBUBAOJING"));
    ASSERT_TRUE(mfc::CControlsDriver::ClickListItem(list, 0, 1));
    m_driver.Prompter().Clear();
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kPlay));
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{m_control->GetLangTextById(344).str()});

    // The device refuses the download: the fixed text, then the engine's reason.
    m_driver.Prompter().Clear();
    m_fake.SetErrorCode(0x80000003);
    ASSERT_TRUE(mfc::CControlsDriver::ClickListItem(list, 0, 1, false, true));
    const auto prompts = PromptTexts();
    ASSERT_EQ(prompts.size(), 1U);
    EXPECT_EQ(prompts[0].rfind("Path empty , fail download!!", 0), 0U) << prompts[0];
    EXPECT_EQ(d.DownloadHandle(), 0);
}

TEST_F(RecFileScriptedTest, DownloadBoxShowsOneErrorPerRunOfFailures) {
    m_fake.SetErrorCode(0x80000003);
    CDlgDownRecFile box(m_control);
    box.m_download = 77;
    box.m_control = m_control;
    ASSERT_TRUE(m_driver.OpenModeless(box, CDlgDownRecFile::IDD, m_control));
    for (int tick = 0; tick < 5; ++tick) {
        ASSERT_TRUE(m_driver.FireTimer(box, CDlgDownRecFile::kPollTimer));
    }
    const auto prompts = m_driver.Prompter().Prompts();
    ASSERT_EQ(prompts.size(), 1U);
    EXPECT_EQ(prompts[0].caption, "Error");
    box.DestroyWindow();
}

}  // namespace
