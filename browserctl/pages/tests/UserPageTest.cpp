// The user and group page on devsim: the tree of the device's table and the
// selection rules, every account operation through its dialog and the table read
// again afterwards, the device's refusals shown, the current user's own group and
// rights kept, a login without the Account right, a failed refresh, and pictures
// with the real texts.

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/CCtl.h"
#include "browserctl/pages/system/CDlgUser.h"
#include "browserctl/pages/system/UserEdits.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CTreeCtrl.h"
#include "tools/devsim/Simulator.h"

namespace {

using namespace pagestest;
using namespace userpage;

constexpr int kTree = 395, kStatus = 596, kRefresh = 322;
constexpr int kAddUser = 308, kModifyUser = 309, kDeleteUser = 310, kPassword = 311;
constexpr int kAddGroup = 312, kModifyGroup = 313, kDeleteGroup = 314;
constexpr int kActions[] = {kAddUser,  kModifyUser,  kDeleteUser, kPassword,
                            kAddGroup, kModifyGroup, kDeleteGroup};
// Dialog controls.
constexpr int kName = 307, kNote = 308, kPasswordEdit = 309, kConfirmation = 310;
constexpr int kReusable = 404, kGroupBox = 405, kAllRights = 399, kRights = 403;
constexpr size_t kDeviceRights = 16;  // devsim's table

CTreeCtrl& Tree(CWnd& page) {
    return *static_cast<CTreeCtrl*>(mfc::CUiDriver::Item(page, kTree));
}

CListCtrl& Rights(CDialog& d) {
    return *static_cast<CListCtrl*>(mfc::CUiDriver::Item(d, kRights));
}

// Groups, and their users indented.
std::vector<std::string> TreeTexts(CWnd& page) {
    std::vector<std::string> out;
    CTreeCtrl& tree = Tree(page);
    for (HTREEITEM g = tree.GetRootItem(); g; g = tree.GetNextSiblingItem(g)) {
        out.push_back(tree.GetItemText(g).str());
        for (HTREEITEM u = tree.GetChildItem(g); u; u = tree.GetNextSiblingItem(u)) {
            out.push_back("  " + tree.GetItemText(u).str());
        }
    }
    return out;
}

// Selects "group" or "group/user text" as the user does.
void Select(CWnd& page, const std::string& path) {
    CTreeCtrl& tree = Tree(page);
    const size_t slash = path.find('/');
    const std::string group = path.substr(0, slash);
    for (HTREEITEM g = tree.GetRootItem(); g; g = tree.GetNextSiblingItem(g)) {
        if (tree.GetItemText(g).str() != group) {
            continue;
        }
        if (slash == std::string::npos) {
            tree.SelectItem(g);
            return;
        }
        for (HTREEITEM u = tree.GetChildItem(g); u; u = tree.GetNextSiblingItem(u)) {
            if (tree.GetItemText(u).str() == path.substr(slash + 1)) {
                tree.SelectItem(u);
                return;
            }
        }
    }
    ADD_FAILURE() << "no tree item " << path;
}

// The seven buttons as 1/0 and the status text.
std::string ButtonStates(CWnd& page) {
    std::string out;
    for (int id : kActions) {
        out += mfc::CUiDriver::IsEnabled(page, id) ? '1' : '0';
    }
    return out + " " + mfc::CUiDriver::Text(page, kStatus).str();
}

std::vector<uint8_t> DeviceTable(DevsimDevice& d) {
    std::vector<uint8_t> t(kTableSize);
    EXPECT_EQ(d.Engine().GetUserInfo(d.Login(), t.data()), 1);
    return t;
}

std::optional<User> UserNamed(const UserTableView& v, const std::string& name) {
    auto it =
        std::find_if(v.users.begin(), v.users.end(), [&](const User& u) { return u.name == name; });
    return it == v.users.end() ? std::nullopt : std::optional<User>(*it);
}

std::optional<Group> GroupNamed(const UserTableView& v, const std::string& name) {
    auto it = std::find_if(v.groups.begin(), v.groups.end(),
                           [&](const Group& g) { return g.name == name; });
    return it == v.groups.end() ? std::nullopt : std::optional<Group>(*it);
}

std::string StoredPassword(DevsimDevice& d, const std::string& name) {
    const std::vector<uint8_t> t = DeviceTable(d);
    const UserTableView v = DecodeUserTable(t.data(), t.size());
    std::optional<User> u = UserNamed(v, name);
    return u ? std::string(reinterpret_cast<const char*>(&t[u->offset + kPasswordAt])) : "";
}

// Operations sent straight through the engine, to set a device up.
void AddGroupOnDevice(DevsimDevice& d, const std::string& name) {
    std::vector<uint8_t> g(kGroupSize);
    PutField(&g[kGroupNameAt], kGroupNameSize, name);
    ASSERT_EQ(d.Engine().OperateUserInfo(d.Login(), 0, g.data(), nullptr), 1) << name;
}

void AddUserOnDevice(DevsimDevice& d, const std::string& name, uint32_t group, uint32_t flags,
                     std::vector<uint32_t> rights) {
    std::vector<uint8_t> u(kUserSize);
    ORLEX::Bytes::storeLE32(&u[kUserGroupAt], group);
    PutField(&u[kUserNameAt], kUserNameSize, name);
    PutField(&u[kPasswordAt], kPasswordSize, name + "pw");
    ORLEX::Bytes::storeLE32(&u[kUserRightCountAt], static_cast<uint32_t>(rights.size()));
    for (size_t k = 0; k < rights.size(); ++k) {
        ORLEX::Bytes::storeLE32(&u[kUserRightsAt + 4 * k], rights[k]);
    }
    ORLEX::Bytes::storeLE32(&u[kFlagsAt], flags);
    ASSERT_EQ(d.Engine().OperateUserInfo(d.Login(), 3, u.data(), nullptr), 1) << name;
}

class UserPageTest : public PageHarnessTest {
protected:
    PageCase Users(const char* name) {
        PageCase c;
        c.name = name;
        c.pageId = CDlgUser::kPageId;
        return c;
    }

