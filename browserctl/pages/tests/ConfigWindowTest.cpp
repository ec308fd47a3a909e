// The configuration window: the page tree by device profile and rights (mask
// and name mode), the first page, the selection rule, every page id through
// ShowPage and WM_USER+45, the rebuild rules, the progress protocol and the
// tree lock.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "browserctl/pages/engine/CPlaceholderPage.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"
#include "platform/mfc/CControlsDriver.h"

namespace {

using pagestest::FakePageControl;

const std::vector<std::string> kAllRights = {
    "SysInfo",   "QueryLog",      "GeneralConfig", "EncodeConfig", "RecordConfig",   "NetConfig",
    "PtzConfig", "DefaultConfig", "AlarmIO",       "VideoConfig",  "StorageManager", "SysUpgrade",
};

// An ability record of size bytes with the given bytes set.
std::vector<uint8_t> Record(size_t size, std::map<size_t, uint8_t> bytes) {
    std::vector<uint8_t> r(size);
    for (auto [at, v] : bytes) {
        r[at] = v;
    }
    return r;
}

// A 32-byte rights record with mask at byte 12.
std::vector<uint8_t> Rights(uint32_t mask) {
    std::vector<uint8_t> r(32);
    ORLEX::Bytes::storeLE32(r.data() + 12, mask);
    return r;
}

struct Profile {
    const char* name;
    std::function<void(FakePageControl&)> device;
    bool mask;
    uint32_t rights;                      // mask mode
    std::vector<std::string> rightNames;  // name mode
    uint8_t channels;
    uint8_t kind51;
    std::vector<std::string> tree;  // "<indent>text page i<image>[+]"
    int firstPage;
    bool versionSelected;
};

// A recorder that answers much: platforms, functions, cameras, alarms.
void RichDevice(FakePageControl& c) {
    c.SetAbility(41, Record(24, {{0, 2}, {8, 1}}));  // decoder mark, 2 decoder channels, page 55
    c.SetAbility(42, Record(20, {{0, 1}}));
    c.SetAbility(48, Record(128, {}));
    c.SetAbility(
        54, Record(16, {{0, 0x0F}, {1, 0x80}, {2, 0x03}}));  // bits 0-3, 0x8000, 0x10000, 0x20000
    c.SetAbility(53, Record(1, {{0, 1}}));
    c.SetAbility(56, Record(12, {{0, 0x2}}));
    c.SetAbility(57, Record(16, {}));
    c.SetAbility(60, Record(32, {}));
    c.SetAbility(59, Record(4, {{0, 101}}));
    c.SetAbility(63, Record(16, {{0, 1}, {1, 1}}));
    c.SetAbility(64, Record(16, {{0, 3}}));
    c.SetAbility(47, Record(8328, {{0, 2}}));
    c.SetAbility(55, Record(156, {{145, 0x2}}));
    c.SetAbility(43, Record(24, {{0, 1}}));
    c.SetAbility(62, Record(20, {{4, 1}}));
    c.SetAbility(105, Record(16, {{0, 1}}));
    c.SetAbility(129, Record(40, {{0, 1}}));
    c.SetAbility(704, Record(16, {{4, 0x4}}));
    c.SetAbility(132, Record(20, {{0, 1}, {4, 5}}));
    c.SetAbility(125, Record(48, {{0, 1}}));
    c.SetAbility(136, Record(16, {}));
    c.SetAbility(702, Record(32, {{0, 1}}));
    c.SetAbility(150, Record(76, {{0, 1}}));
}

const Profile kProfiles[] = {
    {"no ability, every right by name",
     [](FakePageControl&) {},
     false,
     0,
     kAllRights,
     4,
     0,
     {
         "T375 0 i1+",       "  T376 1 i2+",     "    T377 2 i3",       "    T378 3 i3",
         "    T379 4 i3",    "  T380 5 i5+",     "    T381 6 i4",       "    T383 7 i4",
         "    T384 9 i4",    "    T386 11 i4+",  "      T387 12 i4",    "      T985 14 i4",
         "      T986 16 i4", "      T987 15 i4", "      p2pset 103 i4", "      wifiset 102 i4",
         "      T709 37 i4", "    T395 23 i4",   "    T398 24 i4",      "  T991 20 i7+",
         "    T392 21 i4",   "    T393 22 i4",   "    T402 29 i4",      "    T401 28 i4",
         "  T399 25 i6",     "    T899 26 i4",   "    T245 27 i4",
     },
     2,
     true},
    {"mask mode with every bit: no record, PTZ or upgrade item",
     [](FakePageControl&) {},
     true,
     0xFFFFFFFF,
     {},
     4,
     0,
     {
         "T375 0 i1+",       "  T376 1 i2+",        "    T377 2 i3",        "    T378 3 i3",
         "    T379 4 i3",    "  T380 5 i5+",        "    T381 6 i4",        "    T383 7 i4",
         "    T386 11 i4+",  "      T387 12 i4",    "      T985 14 i4",     "      T986 16 i4",
         "      T987 15 i4", "      p2pset 103 i4", "      wifiset 102 i4", "      T709 37 i4",
         "    T398 24 i4",   "  T991 20 i7+",       "    T392 21 i4",       "    T393 22 i4",
         "    T402 29 i4",   "    T401 28 i4",      "  T399 25 i6",         "    T899 26 i4",
     },
     2,
     true},
    {"mask mode, log without system information",
     [](FakePageControl&) {},
     true,
     0x201,
     {},
     0,
     0,
     {
         "T375 0 i1+",
         "  T376 1 i2+",
         "    T379 4 i3",
         "  T380 5 i5+",
         "  T399 25 i6",
     },
     4,
     false},
    {"name mode without rights: groups only",
     [](FakePageControl&) {},
     false,
     0,
     {},
     4,
     103,
     {
         "T375 0 i1+",
         "  T380 5 i5+",
         "  T399 25 i6",
     },
     0,
     false},
    {"a rich device in mask mode",
     RichDevice,
     true,
     0xFFFFFFFF,
     {},
     8,
     0,
     {
         "T375 0 i1+",
         "  T376 1 i2+",
         "    T377 2 i3",
         "    T379 4 i3",
         "  T380 5 i5+",
         "    T381 6 i4",
         "    SVACConfig 74 i4",
         "    T382 55 i4",
         "    T667 8 i4",
         "    CardRecordCfg 75 i4",
         "    T405 32 i4",
         "    T386 11 i4+",
         "      T387 12 i4",
         "      T985 14 i4",
         "      T986 16 i4",
         "      T987 15 i4",
         "      p2pset 103 i4",
         "      wifiset 102 i4",
         "      T709 37 i4",
         "      T988 18 i4",
         "      T989 50 i4",
         "      T990 52 i4",
         "      3G 89 i4",
         "    T396 56 i4",
         "    T397 57 i4",
         "    CameraImage 70 i4",
         "    IR_TempRegion 72 i4",
         "    FunConfig 0 i4+",
         "      AdvConfig 83 i4",
         "      CameraImageHome 86 i4",
         "      CameraBlind 85 i4",
         "      treePTZCfg 87 i4",
         "    WaterMark 73 i4",
         "    T398 24 i4",
         "    T722 39 i4",
         "  T772 47 i8+",
         "    T773 45 i4",
         "    T774 46 i4",
         "    T775 48 i4",
         "    T776 49 i4",
         "    T7732 98 i4",
         "    XMWST 99 i4",
         "    ShenZhouYing 99 i4",
         "  T991 20 i7+",
         "    T392 21 i4",
         "    T393 22 i4",
         "    T402 29 i4",
         "    T394 36 i4",
         "    T915 54 i4",
         "    SUVA 88 i4",
         "  T399 25 i6",
         "    T731 41 i4",
         "    T899 26 i4",
         "    SuperUser 97 i4",
     },
     2,
     true},
};

class ConfigWindowTest : public pagestest::PagesUiTest {
protected:
    void Open(const Profile& p) {
        p.device(control);
        uint8_t info[53] = {};
        info[48] = 1;
        info[51] = p.kind51;
        info[52] = p.channels;
        window.SetLogin(7);
        window.SetDeviceInfo(info);
        window.SetControl(&control);
        if (p.mask) {
            window.SetMaskMode(Rights(p.rights).data());
        } else {
            std::vector<CString> names;
            for (const auto& n : p.rightNames) {
                names.emplace_back(n.c_str());
            }
            window.SetNameMode("admin", names);
        }
        ASSERT_TRUE(driver.OpenModeless(window, CDlgConfig::IDD));
    }
    void OpenAll() { Open(kProfiles[0]); }
    void TearDown() override {
        window.DestroyWindow();
        PagesUiTest::TearDown();
    }

