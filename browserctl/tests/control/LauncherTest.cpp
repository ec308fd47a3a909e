// The dialogs the control's methods open, on a scripted adapter: which
// dialog, modal or modeless, what it is handed and the result; the
// configuration window's rights check through a double of the window; the
// upgrade file check and the file filters; the video password map.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ControlFixture.h"
#include "bedrock/ByteOrder.h"
#include "browserctl/pages/analysis/CDlgTorel.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/media/CDlgSetVideoPWD.h"
#include "browserctl/pages/ptz/CDlgPTZAdvCfg.h"
#include "browserctl/pages/system/CDlgLog.h"
#include "browserctl/pages/system/CDlgSoftUpdate.h"
#include "browserctl/pages/system/CDlgUser.h"
#include "testing/Files.h"

namespace {

using kq410test::CFakeSdk;
using kq410test::ControlTest;

constexpr DISPID kCloseIE = 19;

std::vector<unsigned char> Rights(uint32_t mask) {
    std::vector<unsigned char> r(32, 0);
    ORLEX::Bytes::storeLE32(r.data() + 12, mask);
    return r;
}

class LauncherTest : public ControlTest {
protected:
    void TearDown() override {
        EXPECT_TRUE(m_driver.Failures().empty());
        m_control->DestroyAllDialog();
        ControlTest::TearDown();
    }
    std::string File(const std::string& name, const std::string& bytes) {
        const std::string path = Dir().file(name);
        EXPECT_TRUE(orlextest::writeFile(path, bytes));
        return path;
    }
    // Live video of channel (0-based) in pane 0.
    void ShowLive(int channel) {
        m_control->m_iViewWnd = 1;
        m_control->m_iWndChan[0] = channel + 1;
        ASSERT_EQ(Call("StartView"), 1);
    }
    mfc::CUiDriver m_driver;
};

TEST_F(LauncherTest, ModelessDialogsAreHandedTheLoginAndLaidOut) {
    const int login = Login();
    ASSERT_EQ(Call("ShowDlgTorel"), 1);
    auto* torel = dynamic_cast<CDlgTorel*>(m_control->ModelessDialog(CDlgTorel::IDD));
    ASSERT_NE(torel, nullptr);
    EXPECT_EQ(torel->GetLogin(), login);
    EXPECT_NE(torel->GetStyle() & WS_VISIBLE, 0U);

    // The log overlay: every other dialog goes; a top-level window at the
    // control's top-left corner.
    ASSERT_EQ(Call("OverlayDlgLog"), 1);
    EXPECT_EQ(m_control->ModelessDialog(CDlgTorel::IDD), nullptr);
    CWnd* log = m_control->ModelessDialog(CDlgLog::IDD);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->GetStyle() & WS_CHILD, 0U);
    EXPECT_NE(log->GetStyle() & WS_VISIBLE, 0U);
    CRect control;
    m_control->GetWindowRect(&control);
    CRect placed;
    log->GetWindowRect(&placed);
    EXPECT_EQ(placed.TopLeft(), control.TopLeft());
    EXPECT_EQ(dynamic_cast<CDlgLog*>(log)->GetLogin(), login);

    ASSERT_EQ(Call("OverlayDlgUser"), 1);
    EXPECT_EQ(m_control->ModelessDialog(CDlgLog::IDD), nullptr);
    auto* user = dynamic_cast<CDlgUser*>(m_control->ModelessDialog(CDlgUser::IDD));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetUserName().str(), "admin");

    // Without a known login name the user overlay is refused, the others are gone.
    m_control->m_iID = login + 1;
    EXPECT_EQ(Call("OverlayDlgUser"), 0);
    EXPECT_EQ(m_control->ModelessDialog(CDlgUser::IDD), nullptr);
}