    // The prompts since the last call.
    std::vector<std::string> TakePrompts() {
        std::vector<std::string> p = Prompts();
        driver.Prompter().Clear();
        return p;
    }

    // Clicks a page button whose dialog the script drives.
    void ClickWithDialog(CWnd& page, int button, UINT dialog, std::function<void(CDialog&)> run) {
        bool ran = false;
        driver.ExpectModal(dialog, [&](CDialog& d) {
            ran = true;
            run(d);
        });
        EXPECT_TRUE(driver.Click(page, button));
        EXPECT_TRUE(ran) << "dialog " << dialog;
    }
};

TEST_F(UserPageTest, TheTreeAndTheSelectionRules) {
    DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    PageCase c = Users("logged in as admin");
    c.shown = {ExpectText(kAddUser, "T505"), ExpectText(kDeleteGroup, "T511"),
               ExpectVisible(641, false), ExpectVisible(303, true)};
    c.withPage = [&](CWnd& page) {
        EXPECT_EQ(TreeTexts(page),
                  (std::vector<std::string>{"admin", "  admin", "user", "  guest"}));
        EXPECT_EQ(ButtonStates(page), "1000100 ");
        AddGroupOnDevice(device, "ops");
        AddGroupOnDevice(device, "one");
        AddUserOnDevice(device, "oper", 4, 0, {1});
        EXPECT_TRUE(driver.Click(page, kRefresh));
        EXPECT_EQ(TreeTexts(page), (std::vector<std::string>{"admin", "  admin", "user", "  guest",
                                                             "ops", "one", "  oper"}));
        struct Row {
            const char* item;
            const char* states;  // add/modify/delete user, password, add/modify/delete group
        } rows[] = {
            {"admin/admin", "0001100 T357"},  // the current user
            {"admin", "1000100 T358"},        // the current user's group
            {"user/guest", "0101100 "},       // guest can be modified, not deleted
            {"user", "1000100 "},             // not deletable, has users
            {"ops", "1000111 "},              // an empty group
            {"one/oper", "0111100 "},
            {"one", "1000101 "},  // a group with one user cannot be modified
        };
        for (const Row& r : rows) {
            Select(page, r.item);
            EXPECT_EQ(ButtonStates(page), r.states) << r.item;
        }
        // Add user with a user item selected does nothing (no dialog opens).
        Select(page, "one/oper");
        static_cast<CDlgUser&>(page).OnAddUser();
        EXPECT_TRUE(driver.Failures().empty());

        // A refresh that fails keeps the tree and disables the seven buttons.
        device.Simulator().goOffline(0, 5000);
        EXPECT_TRUE(driver.Click(page, kRefresh));
        EXPECT_EQ(TreeTexts(page).size(), 7u);
        EXPECT_EQ(ButtonStates(page).substr(0, 7), "0000000");
        EXPECT_TRUE(mfc::CUiDriver::IsEnabled(page, kRefresh));
    };
    Run(c, device);
}

TEST_F(UserPageTest, AUserAddedModifiedAndDeleted) {
    DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    PageCase c = Users("add, modify and delete");
    c.withPage = [&](CWnd& page) {
        Select(page, "user");
        ClickWithDialog(page, kAddUser, 233, [&](CDialog& d) {
            // Add mode: every right of the table, none checked, no group.
            EXPECT_EQ(Rights(d).GetItemCount(), static_cast<int>(kDeviceRights));
            EXPECT_EQ(Rights(d).GetItemText(12, 0).str(), "账户管理");  // ugm_authdisp.Account
            EXPECT_FALSE(Rights(d).GetCheck(0));
            EXPECT_EQ(mfc::CUiDriver::ComboSelection(d, kGroupBox), -1);
            EXPECT_TRUE(driver.Type(d, kName, "a_"));
            EXPECT_EQ(Text(d, kName), "");  // emptied at the underscore
            EXPECT_EQ(TakePrompts(), std::vector<std::string>{"Error|OnlyNumberChar|16"});
            EXPECT_TRUE(driver.Type(d, kName, "oper"));
            EXPECT_TRUE(driver.Click(d, IDOK));
            EXPECT_TRUE(driver.Type(d, kPasswordEdit, "pw1"));
            EXPECT_TRUE(driver.Type(d, kConfirmation, "pw2"));
            EXPECT_TRUE(driver.SelectCombo(d, kGroupBox, 1));  // user: its four rights
            EXPECT_EQ(Rights(d).GetItemCount(), 4);
            EXPECT_TRUE(driver.Click(d, IDOK));
            EXPECT_EQ(TakePrompts(), (std::vector<std::string>{"Error|T329|0", "Error|T334|0"}));
            d.SetDlgItemText(kConfirmation, "");
            EXPECT_TRUE(driver.Type(d, kConfirmation, "pw1"));
            EXPECT_TRUE(driver.Check(d, kAllRights, BST_CHECKED));
            EXPECT_TRUE(Rights(d).GetCheck(3));
            Rights(d).SetCheck(3, FALSE);
            EXPECT_EQ(mfc::CUiDriver::CheckState(d, kAllRights), BST_UNCHECKED);
            Rights(d).SetCheck(3, TRUE);
            EXPECT_EQ(mfc::CUiDriver::CheckState(d, kAllRights), BST_CHECKED);
            EXPECT_TRUE(driver.Type(d, kNote, "night"));
            EXPECT_TRUE(driver.Click(d, IDOK));
        });
        std::vector<uint8_t> t = DeviceTable(device);
        UserTableView v = DecodeUserTable(t.data(), t.size());
        std::optional<User> oper = UserNamed(v, "oper");
        ASSERT_TRUE(oper);
        EXPECT_EQ(oper->group, 2u);
        EXPECT_EQ(oper->rights, (std::vector<uint32_t>{1, 2, 14, 16}));
        EXPECT_EQ(oper->note, "night");
        EXPECT_EQ(StoredPassword(device, "oper"), "pw1");
        EXPECT_EQ(TreeTexts(page).back(), "  oper");

        // Modify: the password edits stay empty and disabled; the stored password stays.
        Select(page, "user/oper");
        ClickWithDialog(page, kModifyUser, 233, [&](CDialog& d) {
            EXPECT_EQ(Text(d, kName), "oper");
            EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, kName));
            EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, kGroupBox));
            EXPECT_EQ(Text(d, kPasswordEdit), "");
            EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, kPasswordEdit));
            EXPECT_EQ(mfc::CUiDriver::ComboSelection(d, kGroupBox), 1);
            EXPECT_EQ(Rights(d).GetItemCount(), 4);
            EXPECT_EQ(mfc::CUiDriver::CheckState(d, kAllRights), BST_CHECKED);
            Rights(d).SetCheck(0, FALSE);
            EXPECT_TRUE(driver.Check(d, kReusable, BST_CHECKED));
            EXPECT_TRUE(driver.Click(d, IDOK));
        });
        t = DeviceTable(device);
        v = DecodeUserTable(t.data(), t.size());
        oper = UserNamed(v, "oper");
        ASSERT_TRUE(oper);
        EXPECT_EQ(oper->flags, 1u);
        EXPECT_EQ(oper->rights, (std::vector<uint32_t>{2, 14, 16}));
        EXPECT_EQ(StoredPassword(device, "oper"), "pw1");
        EXPECT_EQ(TreeTexts(page).back(), "  oper(T515)");

        // Delete: Cancel keeps the user, OK deletes it.
        for (int answer : {IDCANCEL, IDOK}) {
            Select(page, "user/oper(T515)");
            driver.Prompter().Answer(answer);
            EXPECT_TRUE(driver.Click(page, kDeleteUser));
            EXPECT_EQ(TakePrompts(), std::vector<std::string>{"T507|DeleteUserConfirm|0"});
            t = DeviceTable(device);
            EXPECT_EQ(UserNamed(DecodeUserTable(t.data(), t.size()), "oper").has_value(),
                      answer == IDCANCEL);
        }
        EXPECT_EQ(TreeTexts(page),
                  (std::vector<std::string>{"admin", "  admin", "user", "  guest"}));
    };
    Run(c, device);
}

