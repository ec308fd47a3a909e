// The configuration window against devsim's kq410 profiles: the rights the
// launcher hands the window (mask mode from abilities 40 and 51, name mode
// from the device's user table), the tree each kind and user gets, its first
// page, and pictures of the window with the real texts.

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/CCtl.h"
#include "browserctl/pages/frame/CDlgChanSel.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageTestSupport.h"
#include "tools/devsim/Simulator.h"

namespace {

using pagestest::DevsimDevice;

constexpr size_t kUserTableBytes = 298480;

// What the control's ShowDlgConfig hands the window (its rights check): false
// when the rights mask refuses the window.
bool HandRights(CDlgConfig& window, DevsimDevice& device) {
    CCtl& engine = device.Engine();
    const int login = device.Login();
    uint8_t mode = 0;
    int returned = 0;
    if (engine.QueryDevAbility(login, 40, &mode, 1, &returned) != 1) {
        mode = 0;
    }
    if (mode != 0) {
        uint8_t rights[32] = {};
        engine.QueryDevAbility(login, 51, rights, sizeof(rights), &returned);
        window.SetMaskMode(rights);
        if ((ORLEX::Bytes::loadLE32(rights + 12) & 0x1) == 0) {
            return false;
        }
    } else {
        std::string name;
        std::vector<CString> names;
        std::vector<uint8_t> table(kUserTableBytes);
        if (engine.GetLoginUserName(login, name) == 1 &&
            engine.GetUserInfo(login, table.data()) == 1) {
            const uint8_t* t = table.data();
            const uint32_t rightCount = std::min<uint32_t>(ORLEX::Bytes::loadLE32(t), 573);
            const uint32_t userCount = std::min<uint32_t>(ORLEX::Bytes::loadLE32(t + 39016), 200);
            for (uint32_t u = 0; u < userCount; ++u) {
                const uint8_t* user = t + 39028 + 1296 * u;
                std::string userName(reinterpret_cast<const char*>(user),
                                     strnlen(reinterpret_cast<const char*>(user), 192));
                if (CString(userName).CompareNoCase(name.c_str()) != 0) {
                    continue;
                }
                const uint32_t ids = std::min<uint32_t>(ORLEX::Bytes::loadLE32(user + 192), 256);
                for (uint32_t k = 0; k < ids; ++k) {
                    const uint32_t id = ORLEX::Bytes::loadLE32(user + 196 + 4 * k);
                    for (uint32_t r = 0; r < rightCount; ++r) {
                        if (ORLEX::Bytes::loadLE32(t + 4 + 68 * r) == id) {
                            const char* right = reinterpret_cast<const char*>(t + 8 + 68 * r);
                            names.emplace_back(std::string(right, strnlen(right, 64)));
                            break;
                        }
                    }
                }
                break;
            }
        }
        window.SetNameMode(CString(name), names);
    }
    SDK_DEVICEINFO info{};
    engine.GetDeviceInfoCopy(login, &info);
    window.SetDeviceInfo(reinterpret_cast<const uint8_t*>(&info));
    window.SetLogin(login);
    window.SetControl(&device.Control());
    return true;
}

struct ProfileTree {
    const char* words;
    std::vector<std::string> tree;  // "<indent>text page"
    int firstPage;
};

const ProfileTree kTrees[] = {
    {"channels=4 profile=recorder,mask-rights",
     {
         "T375 0",           "  T376 1",          "    T377 2",
         "    T378 3",       "    T379 4",        "  T380 5",
         "    T381 6",       "    T383 7",        "    T667 8",
         "    T405 32",      "    T386 11",       "      T387 12",
         "      T985 14",    "      T986 16",     "      T987 15",
         "      p2pset 103", "      wifiset 102", "      T709 37",
         "      T988 18",    "      T989 50",     "      T990 52",
         "    T398 24",      "    T722 39",       "  T772 47",
         "    GB28181 51",   "  T991 20",         "    T392 21",
         "    T393 22",      "    T402 29",       "    T401 28",
         "    T394 36",      "    T915 54",       "  T399 25",
         "    T899 26",
     },
     2},
    {"channels=2 profile=camera,name-rights",
     {
         "T375 0",
         "  T376 1",
         "    T377 2",
         "    T378 3",
         "    T379 4",
         "  T380 5",
         "    T381 6",
         "    T383 7",
         "    T667 8",
         "    T384 9",
         "    T405 32",
         "    T386 11",
         "      T387 12",
         "      T985 14",
         "      T986 16",
         "      T987 15",
         "      p2pset 103",
         "      wifiset 102",
         "      T709 37",
         "      T988 18",
         "      T989 50",
         "      T990 52",
         "      3G 89",
         "    T395 23",
         "    CameraImage 70",
         "    FunConfig 0",
         "      AdvConfig 83",
         "      CameraImageHome 86",
         "      CameraBlind 85",
         "      treePTZCfg 87",
         "    WaterMark 73",
         "    T398 24",
         "  T991 20",
         "    T392 21",
         "    T393 22",
         "    T402 29",
         "    T401 28",
         "    T394 36",
         "    T915 54",
         "  T399 25",
         "    T899 26",
         "    T245 27",
     },
     2},
    {"channels=2 profile=camera,name-rights user=guest password=guest",
     {
         "T375 0",
         "  T376 1",
         "    T377 2",
         "    T378 3",
         "    T379 4",
         "  T380 5",
         "    T667 8",
         "    T405 32",
         "    CameraImage 70",
         "    FunConfig 0",
         "      AdvConfig 83",
         "      CameraImageHome 86",
         "      CameraBlind 85",
         "      treePTZCfg 87",
         "    WaterMark 73",
         "  T399 25",
     },
     2},
    {"channels=16 profile=decoder,mask-rights",
     {
         "T375 0",        "  T376 1",      "    T377 2",    "    T379 4",       "  T380 5",
         "    T381 6",    "    T382 55",   "    T405 32",   "    T386 11",      "      T387 12",
         "      T985 14", "      T986 16", "      T987 15", "      p2pset 103", "      wifiset 102",
         "      T709 37", "    T396 56",   "    T397 57",   "    T398 24",      "  T772 47",
         "    T773 45",   "  T991 20",     "    T392 21",   "    T393 22",      "    T402 29",
         "  T399 25",     "    T899 26",
     },
     2},
    {"channels=1 profile=thermal,name-rights",
     {
         "T375 0",
         "  T376 1",
         "    T377 2",
         "    T898 3",
         "    T379 4",
         "  T380 5",
         "    T381 6",
         "    T383 7",
         "    T667 8",
         "    T384 9",
         "    T386 11",
         "      T387 12",
         "      T985 14",
         "      T986 16",
         "      T987 15",
         "      p2pset 103",
         "      wifiset 102",
         "      T709 37",
         "    T395 23",
         "    CameraImage 70",
         "    IR_TempRegion 72",
         "    FunConfig 0",
         "      AdvConfig 83",
         "      CameraImageHome 86",
         "      CameraBlind 85",
         "    T398 24",
         "  T991 20",
         "    T392 21",
         "    T393 22",
         "    T402 29",
         "    T401 28",
         "    T394 36",
         "    T915 54",
         "    SUVA 88",
         "  T399 25",
         "    T899 26",
         "    T245 27",
         "    SuperUser 97",
     },
     2},
};

class ConfigWindowDevsimTest : public pagestest::PagesUiTest {
protected:
    void Dump(CTreeCtrl& tree, HTREEITEM item, int depth, std::vector<std::string>& out) {
        for (; item; item = tree.GetNextSiblingItem(item)) {
            out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') +
                          tree.GetItemText(item).str() + " " +
                          std::to_string(tree.GetItemData(item)));
            Dump(tree, tree.GetChildItem(item), depth + 1, out);
        }
    }
};