TEST_F(LauncherTest, ThePtzPresetsWindowNeedsBit5AndALivePaneOfTheLogin) {
    const int login = Login();
    m_fake->SetAbility(51, Rights(0x1F));
    m_control->m_iChaOpe = 3;
    ShowLive(2);
    ASSERT_EQ(Call("OverlayDlgLog"), 1);
    // Without bit 5 nothing is destroyed.
    EXPECT_EQ(Call("ShowPTZAdvCfgDlg"), 0);
    EXPECT_NE(m_control->ModelessDialog(CDlgLog::IDD), nullptr);

    m_fake->SetAbility(51, Rights(0x20));
    ASSERT_EQ(Call("ShowPTZAdvCfgDlg"), 1);
    EXPECT_EQ(m_control->ModelessDialog(CDlgLog::IDD), nullptr);
    auto* ptz = dynamic_cast<CDlgPTZAdvCfg*>(m_control->ModelessDialog(CDlgPTZAdvCfg::IDD));
    ASSERT_NE(ptz, nullptr);
    EXPECT_EQ(ptz->m_login, login);
    EXPECT_EQ(ptz->m_channel, 2);

    // A channel no pane shows live: the other dialogs are gone, nothing opens.
    m_control->m_iChaOpe = 5;
    EXPECT_EQ(Call("ShowPTZAdvCfgDlg"), 0);
    EXPECT_EQ(m_control->ModelessDialog(CDlgPTZAdvCfg::IDD), nullptr);
    // The same channel on another login is not this login's live pane.
    m_control->m_iChaOpe = 3;
    m_control->m_iID = login + 1;
    EXPECT_EQ(Call("ShowPTZAdvCfgDlg"), 0);
    EXPECT_EQ(Call("DestroyAllDialog"), 1);
}