TEST_F(UserPageTest, PasswordChangedOnlyWithTheRightOldPassword) {
    DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    AddUserOnDevice(device, "oper", 2, 0, {1});  // password "operpw"
    PageCase c = Users("password change");
    c.withPage = [&](CWnd& page) {
        struct Row {
            const char* old;
            const char* typed;  // new password, as typed
            const char* shown;  // and as the edit keeps it
            const char* repeated;
            bool differ;  // 334, the dialog stays; then cancelled
            const char* stored;
        } rows[] = {
            {"bad", "pw9", "pw9", "pw9", false, "operpw"},  // refused by the device
            {"operpw", "1234", "1234", "1235", true, "operpw"},
            {"operpw", "pw9  ", "pw9", "pw9", false, "pw9"},  // trailing spaces removed
        };
        for (const Row& r : rows) {
            Select(page, "user/oper");
            ClickWithDialog(page, kPassword, 234, [&](CDialog& d) {
                EXPECT_EQ(Text(d, kName), "oper");
                EXPECT_EQ(mfc::CUiDriver::Text(d, kGroupBox).str(), "user");
                EXPECT_TRUE(driver.Type(d, 308, r.old));
                EXPECT_TRUE(driver.Type(d, 309, r.typed));
                EXPECT_TRUE(driver.Type(d, 310, r.repeated));
                EXPECT_EQ(Text(d, 309), r.shown);
                EXPECT_TRUE(driver.Click(d, IDOK));
                if (r.differ) {
                    EXPECT_EQ(TakePrompts(), std::vector<std::string>{"Error|T334|0"});
                    EXPECT_TRUE(driver.Click(d, IDCANCEL));
                }
            });
            EXPECT_EQ(StoredPassword(device, "oper"), r.stored) << r.old;
            if (std::string(r.old) == "bad") {
                // The engine's text of the device's password error.
                EXPECT_EQ(TakePrompts(), std::vector<std::string>{"Error|密码不正确|0"});
            }
        }
        EXPECT_TRUE(TakePrompts().empty());
    };
    Run(c, device);
}