    void Dump(HTREEITEM item, int depth, std::vector<std::string>& out) {
        CTreeCtrl& tree = window.Tree();
        for (; item; item = tree.GetNextSiblingItem(item)) {
            int image = 0, selected = 0;
            tree.GetItemImage(item, image, selected);
            EXPECT_EQ(image, selected);
            bool expanded = (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
            out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') +
                          tree.GetItemText(item).str() + " " +
                          std::to_string(tree.GetItemData(item)) + " i" + std::to_string(image) +
                          (expanded ? "+" : ""));
            Dump(tree.GetChildItem(item), depth + 1, out);
        }
    }
    std::vector<std::string> TreeLines() {
        std::vector<std::string> out;
        Dump(window.Tree().GetRootItem(), 0, out);
        return out;
    }
    HTREEITEM Find(const std::string& text) {
        std::function<HTREEITEM(HTREEITEM)> walk = [&](HTREEITEM item) -> HTREEITEM {
            for (; item; item = window.Tree().GetNextSiblingItem(item)) {
                if (window.Tree().GetItemText(item).str() == text) {
                    return item;
                }
                if (HTREEITEM found = walk(window.Tree().GetChildItem(item))) {
                    return found;
                }
            }
            return nullptr;
        };
        return walk(window.Tree().GetRootItem());
    }
    HWND PageWindow() {
        return window.CurrentPage() ? window.CurrentPage()->GetSafeHwnd() : nullptr;
    }