TEST_F(ConfigWindowDevsimTest, TreeByKindAndRights) {
    for (const ProfileTree& p : kTrees) {
        SCOPED_TRACE(p.words);
        DevsimDevice device(p.words, Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        CDlgConfig window;
        ASSERT_TRUE(HandRights(window, device));
        ASSERT_TRUE(driver.OpenModeless(window, CDlgConfig::IDD));
        std::vector<std::string> lines;
        Dump(window.Tree(), window.Tree().GetRootItem(), 0, lines);
        EXPECT_EQ(lines, p.tree);
        EXPECT_EQ(window.CurrentPageId(), p.firstPage);
        window.DestroyWindow();
    }
}

TEST_F(ConfigWindowDevsimTest, MaskWithoutTheWindowBitRefusesTheWindow) {
    DevsimDevice device("profile=recorder,mask-rights", Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    std::string error;
    ASSERT_TRUE(device.Simulator().seedRecords(0, "ability 51 u32@12=0x20\n", &error)) << error;
    CDlgConfig window;
    EXPECT_FALSE(HandRights(window, device));
}

// Pictures with the real Chinese texts: the window with a full tree, the two
// system pages, a placeholder and the copy dialog.
TEST_F(ConfigWindowDevsimTest, PicturesWithTheRealTexts) {
    DevsimDevice device("channels=2 profile=camera,name-rights", Host().GetSafeHwnd(), true);
    ASSERT_TRUE(device.ok());
    CDlgConfig window;
    ASSERT_TRUE(HandRights(window, device));
    ASSERT_TRUE(driver.OpenModeless(window, CDlgConfig::IDD));
    driver.PumpUntilIdle();
    Screenshot(window, "devsim_window_version_page");
    window.ShowPage(33);
    driver.PumpUntilIdle();
    Screenshot(window, "devsim_window_auto_maintenance");
    window.ShowPage(11);
    driver.PumpUntilIdle();
    Screenshot(window, "devsim_window_placeholder");
    CDlgChanSel copy(&window);
    copy.m_control = &device.Control();
    copy.m_channelCount = 16;
    copy.m_ownChannel = 2;
    driver.RunModal(copy, [&](CDialog& d) {
        driver.Click(d, CDlgChanSel::kFirstBoxId + 5);
        driver.PumpUntilIdle();
        Screenshot(d, "devsim_copy_dialog");
        d.EndDialog(IDCANCEL);
    });
    window.DestroyWindow();
}

}  // namespace