TEST_F(UserPageTest, GroupsAddedModifiedDeletedUpToTwenty) {
    DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    PageCase c = Users("groups");
    c.withPage = [&](CWnd& page) {
        ClickWithDialog(page, kAddGroup, 232, [&](CDialog& d) {
            EXPECT_EQ(Rights(d).GetItemCount(), static_cast<int>(kDeviceRights));
            EXPECT_TRUE(driver.Type(d, kName, "USER"));
            EXPECT_TRUE(driver.Click(d, IDOK));
            EXPECT_EQ(TakePrompts(), std::vector<std::string>{"Error|T333|0"});
            EXPECT_TRUE(driver.Type(d, kName, "o-"));
            EXPECT_EQ(Text(d, kName), "");  // emptied at once, without a message
            EXPECT_TRUE(driver.Type(d, kName, "ops"));
            Rights(d).SetCheck(0, TRUE);
            Rights(d).SetCheck(12, TRUE);
            EXPECT_TRUE(driver.Type(d, kNote, std::string(31, 'n')));
            EXPECT_TRUE(driver.Click(d, IDOK));
        });
        EXPECT_TRUE(TakePrompts().empty());
        std::vector<uint8_t> t = DeviceTable(device);
        std::optional<Group> ops = GroupNamed(DecodeUserTable(t.data(), t.size()), "ops");
        ASSERT_TRUE(ops);
        EXPECT_EQ(ops->rights, (std::vector<uint32_t>{1, 13}));
        EXPECT_EQ(ops->note, std::string(31, 'n'));

        Select(page, "ops");
        ClickWithDialog(page, kModifyGroup, 232, [&](CDialog& d) {
            EXPECT_EQ(Text(d, kName), "ops");
            EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, kName));
            EXPECT_TRUE(Rights(d).GetCheck(12));
            EXPECT_FALSE(Rights(d).GetCheck(1));
            d.SetDlgItemText(kNote, "");
            EXPECT_TRUE(driver.Type(d, kNote, "south"));
            EXPECT_TRUE(driver.Click(d, IDOK));
        });
        t = DeviceTable(device);
        ops = GroupNamed(DecodeUserTable(t.data(), t.size()), "ops");
        ASSERT_TRUE(ops);
        EXPECT_EQ(ops->note, "south");

        // Delete asks first: Cancel keeps the group, OK deletes it.
        for (int answer : {IDCANCEL, IDOK}) {
            Select(page, "ops");
            driver.Prompter().Answer(answer);
            EXPECT_TRUE(driver.Click(page, kDeleteGroup));
            EXPECT_EQ(TakePrompts(), std::vector<std::string>{"T511|T825:T511?|0"});
            t = DeviceTable(device);
            EXPECT_EQ(GroupNamed(DecodeUserTable(t.data(), t.size()), "ops").has_value(),
                      answer == IDCANCEL);
        }

        // Groups 3..19 on the device; the 20th is added, the 21st refused with 328.
        for (int g = 3; g <= 19; ++g) {
            AddGroupOnDevice(device, "g" + std::to_string(g));
        }
        EXPECT_TRUE(driver.Click(page, kRefresh));
        for (const char* name : {"g20", "g21"}) {
            ClickWithDialog(page, kAddGroup, 232, [&](CDialog& d) {
                EXPECT_TRUE(driver.Type(d, kName, name));
                EXPECT_TRUE(driver.Click(d, IDOK));
                if (std::string(name) == "g21") {
                    EXPECT_EQ(TakePrompts(), std::vector<std::string>{"Error|T328|0"});
                    EXPECT_TRUE(driver.Click(d, IDCANCEL));
                }
            });
        }
        t = DeviceTable(device);
        EXPECT_EQ(DecodeUserTable(t.data(), t.size()).groups.size(), 20u);
        EXPECT_EQ(TreeTexts(page).back(), "g20");
    };
    Run(c, device);
}