    FakePageControl control;
    CDlgConfig window;
};

TEST_F(ConfigWindowTest, TreeByProfileAndRights) {
    for (const Profile& p : kProfiles) {
        SCOPED_TRACE(p.name);
        control = FakePageControl();
        Open(p);
        EXPECT_EQ(TreeLines(), p.tree);
        EXPECT_EQ(window.CurrentPageId(), p.firstPage);
        HTREEITEM selected = window.Tree().GetSelectedItem();
        EXPECT_EQ(selected != nullptr && selected == window.VersionItem(), p.versionSelected);
        if (!p.versionSelected) {
            EXPECT_EQ(selected, nullptr);
        }
        if (std::string(p.name) == "a rich device in mask mode") {
            Screenshot(window, "config_window_full_tree");
        }
        window.DestroyWindow();
    }
}

TEST_F(ConfigWindowTest, AbilitiesAreAskedInTheTreesOrder) {
    control.SetAbility(53, Record(1, {{0, 1}}));
    OpenAll();
    std::vector<int> asked;
    for (const auto& c : control.CallsOf("ability")) {
        asked.push_back(static_cast<int>(c.id));
    }
    // The first group, then what the rows look at: 43 for the analysis item with
    // the newer records, 33 for the detection items in name mode.
    std::vector<int> expected = {41, 42, 48, 54,  53,  56,  57,  60,  59,  63, 64,  47,
                                 55, 43, 62, 105, 129, 704, 132, 125, 136, 33, 702, 150};
    EXPECT_EQ(asked, expected);
    auto reads = control.CallsOf("adapter-get");  // then the version page reads command 1
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].id, 0x80000261u);
    EXPECT_EQ(reads[0].channel, -1);
    EXPECT_EQ(reads[0].size, 34);
}