TEST_F(LauncherTest, ModalDialogsAndTheirResults) {
    const int login = Login();
    struct Row {
        const char* method;
        std::vector<COleVariant> args;
        UINT dialog;  // 0: none
        long result;
    };
    m_fake->SetAbility(40, {1});
    m_fake->SetAbility(51, Rights(0x1));
    const std::vector<Row> rows = {
        {"ShowAboutDlg", {}, 263, 0},
        {"ShowCameraCfgDlg", {COleVariant(static_cast<long>(login)), COleVariant(1L)}, 415, 0},
        {"SoftUpdateByLogID", {COleVariant(static_cast<long>(login))}, 261, 0},
    };
    for (const Row& r : rows) {
        bool ran = false;
        m_driver.ExpectModal(r.dialog, [&](CDialog& d) {
            ran = true;
            d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(Call(r.method, r.args), r.result) << r.method;
        EXPECT_TRUE(ran) << r.method;
        for (const std::string& f : m_driver.Failures()) {
            ADD_FAILURE() << r.method << ": " << f;
        }
    }
    // The camera dialog needs the configuration right.
    m_fake->SetAbility(51, Rights(0x20));
    EXPECT_EQ(Call("ShowCameraCfgDlg", {COleVariant(static_cast<long>(login)), COleVariant(1L)}),
              0);
}

TEST_F(LauncherTest, UpgradeFilesByTheirFirstBytes) {
    struct Row {
        const char* bytes;
        size_t size;
        bool accepted;
    };
    const std::vector<Row> rows = {
        {"\xAE\xB2\xB1\xF5....", 8, true}, {"\x44\x48..", 4, true},
        {"\x50\x4B\x03\x04", 4, true},     {"\x55...", 4, true},
        {"\xC0\x80..", 4, true},           {"\xAE\xB2\xB1\xF6", 4, false},
        {"\x50\x4B\x03", 3, false},        {"\x4B\x51..", 4, false},
    };
    int n = 0;
    for (const Row& r : rows) {
        const std::string path =
            File("f" + std::to_string(n++) + ".bin", std::string(r.bytes, r.size));
        EXPECT_EQ(CKQ410Ctrl::IsUpgradeFileAccepted(path), r.accepted) << n;
    }
    EXPECT_FALSE(CKQ410Ctrl::IsUpgradeFileAccepted(Dir().file("missing.bin")));
}

TEST_F(LauncherTest, SoftUpdateDlgAsksChecksAndRunsTheUpgradeDialog) {
    const int login = Login();
    auto& prompter = m_driver.Prompter();
    const std::string bad = File("bad.bin", "\xAE\xB2\xB1\xF6 rest");
    const std::string good = File("good.ufg", "\xAE\xB2\xB1\xF5 rest of the package");

    prompter.Answer(IDNO);
    EXPECT_EQ(Call("SoftUpdateDlg", {COleVariant(static_cast<long>(login)), COleVariant("x")}), 0);
    prompter.Answer(IDYES);
    prompter.Answer(IDOK, bad);
    prompter.Answer(IDOK);
    EXPECT_EQ(Call("SoftUpdateDlg", {COleVariant(static_cast<long>(login)), COleVariant("x")}), 0);
    auto prompts = prompter.Prompts();
    ASSERT_EQ(prompts.size(), 4U);
    EXPECT_EQ(prompts[0].text, "确定升级吗?");
    EXPECT_EQ(prompts[0].style & 0xF, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(prompts[2].filter,
              "upf Files (*.upf)|*.upf|upf Files (*.bin)|*.bin|All Files (*.*)|*.*||");
    EXPECT_EQ(prompts[3].text, "升级文件错误!");

    // An accepted file goes to the upgrade dialog with the path given.
    m_fake->SetResult("StartUpgrade", 1);
    prompter.Clear();
    prompter.Answer(IDYES);
    prompter.Answer(IDOK, good);
    m_driver.ExpectModal(CDlgSoftUpdate::IDD, [&](CDialog& d) {
        EXPECT_EQ(mfc::CUiDriver::Text(d, 647).str(), good);
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(Call("SoftUpdateDlg", {COleVariant(static_cast<long>(login)), COleVariant("x")}), 1);
    ASSERT_EQ(EventsOf(kCloseIE).size(), 1U);
    EXPECT_EQ(EventsOf(kCloseIE)[0].args[0].lVal, 4);
}

TEST_F(LauncherTest, SoftUpdateByLogIDChecksTheFileTheUserPicks) {
    const int login = Login();
    // A package the upgrade dialog alone would take, refused by the control's check.
    const std::string path = File("other.ufg", "\x4B\x51 other package");
    auto& prompter = m_driver.Prompter();
    m_driver.ExpectModal(CDlgSoftUpdate::IDD, [&](CDialog& d) {
        prompter.Answer(IDOK, path);
        EXPECT_TRUE(m_driver.Click(d, 643));  // choose
        EXPECT_TRUE(m_driver.Click(d, 644));  // start
        m_driver.Click(d, IDCANCEL);
    });
    EXPECT_EQ(Call("SoftUpdateByLogID", {COleVariant(static_cast<long>(login))}), 0);
    bool refused = false;
    for (const auto& p : prompter.Prompts()) {
        refused = refused || p.text == "升级文件错误!";
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(m_fake->CallsOf("StartUpgrade").empty());
}

TEST_F(LauncherTest, SelectUpdateFileFilters) {
    auto& prompter = m_driver.Prompter();
    prompter.Answer(IDOK, "/tmp/fw.bin");
    EXPECT_EQ(CallText("SelectUpdateFile", {COleVariant("bin")}), "/tmp/fw.bin");
    prompter.Answer(IDCANCEL);
    EXPECT_EQ(CallText("SelectUpdateFile", {COleVariant("")}), "");
    const auto prompts = prompter.Prompts();
    ASSERT_EQ(prompts.size(), 2U);
    EXPECT_EQ(prompts[0].filter, "bin Files (*.bin)|*.bin|All Files (*.*)|*.*||");
    EXPECT_EQ(prompts[1].filter, "All Files (*.*)|*.*||");
}

TEST_F(LauncherTest, VideoPasswordsAreKeptPerLoginAndChannel) {
    auto record = [](const char* password, int viewType) {
        tagVideoPassword r{};
        std::memcpy(r.password, password, std::strlen(password));
        r.viewType = viewType;
        return r;
    };
    // Channel 16 of login 7 and channel 0 of login 8 shared a key once.
    const std::vector<std::pair<std::pair<int, int>, tagVideoPassword>> stored = {
        {{7, 2}, record("two", 1)},
        {{7, 16}, record("sixteen", 2)},
        {{7, 17}, record("seventeen", 0)},
        {{8, 0}, record("zero", 1)},
        {{8, 1}, record("sixteen-long-pw!", 2)}};
    for (const auto& s : stored) {
        EXPECT_EQ(m_control->StoreVideoPassword(s.first.first, s.first.second, s.second), 1);
    }
    for (const auto& s : stored) {
        tagVideoPassword out{};
        ASSERT_EQ(m_control->FindVideoPassword(s.first.first, s.first.second, &out), 1);
        EXPECT_EQ(std::memcmp(out.password, s.second.password, 16), 0);
        EXPECT_EQ(out.viewType, s.second.viewType);
    }
    EXPECT_EQ(m_control->EraseVideoPassword(7, 16), 1);
    tagVideoPassword out{};
    EXPECT_EQ(m_control->FindVideoPassword(7, 16, &out), 0);
    EXPECT_EQ(m_control->FindVideoPassword(8, 0, &out), 1);
    EXPECT_EQ(m_control->FindVideoPassword(7, 3, &out), 0);
}

TEST_F(LauncherTest, TheVideoPasswordDialog) {
    const int login = Login();
    // An empty selected pane: -1, no dialog.
    EXPECT_EQ(Call("ShowSetViedoDlg", {COleVariant(static_cast<long>(login))}), -1);

    ShowLive(2);
    m_control->Engine().SetSelectedPane(0);
    m_driver.ExpectModal(CDlgSetVideoPWD::IDD, [&](CDialog& d) {
        auto& dialog = static_cast<CDlgSetVideoPWD&>(d);
        EXPECT_EQ(dialog.m_mask, 1U << 2);
        EXPECT_TRUE(m_driver.Type(d, CDlgSetVideoPWD::kPassword, "secret"));
        m_driver.Click(d, IDOK);
    });
    m_fake->ClearCalls();
    EXPECT_EQ(Call("ShowSetViedoDlg", {COleVariant(static_cast<long>(login))}), 0);
    tagVideoPassword out{};
    ASSERT_EQ(m_control->FindVideoPassword(login, 2, &out), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.password), 6), "secret");
    EXPECT_EQ(m_control->FindVideoPassword(login + 1, 2, &out), 0);
    // The pane's player option 11 was cleared for the channel.
    bool cleared = false;
    for (const auto& c : m_fake->CallsOf("SetPlayOption")) {
        cleared = cleared || c.args[2] == 11;
    }
    EXPECT_TRUE(cleared);

    // The next opening shows the stored password.
    m_driver.ExpectModal(CDlgSetVideoPWD::IDD, [&](CDialog& d) {
        EXPECT_EQ(static_cast<CDlgSetVideoPWD&>(d).m_password.str(), "secret");
        m_driver.Click(d, IDCANCEL);
    });
    EXPECT_EQ(Call("ShowSetViedoDlg", {COleVariant(static_cast<long>(login))}), 0);
}

// ---- the configuration window's rights check ----

// An adapter whose user table the test writes.
class CUserTableSdk final : public CFakeSdk {
public:
    CUserTableSdk() : m_table(298480, 0) {
        for (const char* op : {"Login", "StartListen", "Logout", "StopListen", "QueryUserInfo"}) {
            SetResult(op, 1);
        }
    }
    void AddRight(uint32_t id, const char* name) {
        const size_t at = 4 + 68 * Count(0);
        ORLEX::Bytes::storeLE32(&m_table[at], id);
        std::strcpy(reinterpret_cast<char*>(&m_table[at + 4]), name);
        SetCount(0, Count(0) + 1);
    }
    void AddUser(const char* name, const std::vector<uint32_t>& rights) {
        const size_t at = 39020 + 1296 * Count(39016);
        std::strcpy(reinterpret_cast<char*>(&m_table[at + 8]), name);
        ORLEX::Bytes::storeLE32(&m_table[at + 200], static_cast<uint32_t>(rights.size()));
        for (size_t i = 0; i < rights.size(); ++i) {
            ORLEX::Bytes::storeLE32(&m_table[at + 204 + 4 * i], rights[i]);
        }
        SetCount(39016, Count(39016) + 1);
    }
    void SetCount(size_t at, uint32_t n) { ORLEX::Bytes::storeLE32(&m_table[at], n); }
    uint32_t Count(size_t at) const { return ORLEX::Bytes::loadLE32(&m_table[at]); }
    int QueryUserInfo(int login, void* buffer, int ignored) override {
        const int r = CFakeSdk::QueryUserInfo(login, buffer, ignored);
        std::memcpy(buffer, m_table.data(), m_table.size());
        return r;
    }

private:
    std::vector<uint8_t> m_table;
};

struct HandedRights {
    bool ran = false;
    bool maskMode = false;
    uint32_t mask = 0;
    std::string user;
    std::vector<std::string> granted;
};

class RightsCheckTest : public LauncherTest {
protected:
    // ShowDlgConfig of a device logged in as loginName, with the window double.
    HandedRights Run(CUserTableSdk& sdk, const char* loginName, long* result) {
        CKQ410Ctrl* control = nullptr;
        CComPtr<IDispatch> dispatch = NewControl(&sdk, &control);
        int login = 0;
        int channels = 0;
        EXPECT_EQ(
            control->Engine().Login("nvr", "10.1.2.4", 37777, loginName, "pw", &login, &channels),
            1);
        control->m_iID = login;
        HandedRights handed;
        control->SetConfigWindowRunner([&](CDlgConfig& window) {
            handed.ran = true;
            handed.maskMode = window.IsMaskMode();
            handed.mask = window.RightsMask();
            handed.user = window.GetUserName().str();
            for (const char* name : {"SysInfo", "NetConfig", "PtzConfig", "Account"}) {
                if (window.IsRightGranted(name)) {
                    handed.granted.emplace_back(name);
                }
            }
            EXPECT_EQ(window.GetLogin(), login);
            return IDCANCEL;
        });
        *result = control->ShowDlgConfig();
        EXPECT_EQ(control->GetPopupWindow(), nullptr);
        return handed;
    }
};

TEST_F(RightsCheckTest, MaskModeOpensOnlyWithBit0) {
    for (uint32_t mask : {0x20U, 0x21U}) {
        CUserTableSdk sdk;
        sdk.SetAbility(40, {1});
        sdk.SetAbility(51, Rights(mask));
        long result = 0;
        const HandedRights handed = Run(sdk, "admin", &result);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(handed.ran, mask == 0x21U) << mask;
        if (handed.ran) {
            EXPECT_TRUE(handed.maskMode);
            EXPECT_EQ(handed.mask, 0x21U);
        }
    }
}

TEST_F(LauncherTest, TheConfigurationWindowIsThePopupWhileItRuns) {
    Login();
    m_fake->SetAbility(40, {1});
    m_fake->SetAbility(51, Rights(0x1));
    bool ran = false;
    m_driver.ExpectModal(CDlgConfig::IDD, [&](CDialog& d) {
        ran = true;
        EXPECT_EQ(m_control->GetPopupWindow(), d.GetSafeHwnd());
        // A page that restarts the device closes the window through the control.
        m_control->FireCloseIE(3);
        EXPECT_TRUE(m_driver.PumpUntil([&] { return !d.IsModal(); }, 5000));
    });
    EXPECT_EQ(Call("ShowDlgConfig"), 1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(m_control->GetPopupWindow(), nullptr);
    ASSERT_EQ(EventsOf(kCloseIE).size(), 1U);
    EXPECT_EQ(EventsOf(kCloseIE)[0].args[0].lVal, 3);
}

TEST_F(RightsCheckTest, NameModeHandsTheRightNamesOfTheLoginUser) {
    struct Row {
        const char* loginName;
        std::vector<std::string> granted;
        std::string user;
    };
    const std::vector<Row> rows = {
        {"Oper", {"SysInfo", "NetConfig"}, "Oper"},  // the table says "oper"
        {"guest", {}, ""},                           // no such user in the table
    };
    for (const Row& r : rows) {
        CUserTableSdk sdk;
        sdk.SetAbility(40, {0});
        sdk.AddRight(1, "SysInfo");
        sdk.AddRight(3, "NetConfig");
        sdk.AddRight(5, "PtzConfig");
        sdk.AddUser("admin", {1, 3, 5});
        sdk.AddUser("oper", {3, 99, 1});  // 99 names no right
        long result = 0;
        const HandedRights handed = Run(sdk, r.loginName, &result);
        EXPECT_EQ(result, 1);
        ASSERT_TRUE(handed.ran);
        EXPECT_FALSE(handed.maskMode);
        EXPECT_EQ(handed.user, r.user) << r.loginName;
        EXPECT_EQ(handed.granted, r.granted) << r.loginName;
    }
}

TEST_F(RightsCheckTest, CountsBeyondTheTableAreClamped) {
    CUserTableSdk sdk;
    sdk.SetAbility(40, {0});
    sdk.AddRight(3, "NetConfig");
    sdk.AddUser("admin", {3});
    sdk.SetCount(0, 0xFFFFFFFFU);
    sdk.SetCount(39016, 0x7FFFFFFFU);
    sdk.SetCount(39020 + 200, 0xFFFFFFF0U);
    long result = 0;
    const HandedRights handed = Run(sdk, "admin", &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(handed.user, "admin");
    EXPECT_EQ(handed.granted, std::vector<std::string>{"NetConfig"});
}

}  // namespace
