#include "browserctl/pages/tests/DiskCtlCases.h"

#include <functional>
#include <string>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/tests/DiskTestRecords.h"
#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/Mfc.h"

namespace pagestest {

namespace {

constexpr int kPage = 26;
constexpr int kTree = 636, kExecute = 612, kReadWrite = 613, kReadOnly = 614, kRedundant = 615,
              kClear = 611, kRepartition = 618, kCount = 845, kUse = 305, kUnit = 849, kSize1 = 846,
              kSize2 = 847;

CTreeCtrl& TreeOf(CWnd& page) {
    return *static_cast<CTreeCtrl*>(page.GetDlgItem(kTree));
}

// The tree's items as "text" lines, children indented by two spaces.
std::vector<std::string> Items(CTreeCtrl& tree) {
    std::vector<std::string> out;
    std::function<void(HTREEITEM, const std::string&)> walk = [&](HTREEITEM first,
                                                                  const std::string& indent) {
        for (HTREEITEM i = first; i; i = tree.GetNextSiblingItem(i)) {
            out.push_back(indent + tree.GetItemText(i).str());
            walk(tree.GetChildItem(i), indent + "  ");
        }
    };
    walk(tree.GetRootItem(), "");
    return out;
}

// The n-th top-level item.
HTREEITEM TopItem(CTreeCtrl& tree, int n) {
    HTREEITEM i = tree.GetRootItem();
    for (; i && n > 0; --n) {
        i = tree.GetNextSiblingItem(i);
    }
    return i;
}

std::vector<TestDisk> TwoDisks(uint8_t abilities = 0x1F) {
    TestDisk a{0, 2, 1, 0x32, {{0, 1500, 900, 0x22}, {1, 500, 300, 0x22, 0, 1}}};
    a.abilities = abilities;
    TestDisk b{1, 1, 1, 0x33, {{0, 1, 1, 0x33}}};
    b.abilities = abilities;
    b.workMode = 1;
    return {a, b};
}

PageCase Newer(const char* name, std::vector<TestDisk> disks) {
    PageCase c;
    c.name = name;
    c.pageId = kPage;
    c.seed = [disks](HarnessDevice& d) {
        d.ClearFaults();
        d.SeedAbility(53, {1});
        d.SeedAbility(59, {100, 0, 0, 0});
        d.SeedRecord(80, -1, DiskInfoRecord(disks));
    };
    return c;
}

std::function<void(HarnessDevice&)> Closes(std::vector<int> codes) {
    return [codes](HarnessDevice& d) { EXPECT_EQ(d.CloseCodes(), codes); };
}

}  // namespace

std::vector<PageCase> DiskCtlNewerCases(mfc::CUiDriver& driver) {
    std::vector<PageCase> cases;
    mfc::CScriptedPrompter& prompter = driver.Prompter();
    {
        PageCase c =
            Newer("two disks: the tree, redundant offered, the repartition lists", TwoDisks());
        c.shown = {ExpectEnabled(kExecute, false), ExpectVisible(kRepartition, false),
                   ExpectText(kReadWrite, "T578")};
        c.withPage = [&driver](CWnd& page) {
            CTreeCtrl& tree = TreeOf(page);
            const std::vector<std::string> items = {"(T310)T810-1(T811)", "  T312-1(1500GB)",
                                                    "  T312-2(500GB)(T814)", "(T310)T810-2(T812)",
                                                    "  T312-1(1TB)"};
            EXPECT_EQ(Items(tree), items);
            ASSERT_TRUE(mfc::CControlsDriver::ClickTreeItem(tree, TopItem(tree, 0)));
            driver.PumpUntilIdle();
            EXPECT_TRUE(mfc::CUiDriver::IsEnabled(page, kRedundant));
            EXPECT_TRUE(mfc::CUiDriver::IsEnabled(page, kExecute));
            EXPECT_TRUE(mfc::CUiDriver::IsVisible(page, kRepartition));
            auto* unit = page.GetDlgItem(kUnit);
            EXPECT_EQ(unit->SendMessage(CB_GETCOUNT), 4);
            EXPECT_EQ(page.GetDlgItem(kCount)->SendMessage(CB_GETCOUNT), 4);
            EXPECT_EQ(page.GetDlgItem(kUse)->SendMessage(CB_GETCOUNT), 2);
            // A partition: no operation.
            ASSERT_TRUE(
                mfc::CControlsDriver::ClickTreeItem(tree, tree.GetChildItem(TopItem(tree, 1))));
            driver.PumpUntilIdle();
            EXPECT_FALSE(mfc::CUiDriver::IsEnabled(page, kExecute));
            EXPECT_FALSE(mfc::CUiDriver::IsVisible(page, kRepartition));
        };
        c.screenshot = "disk_manage_page";
        cases.push_back(c);
    }
    {
        std::vector<TestDisk> one = {TwoDisks(0x1C)[0]};
        PageCase c =
            Newer("one disk without the repartition bit: no redundant, no repartition", one);
        c.withPage = [&driver](CWnd& page) {
            CTreeCtrl& tree = TreeOf(page);
            ASSERT_TRUE(mfc::CControlsDriver::ClickTreeItem(tree, TopItem(tree, 0)));
            driver.PumpUntilIdle();
            EXPECT_FALSE(mfc::CUiDriver::IsEnabled(page, kRedundant));
            EXPECT_TRUE(mfc::CUiDriver::IsEnabled(page, kReadOnly));
            EXPECT_FALSE(mfc::CUiDriver::IsVisible(page, kRepartition));
        };
        cases.push_back(c);
    }
    for (bool percent : {true, false}) {
        PageCase c = Newer(percent ? "two partitions in percent: 70 and 50 become 70 and 30, sent"
                                   : "two partitions in GB: 70 and 50 stay",
                           TwoDisks());
        c.withPage = [&driver, percent](CWnd& page) {
            CTreeCtrl& tree = TreeOf(page);
            ASSERT_TRUE(mfc::CControlsDriver::ClickTreeItem(tree, TopItem(tree, 0)));
            driver.PumpUntilIdle();
            EXPECT_TRUE(driver.Click(page, kRepartition));
            EXPECT_EQ(mfc::CUiDriver::Text(page, kSize1).str(), "100");
            EXPECT_TRUE(driver.SelectCombo(page, kCount, 1));
            EXPECT_TRUE(mfc::CUiDriver::IsVisible(page, kSize2));
            EXPECT_FALSE(mfc::CUiDriver::IsVisible(page, kUse));
            if (!percent) {
                EXPECT_TRUE(driver.SelectCombo(page, kUnit, 2));  // GB
            }
            page.GetDlgItem(kSize1)->SetWindowText("70");
            page.GetDlgItem(kSize2)->SetWindowText("50");
            EXPECT_TRUE(driver.Focus(page, kSize2));
            EXPECT_TRUE(driver.KillFocus(page, kSize2));
            EXPECT_EQ(mfc::CUiDriver::Text(page, kSize2).str(), percent ? "30" : "50");
            if (percent) {
                EXPECT_TRUE(mfc::CUiDriver::Screenshot(
                    *page.GetParent(),
                    std::string(PAGES_SCREENSHOT_DIR) + "/disk_manage_repartition.png"));
            }
        };
        c.saveButton = kExecute;
        // Size 52, action 5, two partitions, the unit's place (GB: 2), the sizes.
        c.writes = {
            {80, 0,
             percent ? std::vector<int>{0, 5, 10, 16, 20} : std::vector<int>{0, 5, 10, 11, 16, 20},
             true}};
        c.boxes = {"|T825:T818?|0", "|T351|0", "|T1054|0"};
        c.check = Closes({6});
        cases.push_back(c);
    }
    {
        PageCase c =
            Newer("one snapshot partition: the use list shown and sent at byte 9", TwoDisks());
        c.withPage = [&driver](CWnd& page) {
            CTreeCtrl& tree = TreeOf(page);
            ASSERT_TRUE(mfc::CControlsDriver::ClickTreeItem(tree, TopItem(tree, 0)));
            driver.PumpUntilIdle();
            EXPECT_TRUE(driver.Click(page, kRepartition));
            EXPECT_TRUE(mfc::CUiDriver::IsVisible(page, kUse));
            EXPECT_TRUE(driver.SelectCombo(page, kUse, 1));
        };
        c.saveButton = kExecute;
        c.writes = {{80, 0, {0, 5, 9, 10, 16}, true}};
        c.boxes = {"|T825:T818?|0", "|T351|0", "|T1054|0"};
        c.check = Closes({6});
        cases.push_back(c);
    }
    {
        PageCase c =
            Newer("repartition answered no at the restart question: nothing sent", TwoDisks());
        c.seed = [s = c.seed, &prompter](HarnessDevice& d) {
            s(d);
            prompter.Answer(IDYES);
            prompter.Answer(IDNO);
        };
        c.withPage = [&driver](CWnd& page) {
            CTreeCtrl& tree = TreeOf(page);
            ASSERT_TRUE(mfc::CControlsDriver::ClickTreeItem(tree, TopItem(tree, 0)));
            driver.PumpUntilIdle();
            EXPECT_TRUE(driver.Click(page, kRepartition));
        };
        c.saveButton = kExecute;
        c.progress = {"1,0", "2,50", "2,100", "3,0"};  // refreshed
        c.boxes = {"|T825:T818?|0", "|T351|0"};
        c.afterSave = {ExpectChecked(kRepartition, false)};
        c.check = Closes({});
        cases.push_back(c);
    }
    for (bool yes : {false, true}) {
        PageCase c = Newer(yes ? "clear data answered yes: action 3, refreshed"
                               : "clear data answered no: nothing sent, no refresh",
                           TwoDisks());
        c.seed = [s = c.seed, &prompter, yes](HarnessDevice& d) {
            s(d);
            prompter.Answer(yes ? IDYES : IDNO);
        };
        c.withPage = [&driver](CWnd& page) {
            CTreeCtrl& tree = TreeOf(page);
            ASSERT_TRUE(mfc::CControlsDriver::ClickTreeItem(tree, TopItem(tree, 1)));
            driver.PumpUntilIdle();
            EXPECT_TRUE(driver.Click(page, kClear));
        };
        c.saveButton = kExecute;
        if (yes) {
            c.writes = {{80, 0, {0, 4, 5}, true}};  // size, disk 1, action 3
            c.progress = {"1,0", "2,50", "2,100", "3,0"};
            c.boxes = {"|T825:T577?|0", "|T1054|0"};
            // The refresh cleared the choice: execute does nothing now.
            c.afterSave = {ExpectChecked(kClear, false)};
        } else {
            c.boxes = {"|T825:T577?|0"};
            c.afterSave = {ExpectChecked(kClear, true)};
        }
        cases.push_back(c);
    }
    {
        PageCase c = Newer("no operation checked: execute does nothing", TwoDisks());
        c.withPage = [&driver](CWnd& page) {
            CTreeCtrl& tree = TreeOf(page);
            ASSERT_TRUE(mfc::CControlsDriver::ClickTreeItem(tree, TopItem(tree, 0)));
            driver.PumpUntilIdle();
        };
        c.saveButton = kExecute;
        c.check = Closes({});
        cases.push_back(c);
    }
    {
        PageCase c = Newer("a failed read of command 80", TwoDisks());
        c.seed = [s = c.seed](HarnessDevice& d) {
            s(d);
            d.FailRead(80);
        };
        c.shown = {ExpectEnabled(kExecute, false)};
        c.progress = {"1,0", "3,0"};
        cases.push_back(c);
    }
    return cases;
}

std::vector<PageCase> DiskCtlOlderCases(mfc::CUiDriver& driver) {
    std::vector<PageCase> cases;
    mfc::CScriptedPrompter& prompter = driver.Prompter();
    auto older = [](const char* name, uint32_t kind) {
        PageCase c;
        c.name = name;
        c.pageId = kPage;
        c.seed = [kind](HarnessDevice& d) {
            d.ClearFaults();
            d.SeedAbility(53, {0});
            d.SeedAbility(59, {static_cast<uint8_t>(kind), 0, 0, 0});
            d.SeedState(4, DiskStateRecord({{1000, 100, 1, 0, 0}, {2000, 200, 1, 0, 1}}));
            std::vector<uint8_t> modes(128, 0);
            modes[4] = 1;  // entry 1 read-only
            d.SeedWorkModes(modes);
        };
        return c;
    };
    {
        PageCase c =
            older("older form: one disk with two partitions, the first with its mode", 100);
        c.shown = {ExpectEnabled(kExecute, true), ExpectEnabled(kRedundant, false)};
        c.withPage = [&driver](CWnd& page) {
            CTreeCtrl& tree = TreeOf(page);
            const std::vector<std::string> items = {"T272", "  T310T272-1", "    T312-1(T811)",
                                                    "    T312-2"};
            EXPECT_EQ(Items(tree), items);
            // A partition shows its work mode as the checked radio.
            HTREEITEM second =
                tree.GetNextSiblingItem(tree.GetChildItem(tree.GetChildItem(tree.GetRootItem())));
            ASSERT_TRUE(mfc::CControlsDriver::ClickTreeItem(tree, second));
            driver.PumpUntilIdle();
            EXPECT_EQ(mfc::CUiDriver::CheckState(page, kReadOnly), BST_CHECKED);
        };
        c.progress = {"1,0", "2,25", "2,50", "2,100", "3,0"};
        cases.push_back(c);
    }
    {
        PageCase c = older("older form, kind 104: the storage root, no disk word", 104);
        c.withPage = [](CWnd& page) {
            const std::vector<std::string> items = {"T904", "  T310-1", "    T312-1(T811)",
                                                    "    T312-2"};
            EXPECT_EQ(Items(TreeOf(page)), items);
        };
        cases.push_back(c);
    }
    for (bool yes : {false, true}) {
        PageCase c = older(yes ? "older form: clear data answered yes: action 0 for entry 1"
                               : "older form: clear data answered no: nothing sent",
                           100);
        c.seed = [s = c.seed, &prompter, yes](HarnessDevice& d) {
            s(d);
            prompter.Answer(yes ? IDYES : IDNO);
        };
        c.withPage = [&driver](CWnd& page) {
            CTreeCtrl& tree = TreeOf(page);
            HTREEITEM second =
                tree.GetNextSiblingItem(tree.GetChildItem(tree.GetChildItem(tree.GetRootItem())));
            ASSERT_TRUE(mfc::CControlsDriver::ClickTreeItem(tree, second));
            driver.PumpUntilIdle();
            EXPECT_TRUE(driver.Click(page, kClear));
        };
        c.saveButton = kExecute;
        c.boxes = yes ? std::vector<std::string>{"|T577?|0", "|T1054|0"}
                      : std::vector<std::string>{"|T577?|0"};
        c.progress = yes ? std::vector<std::string>{"1,0", "2,25", "2,50", "2,100", "3,0"}
                         : std::vector<std::string>{};
        c.check = [yes](HarnessDevice& d) {
            EXPECT_EQ(d.NewOperations(), yes ? std::vector<std::string>{"disk-control 2 12 1 0"}
                                             : std::vector<std::string>{});
        };
        cases.push_back(c);
    }
    return cases;
}

}  // namespace pagestest