TEST_F(UserPageTest, TheCurrentUserKeepsHisGroupAndRightsAndFlagsAreReduced) {
    DevsimDevice device("channels=4 profile=recorder,mask-rights user=oper password=op1",
                        Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    AddUserOnDevice(device, "temp", 2, 3, {1});
    PageCase c = Users("the current user oper");
    c.withPage = [&](CWnd& page) {
        EXPECT_EQ(TreeTexts(page), (std::vector<std::string>{"admin", "  admin", "  oper", "user",
                                                             "  guest", "  temp(T515)"}));
        // The button is disabled for him; the page's operation keeps his group and rights.
        Select(page, "admin/oper");
        EXPECT_EQ(ButtonStates(page), "0001100 T357");
        driver.ExpectModal(233, [&](CDialog& d) {
            EXPECT_TRUE(driver.Check(d, kAllRights, BST_UNCHECKED));
            EXPECT_EQ(Rights(d).GetItemCount(), static_cast<int>(kDeviceRights));
            EXPECT_FALSE(Rights(d).GetCheck(0));
            EXPECT_TRUE(driver.Type(d, kNote, "me"));
            EXPECT_TRUE(driver.Click(d, IDOK));
        });
        static_cast<CDlgUser&>(page).OnModifyUser();
        std::vector<uint8_t> t = DeviceTable(device);
        UserTableView v = DecodeUserTable(t.data(), t.size());
        std::optional<User> oper = UserNamed(v, "oper");
        ASSERT_TRUE(oper);
        EXPECT_EQ(oper->note, "me");
        EXPECT_EQ(oper->group, 1u);
        EXPECT_EQ(oper->rights.size(), kDeviceRights);

        // A user whose flags word is 3 is sent back with 1.
        Select(page, "user/temp(T515)");
        ClickWithDialog(page, kModifyUser, 233, [&](CDialog& d) {
            EXPECT_EQ(mfc::CUiDriver::CheckState(d, kReusable), BST_CHECKED);
            EXPECT_TRUE(driver.Click(d, IDOK));
        });
        t = DeviceTable(device);
        std::optional<User> temp = UserNamed(DecodeUserTable(t.data(), t.size()), "temp");
        ASSERT_TRUE(temp);
        EXPECT_EQ(temp->flags, 1u);

        // Modifying guest: Save stays disabled; admin's rights cannot be changed.
        Select(page, "user/guest");
        ClickWithDialog(page, kModifyUser, 233, [&](CDialog& d) {
            EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, IDOK));
            EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, kNote));
            EXPECT_TRUE(mfc::CUiDriver::IsEnabled(d, kRights));
            EXPECT_TRUE(driver.Click(d, IDCANCEL));
        });
        Select(page, "admin/admin");
        ClickWithDialog(page, kModifyUser, 233, [&](CDialog& d) {
            EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, IDOK));
            EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, kRights));
            EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, kAllRights));
            EXPECT_TRUE(driver.Click(d, IDCANCEL));
        });
    };
    Run(c, device);
}