TEST_F(ConfigWindowTest, DeviceKindAndRecordRulesOfTheAlarmItems) {
    struct Case {
        const char* name;
        uint32_t a136;
        uint8_t record261Byte1;
        bool motion;
    };
    const Case cases[] = {
        {"plain", 0x0, 0, true},
        {"bits 1, 2 and 3", 0xE, 0, false},
        {"byte 1 of 0x80000261 is 29 with bits 2 and 3", 0xC, 29, false},
        {"bits 2 and 3 alone", 0xC, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control = FakePageControl();
        control.SetAbility(136, Record(16, {{0, static_cast<uint8_t>(c.a136)}}));
        control.SetRecord(0x80000261, -1, Record(34, {{1, c.record261Byte1}}));
        Open(kProfiles[0]);
        EXPECT_EQ(Find("T393") != nullptr, c.motion);
        window.DestroyWindow();
    }
}

TEST_F(ConfigWindowTest, TheMarginItemOnlyInMaskMode) {
    struct Case {
        const char* name;
        bool mask;
        uint32_t kind;
        bool margin;
    };
    const Case cases[] = {
        {"mask mode", true, 100, true},
        {"name mode with every right", false, 100, false},
        {"mask mode, kind 104", true, 104, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control = FakePageControl();
        Profile p = kProfiles[c.mask ? 1 : 0];
        p.device = [&](FakePageControl& f) {  // a decoder with the newer records
            f.SetAbility(41, Record(24, {{8, 1}}));
            f.SetAbility(53, Record(1, {{0, 1}}));
            f.SetAbility(59, Record(4, {{0, static_cast<uint8_t>(c.kind)}}));
        };
        Open(p);
        EXPECT_EQ(Find("T765") != nullptr, c.margin);
        window.DestroyWindow();
    }
}

TEST_F(ConfigWindowTest, SelectionRule) {
    OpenAll();
    CTreeCtrl& tree = window.Tree();
    tree.SelectItem(Find("T381"));
    EXPECT_EQ(window.CurrentPageId(), 6);
    tree.SelectItem(tree.GetRootItem());  // the root: the first page of its first group
    EXPECT_EQ(window.CurrentPageId(), 2);
    tree.SelectItem(Find("T380"));  // a group: its first child's page
    EXPECT_EQ(window.CurrentPageId(), 6);
    tree.SelectItem(Find("T386"));  // the network group below a group shows its own page
    EXPECT_EQ(window.CurrentPageId(), 11);
    tree.SelectItem(Find("T399"));
    EXPECT_EQ(window.CurrentPageId(), 26);
    mfc::CControlsDriver::ClickTreeItem(tree, Find("T987"));
    EXPECT_EQ(window.CurrentPageId(), 15);
}

TEST_F(ConfigWindowTest, TheFunctionGroupShowsNothing) {
    control = FakePageControl();
    Open(kProfiles[4]);
    window.Tree().SelectItem(Find("T381"));
    HWND before = PageWindow();
    window.Tree().SelectItem(Find("FunConfig"));
    EXPECT_EQ(PageWindow(), before);
    EXPECT_EQ(window.CurrentPageId(), 6);
    window.Tree().SelectItem(Find("CameraBlind"));
    EXPECT_EQ(window.CurrentPageId(), 85);
    // XMWST and ShenZhouYing open one page.
    window.Tree().SelectItem(Find("XMWST"));
    CWnd* xmwst = window.CurrentPage();
    window.Tree().SelectItem(Find("ShenZhouYing"));
    EXPECT_EQ(window.CurrentPage(), xmwst);
    EXPECT_EQ(window.CurrentPageId(), 99);
}

TEST_F(ConfigWindowTest, EveryPageIdOpensItsPageOrNothing) {
    OpenAll();
    const pages::PageRegistry& registry = pages::PageRegistry::Instance();
    for (int id = -2; id <= 106; ++id) {
        SCOPED_TRACE(id);
        window.ShowPage(2);
        HWND before = PageWindow();
        const pages::PageEntry* e = registry.Find(id == 58 ? 59 : id);
        if (e && e->kind == pages::PageKind::Modal) {
            bool ran = false;
            driver.ExpectModal([&](CDialog& d) {
                ran = true;
                d.EndDialog(IDOK);
            });
            window.ShowPage(id);
            EXPECT_TRUE(ran);
            EXPECT_EQ(PageWindow(), before);  // the current page stays
            EXPECT_TRUE(window.IsWindowVisible());
            continue;
        }
        window.ShowPage(id);
        if (!e) {
            EXPECT_EQ(PageWindow(), before) << "leads nowhere";
            continue;
        }
        EXPECT_EQ(window.CurrentPageId(), id);
        ASSERT_NE(window.CurrentPage(), nullptr);
        CRect r;
        window.CurrentPage()->GetWindowRect(&r);
        window.ScreenToClient(&r);
        CRect tree;
        window.Tree().GetWindowRect(&tree);
        EXPECT_EQ(r.left, tree.Width());
        EXPECT_EQ(r.top, 0);
        if (e->placeholder) {
            CString label;
            label.Format("%s (page %d)", e->className, e->objectOf ? e->objectOf : id);
            EXPECT_EQ(Text(*window.CurrentPage(), CPlaceholderPage::kLabelId), label.str());
        }
    }
}

TEST_F(ConfigWindowTest, PlaceholdersTouchNothing) {
    OpenAll();
    size_t calls = control.calls.size();
    // Every page id that is still a placeholder (modal ones run their own loop).
    const auto& registry = pages::PageRegistry::Instance();
    int shown = 0;
    int last = 0;
    for (int id : registry.Ids()) {
        const pages::PageEntry* e = registry.Find(id);
        if (e->placeholder && e->kind != pages::PageKind::Modal) {
            window.ShowPage(id);
            ++shown;
            last = id;
        }
    }
    if (shown == 0) {
        GTEST_SKIP() << "every page is built";
    }
    window.SendMessage(WM_USER + 45, static_cast<WPARAM>(last), 0);  // the page message
    EXPECT_EQ(control.calls.size(), calls);
    Screenshot(window, "config_window_placeholder");
}

TEST_F(ConfigWindowTest, ShowingTheCurrentPageKeepsItsWindowButBellPagesRebuild) {
    OpenAll();
    window.ShowPage(11);
    HWND net = PageWindow();
    window.ShowPage(11);
    EXPECT_EQ(PageWindow(), net);
    window.ShowPage(45);
    HWND bell = PageWindow();
    EXPECT_EQ(window.FixedPage(45)->GetPlatformId(), 550);
    window.ShowPage(45);
    EXPECT_NE(PageWindow(), bell);
    window.ShowPage(98);
    EXPECT_EQ(window.FixedPage(98), window.FixedPage(45));
    EXPECT_EQ(window.FixedPage(45)->GetPlatformId(), 564);
    // A page shown again is built again from the same object.
    CFixedCfgPage* netPage = window.FixedPage(11);
    window.ShowPage(11);
    EXPECT_EQ(window.CurrentPage(), netPage);
}

TEST_F(ConfigWindowTest, HandedMembers) {
    OpenAll();
    window.ShowPage(9);
    CFixedCfgPage* rec = window.FixedPage(9);
    EXPECT_EQ(rec->GetLogin(), 7);
    EXPECT_EQ(rec->GetControl(), &control);
    EXPECT_EQ(rec->GetOwner(), &window);
    EXPECT_EQ(rec->InfoByte(52), 4);
    EXPECT_EQ(rec->InfoByte(48), 1);
    control.userName = "\xB9\xDC\xC0\xED";  // "管理" in GBK
    window.ShowPage(31);
    EXPECT_EQ(window.FixedPage(31)->GetUserName().str(), "管理");
    // Pages whose owner is set once at construction.
    EXPECT_EQ(window.FixedPage(3)->GetOwner(), &window);
    EXPECT_EQ(window.FixedPage(3)->GetLogin(), 0);
}

TEST_F(ConfigWindowTest, GenericPagesByMessageAndTheirParameter) {
    OpenAll();
    for (int id : {76, 77, 79}) {
        window.SendMessage(WM_USER + 45, static_cast<WPARAM>(id), 5);
        EXPECT_EQ(window.CurrentPageId(), id);
        ASSERT_NE(window.GenericPage(id), nullptr);
        EXPECT_EQ(window.GenericPage(id)->GetPageParam(), 5);
        EXPECT_EQ(window.GenericPage(id)->GetOwner(), &window);
        EXPECT_EQ(window.GenericPage(id)->GetLogin(), 7);
    }
    // The current page with a window: the parameter is not updated.
    window.SendMessage(WM_USER + 45, 79, 9);
    EXPECT_EQ(window.GenericPage(79)->GetPageParam(), 5);
    EXPECT_EQ(window.ShowCfgBasePage(71, 0), nullptr);
    EXPECT_EQ(window.ShowCfgBasePage(98, 0), nullptr);
    EXPECT_EQ(window.CurrentPageId(), 79);
    EXPECT_EQ(CreateCfgBasePage(-1), nullptr);
    EXPECT_EQ(CreateCfgBasePage(31), nullptr);
    EXPECT_EQ(CreateCfgBasePage(2), nullptr);  // id 71: no class
    EXPECT_NE(CreateCfgBasePage(0), nullptr);
}

TEST_F(ConfigWindowTest, EnvironmentPageRunsWhileTheWindowHides) {
    OpenAll();
    window.Tree().SelectItem(Find("T381"));
    HTREEITEM selected = window.Tree().GetSelectedItem();
    bool hidden = false;
    driver.ExpectModal([&](CDialog& d) {
        hidden = !window.IsWindowVisible();
        d.EndDialog(IDOK);
    });
    window.ShowPage(78);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(window.IsWindowVisible());
    EXPECT_EQ(window.Tree().GetSelectedItem(), selected);
    EXPECT_EQ(window.CurrentPageId(), 6);
}

TEST_F(ConfigWindowTest, ProgressProtocol) {
    OpenAll();
    struct Case {
        int code;
        int value;
        bool shown;
        const char* percent;
        const char* box;  // "" none
    };
    const Case cases[] = {
        {1, 0, true, "0%", ""},
        {2, 50, true, "50%", ""},
        {2, 150, true, "100%", ""},
        {2, -5, true, "0%", ""},
        {3, 0, false, nullptr, ""},
        {3, 2, false, nullptr, ""},
        {3, 1, false, nullptr, "strTishi|SaveSucess|64"},
        {3, -1, false, nullptr, "Error|SaveFail|16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << ", " << c.value);
        window.SendMessage(WM_USER + 1, 0, 0);  // nothing of the window's
        driver.Prompter().Clear();
        window.SendMessage(WM_CFG_PROGRESS, 2, 33);
        EXPECT_EQ(window.SendMessage(WM_CFG_PROGRESS, static_cast<WPARAM>(c.code), c.value), 0);
        EXPECT_EQ(mfc::CUiDriver::IsVisible(window, CDlgConfig::kProgressId), c.shown);
        EXPECT_EQ(mfc::CUiDriver::IsVisible(window, CDlgConfig::kPercentId), c.shown);
        if (c.percent) {
            EXPECT_EQ(Text(window, CDlgConfig::kPercentId), c.percent);
        }
        std::vector<std::string> boxes = Prompts();
        EXPECT_EQ(boxes.size(), std::string(c.box).empty() ? 0u : 1u);
        if (!boxes.empty()) {
            EXPECT_EQ(boxes[0], c.box);
        }
    }
    // Other codes are ignored.
    window.SendMessage(WM_CFG_PROGRESS, 2, 10);
    window.SendMessage(WM_CFG_PROGRESS, 0, 90);
    window.SendMessage(WM_CFG_PROGRESS, 4, 90);
    EXPECT_EQ(Text(window, CDlgConfig::kPercentId), "10%");
}

TEST_F(ConfigWindowTest, TreeLock) {
    OpenAll();
    window.SendMessage(WM_USER + 43);
    EXPECT_FALSE(mfc::CUiDriver::IsEnabled(window, CDlgConfig::kTreeId));
    window.SendMessage(WM_USER + 44);
    EXPECT_TRUE(mfc::CUiDriver::IsEnabled(window, CDlgConfig::kTreeId));
}

TEST_F(ConfigWindowTest, RightsAndTexts) {
    OpenAll();
    EXPECT_TRUE(window.IsRightGranted("sysinfo"));
    EXPECT_FALSE(window.IsRightGranted("SysInfo2"));
    EXPECT_FALSE(window.IsRightGranted(nullptr));
    CString caption;
    window.GetWindowText(caption);
    EXPECT_EQ(caption.str(), "T374");
    struct Case {
        int mode;
        const char* text;
    };
    const Case cases[] = {{1, "T831"},     {2, "T736T744"},  {4, "T737T744"}, {5, "T1131"},
                          {6, "T742T744"}, {8, "T738T744"},  {9, "T739T744"}, {12, "T743T744"},
                          {13, "T1127"},   {16, "T740T744"}, {20, "T1128"},   {25, "T1129"},
                          {33, "T1130"},   {102, "T741"},    {3, ""},         {0, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(window.GetSplitModeText(c.mode).str(), c.text) << c.mode;
    }
}

TEST_F(ConfigWindowTest, MaskModeGrantsNoNames) {
    control = FakePageControl();
    Open(kProfiles[1]);
    EXPECT_FALSE(window.IsRightGranted("SysInfo"));
    EXPECT_EQ(window.RightsMask(), 0xFFFFFFFFu);
}

TEST_F(ConfigWindowTest, WindowEndDeletesThePageBasePages) {
    OpenAll();
    window.SendMessage(WM_USER + 45, 76, 0);
    ASSERT_NE(window.GenericPage(76), nullptr);
    window.DestroyWindow();
    EXPECT_EQ(window.GenericPage(76), nullptr);
    EXPECT_EQ(window.CurrentPage(), nullptr);
}

TEST_F(ConfigWindowTest, OkAndCancelEndTheModalWindow) {
    CDlgConfig modal;
    modal.SetControl(&control);
    EXPECT_EQ(driver.RunModal(modal, [](CDialog& d) { d.SendMessage(WM_CLOSE); }), IDCANCEL);
}

}  // namespace