TEST_F(UserPageTest, ALoginWithoutTheAccountRight) {
    DevsimDevice device("channels=4 profile=recorder,mask-rights user=viewer password=v1",
                        Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    AddGroupOnDevice(device, "ops");
    AddUserOnDevice(device, "temp", 2, 0, {1});
    {
        // viewer gives up his Account right (13).
        std::vector<uint8_t> t = DeviceTable(device);
        std::optional<User> viewer = UserNamed(DecodeUserTable(t.data(), t.size()), "viewer");
        ASSERT_TRUE(viewer);
        std::vector<uint8_t> old(t.begin() + static_cast<long>(viewer->offset),
                                 t.begin() + static_cast<long>(viewer->offset + kUserSize));
        std::vector<uint8_t> now = old;
        ORLEX::Bytes::storeLE32(&now[kUserRightCountAt], 1);
        ASSERT_EQ(device.Engine().OperateUserInfo(device.Login(), 5, now.data(), old.data()), 1);
    }
    PageCase c = Users("logged in as viewer");
    c.withPage = [&](CWnd& page) {
        EXPECT_EQ(ButtonStates(page), "0000000 ");
        Select(page, "user/temp");
        EXPECT_EQ(ButtonStates(page), "0111000 ");
        EXPECT_TRUE(driver.Click(page, kDeleteUser));
        EXPECT_EQ(TakePrompts(), std::vector<std::string>{"|T341|0"});
        ClickWithDialog(page, kModifyUser, 233, [&](CDialog& d) {
            EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, IDOK));
            EXPECT_TRUE(driver.Click(d, IDCANCEL));
        });
        Select(page, "ops");
        EXPECT_TRUE(driver.Click(page, kDeleteGroup));
        EXPECT_EQ(TakePrompts(), std::vector<std::string>{"|T341|0"});
        // The device refuses the login's operations as well (its error text shown).
        ClickWithDialog(page, kModifyGroup, 232, [&](CDialog& d) {
            EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, IDOK));
            EXPECT_TRUE(driver.Click(d, IDCANCEL));
        });
        std::vector<uint8_t> g(kGroupSize);
        PutField(&g[kGroupNameAt], kGroupNameSize, "more");
        EXPECT_NE(device.Engine().OperateUserInfo(device.Login(), 0, g.data(), nullptr), 1);
        std::vector<uint8_t> t = DeviceTable(device);
        EXPECT_TRUE(GroupNamed(DecodeUserTable(t.data(), t.size()), "ops"));
        EXPECT_TRUE(UserNamed(DecodeUserTable(t.data(), t.size()), "temp"));
    };
    Run(c, device);
}

TEST_F(UserPageTest, PicturesWithTheRealTexts) {
    DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd(), true);
    ASSERT_TRUE(device.ok());
    AddUserOnDevice(device, "oper", 2, 1, {1, 2});
    AddGroupOnDevice(device, "ops");
    PageCase c = Users("pictures");
    c.withPage = [&](CWnd& page) {
        Select(page, "admin/admin");
        EXPECT_FALSE(mfc::CUiDriver::Text(page, kStatus).IsEmpty());
        Screenshot(*page.GetParent(), "user_page");
        Select(page, "user");
        ClickWithDialog(page, kAddUser, 233, [&](CDialog& d) {
            EXPECT_TRUE(driver.Type(d, kName, "night"));
            EXPECT_TRUE(driver.Type(d, kPasswordEdit, "pw"));
            EXPECT_TRUE(driver.Type(d, kConfirmation, "pw"));
            EXPECT_TRUE(driver.SelectCombo(d, kGroupBox, 1));
            Rights(d).SetCheck(1, TRUE);
            Screenshot(d, "user_dialog_add");
            EXPECT_TRUE(driver.Click(d, IDCANCEL));
        });
        Select(page, "ops");
        ClickWithDialog(page, kModifyGroup, 232, [&](CDialog& d) {
            Screenshot(d, "user_group_dialog");
            EXPECT_TRUE(driver.Click(d, IDCANCEL));
        });
        Select(page, "user/oper(修改用户名)");
        ClickWithDialog(page, kPassword, 234, [&](CDialog& d) {
            EXPECT_TRUE(driver.Type(d, 308, "operpw"));
            Screenshot(d, "user_password_dialog");
            EXPECT_TRUE(driver.Click(d, IDCANCEL));
        });
    };
    Run(c, device);
}

// The page as the control's overlay: no group boxes or status text, the close
// button shown, the band and the panel painted, the window moved by its background.
TEST_F(UserPageTest, TheOverlay) {
    DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd(), true);
    ASSERT_TRUE(device.ok());
    CDlgUser overlay;
    overlay.SetOverlay(1);
    overlay.SetStyleChanges(WS_CHILD, WS_POPUP);
    overlay.SetControl(&device.Control());
    overlay.SetLogin(device.Login());
    overlay.SetUserName("admin");
    ASSERT_TRUE(driver.OpenModeless(overlay, CDlgUser::IDD, &Host()));
    driver.PumpUntilIdle();
    EXPECT_EQ(overlay.GetStyle() & WS_CHILD, 0u);
    for (int hidden : {303, 393, 640, kStatus}) {
        EXPECT_FALSE(mfc::CUiDriver::IsVisible(overlay, hidden)) << hidden;
    }
    EXPECT_TRUE(mfc::CUiDriver::IsVisible(overlay, 641));
    EXPECT_EQ(TreeTexts(overlay).size(), 4u);
    EXPECT_EQ(ButtonStates(overlay).substr(0, 7), "1000100");
    EXPECT_EQ(OverlayColours(overlay, "user_overlay"),
              (std::vector<std::string>{"#476781", "#f6f3ed"}));  // the band and the panel
    CRect before;
    overlay.GetWindowRect(&before);
    EXPECT_TRUE(driver.Drag(overlay, CPoint(3, 3), CPoint(53, 23)));
    CRect after;
    overlay.GetWindowRect(&after);
    EXPECT_EQ(after.left - before.left, 50);
    EXPECT_EQ(after.top - before.top, 20);
    overlay.DestroyWindow();
}

}  // namespace
