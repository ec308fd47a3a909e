// The user table as the user page decodes it (counts clamped, flags reduced to
// bit 0, the Account right of the current user), the button rules of a tree
// selection, and what the user, group and password dialogs accept on OK (their
// checks in order; a refused OK leaves the table copy untouched).

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/system/UserEdits.h"
#include "browserctl/pages/system/UserRecords.h"

namespace {

using namespace userpage;

void Put(std::vector<uint8_t>& t, size_t at, uint32_t v) {
    ORLEX::Bytes::storeLE32(&t[at], v);
}
void PutText(std::vector<uint8_t>& t, size_t at, const char* s) {
    std::memcpy(&t[at], s, std::strlen(s));
}

// Rights 1 "SysInfo" and 2 "Account"; groups admin (1) and user (2); users admin
// (rights 1, 2), guest (right 1, flags 3) and a user of no group.
std::vector<uint8_t> Table() {
    std::vector<uint8_t> t(kTableSize, 0);
    Put(t, kRightCountAt, 2);
    Put(t, kRightsAt, 1);
    PutText(t, kRightsAt + 4, "SysInfo");
    Put(t, kRightsAt + kRightSize, 2);
    PutText(t, kRightsAt + kRightSize + 4, "Account");
    Put(t, kGroupCountAt, 2);
    for (uint32_t g = 0; g < 2; ++g) {
        Put(t, kGroupsAt + g * kGroupSize, g + 1);
        PutText(t, kGroupsAt + g * kGroupSize + 4, g == 0 ? "admin" : "user");
    }
    const char* names[] = {"admin", "guest", "lost"};
    Put(t, kUserCountAt, 3);
    for (uint32_t u = 0; u < 3; ++u) {
        const size_t at = kUsersAt + u * kUserSize;
        Put(t, at, u + 1);
        Put(t, at + 4, u == 2 ? 9 : u + 1);
        PutText(t, at + 8, names[u]);
        PutText(t, at + kPasswordAt, "secret");
        Put(t, at + 200, u == 0 ? 2 : 1);
        Put(t, at + 204, 1);
        Put(t, at + 208, 2);
        Put(t, at + kFlagsAt, u == 1 ? 3 : 0);
    }
    return t;
}

TEST(UserRecords, DecodesWithClampsAndReducesFlags) {
    std::vector<uint8_t> t = Table();
    UserTableView v = DecodeUserTable(t.data(), t.size());
    ASSERT_EQ(v.groups.size(), 2u);
    ASSERT_EQ(v.users.size(), 3u);
    EXPECT_EQ(v.users[1].name, "guest");
    EXPECT_EQ(v.users[1].flags, 3u);
    EXPECT_TRUE(HoldsAccountRight(v, "admin"));
    EXPECT_FALSE(HoldsAccountRight(v, "Admin"));  // letter case counts here
    EXPECT_FALSE(HoldsAccountRight(v, "guest"));
    ReduceFlags(t.data(), t.size());
    EXPECT_EQ(DecodeUserTable(t.data(), t.size()).users[1].flags, 1u);

    Put(t, kRightCountAt, 0xFFFFFFFF);
    Put(t, kGroupCountAt, 21);
    Put(t, kUserCountAt, 1000);
    Put(t, kUsersAt + 200, 0x7FFFFFFF);
    v = DecodeUserTable(t.data(), t.size());
    EXPECT_EQ(v.rights.size(), kMaxRights);
    EXPECT_EQ(v.groups.size(), kMaxGroups);
    EXPECT_EQ(v.users.size(), kMaxUsers);
    EXPECT_EQ(v.users[0].rights.size(), kMaxRightIds);
    EXPECT_TRUE(DecodeUserTable(t.data(), t.size() - 1).users.empty());
}

TEST(UserRecords, SelectionRules) {
    const Buttons before{false, false, false, false, true, false, false, 0};
    struct Case {
        const char* name;
        Selected item;
        Buttons expected;
    } cases[] = {
        {"the current user",
         {true, "ADMIN", false, false},
         {false, false, false, true, true, false, false, 357}},
        {"guest", {true, "guest", false, false}, {false, true, false, true, true, false, false, 0}},
        {"another user",
         {true, "oper", false, false},
         {false, true, true, true, true, false, false, 0}},
        {"the current user's group",
         {false, "admin", true, true},
         {true, false, false, false, true, false, false, 358}},
        {"a group named User with a user",
         {false, "User", true, false},
         {true, false, false, false, true, false, false, 0}},
        {"an empty group",
         {false, "ops", false, false},
         {true, false, false, false, true, true, true, 0}},
    };
    for (const Case& c : cases) {
        const Buttons b = SelectionButtons(c.item, "admin", before);
        const Buttons& e = c.expected;
        EXPECT_EQ(std::vector<bool>({b.addUser, b.modifyUser, b.deleteUser, b.password, b.addGroup,
                                     b.modifyGroup, b.deleteGroup}),
                  std::vector<bool>({e.addUser, e.modifyUser, e.deleteUser, e.password, e.addGroup,
                                     e.modifyGroup, e.deleteGroup}))
            << c.name;
        EXPECT_EQ(b.statusText, e.statusText) << c.name;
    }
    EXPECT_EQ(ItemName("guest(reusable)"), "guest");
    EXPECT_EQ(ItemName("admin"), "admin");
}

UserForm NewUser(const char* name) {
    UserForm f;
    f.name = name;
    f.password = f.confirmation = "pw1";
    f.note = "night shift";
    f.groupChosen = true;
    f.group = 2;
    f.rights = {1};
    return f;
}

TEST(UserEdits, UserChecksInOrderAndNothingWrittenOnRefusal) {
    struct Case {
        const char* name;
        std::function<void(UserForm&, std::vector<uint8_t>&)> change;
        int text;
    } cases[] = {
        {"Admin added", [](UserForm& f, auto&) { f.name = "Admin"; }, 332},
        {"guest added", [](UserForm& f, auto&) { f.name = "GUEST"; }, 332},
        {"empty name", [](UserForm& f, auto&) { f.name.clear(); }, 327},
        {"a_b", [](UserForm& f, auto&) { f.name = "a_b"; }, 338},
        {"Chinese name", [](UserForm& f, auto&) { f.name = "用户"; }, 338},
        {"no group", [](UserForm& f, auto&) { f.groupChosen = false; }, 329},
        {"passwords differ", [](UserForm& f, auto&) { f.confirmation = "pw2"; }, 334},
        {"the 201st user", [](UserForm&, auto& t) { Put(t, kUserCountAt, 200); }, 335},
        {"modify of a user not in the table",
         [](UserForm& f, auto&) {
             f.mode = kModeModify;
             f.userId = 77;
         },
         335},
        {"name of 96 bytes", [](UserForm& f, auto&) { f.name = std::string(96, 'n'); }, 330},
        {"password of 96 bytes",
         [](UserForm& f, auto&) { f.password = f.confirmation = std::string(96, 'p'); }, 337},
        {"note of 32 bytes", [](UserForm& f, auto&) { f.note = std::string(32, 'x'); }, 331},
        {"note of 16 Chinese characters (32 bytes in GBK)",
         [](UserForm& f, auto&) {
             f.note.clear();
             for (int i = 0; i < 16; ++i) {
                 f.note += "注";
             }
         },
         331},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> t = Table();
        UserForm f = NewUser("oper");
        c.change(f, t);
        const std::vector<uint8_t> before = t;
        std::vector<uint8_t> record;
        EXPECT_EQ(AcceptUser(f, t, record), c.text) << c.name;
        EXPECT_TRUE(t == before) << c.name << ": the copy changed";
        EXPECT_TRUE(record.empty()) << c.name;
    }
}

TEST(UserEdits, AcceptedUsersAreWrittenIntoTheirSlot) {
    // The 200th user fits: at the old count, which grows by one.
    std::vector<uint8_t> t = Table();
    Put(t, kUserCountAt, 199);
    UserForm f = NewUser("oper");
    f.reusable = true;
    f.rights = std::vector<uint32_t>(300, 1);
    std::vector<uint8_t> record;
    ASSERT_EQ(AcceptUser(f, t, record), 0);
    const size_t at = kUsersAt + 199 * kUserSize;
    EXPECT_EQ(ORLEX::Bytes::loadLE32(&t[kUserCountAt]), 200u);
    ASSERT_EQ(record.size(), kUserSize);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), t.begin() + static_cast<long>(at)));
    UserTableView v = DecodeUserTable(t.data(), t.size());
    const User& u = v.users[199];
    EXPECT_EQ(u.name, "oper");
    EXPECT_EQ(u.group, 2u);
    EXPECT_EQ(u.note, "night shift");
    EXPECT_EQ(u.flags, 1u);
    EXPECT_EQ(u.rights.size(), kMaxRightIds);  // at most 256 ids
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[kPasswordAt])), "pw1");

    // Modify: the reusable bit alone changes in the flags, the password stays the table's.
    t = Table();
    f = NewUser("guest");
    f.mode = kModeModify;
    f.userId = 2;
    f.password = f.confirmation = "";
    f.reusable = false;
    ASSERT_EQ(AcceptUser(f, t, record), 0);
    v = DecodeUserTable(t.data(), t.size());
    EXPECT_EQ(v.users.size(), 3u);
    EXPECT_EQ(v.users[1].flags, 2u);
    EXPECT_EQ(v.users[1].rights, std::vector<uint32_t>{1});
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[kPasswordAt])), "secret");
    EXPECT_EQ(ORLEX::Bytes::loadLE32(&record[0]), 2u);
}

TEST(UserEdits, GroupChecksInOrder) {
    struct Case {
        const char* name;
        std::function<void(GroupForm&, std::vector<uint8_t>&)> change;
        int text;
    } cases[] = {
        {"empty name", [](GroupForm& f, auto&) { f.name.clear(); }, 327},
        {"USER added", [](GroupForm& f, auto&) { f.name = "USER"; }, 333},
        {"a b added", [](GroupForm& f, auto&) { f.name = "a b"; }, 338},
        {"the 21st group", [](GroupForm&, auto& t) { Put(t, kGroupCountAt, 20); }, 328},
        {"modify of a group not in the table",
         [](GroupForm& f, auto&) {
             f.mode = kModeModify;
             f.groupId = 9;
         },
         329},
        {"name of 16 bytes", [](GroupForm& f, auto&) { f.name = std::string(16, 'g'); }, 330},
        {"note of 32 bytes", [](GroupForm& f, auto&) { f.note = std::string(32, 'x'); }, 331},
        {"the 20th group", [](GroupForm&, auto& t) { Put(t, kGroupCountAt, 19); }, 0},
        {"note of 31 bytes", [](GroupForm& f, auto&) { f.note = std::string(31, 'x'); }, 0},
        {"modify of user keeps its name rule",
         [](GroupForm& f, auto&) {
             f.mode = kModeModify;
             f.groupId = 2;
             f.name = "user";
         },
         0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> t = Table();
        GroupForm f;
        f.name = "ops";
        f.note = "north";
        f.rights = {2, 1};
        c.change(f, t);
        const std::vector<uint8_t> before = t;
        std::vector<uint8_t> record;
        EXPECT_EQ(AcceptGroup(f, t, record), c.text) << c.name;
        if (c.text != 0) {
            EXPECT_TRUE(t == before) << c.name << ": the copy changed";
            continue;
        }
        ASSERT_EQ(record.size(), kGroupSize) << c.name;
        EXPECT_EQ(ORLEX::Bytes::loadLE32(&record[kGroupRightCountAt]), 2u) << c.name;
        EXPECT_EQ(ORLEX::Bytes::loadLE32(&record[kGroupRightsAt]), 2u) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[kGroupNoteAt])), f.note);
        const uint32_t count = ORLEX::Bytes::loadLE32(&t[kGroupCountAt]);
        const uint32_t was = ORLEX::Bytes::loadLE32(&before[kGroupCountAt]);
        EXPECT_EQ(count, f.mode == kModeAdd ? was + 1 : was) << c.name;
    }
}

TEST(UserEdits, PasswordChecks) {
    const std::vector<uint8_t> t = Table();
    std::vector<uint8_t> record;
    EXPECT_EQ(AcceptPassword(77, "1234", "1234", t, record), -1);
    EXPECT_EQ(AcceptPassword(2, "1234", "1235", t, record), 334);
    EXPECT_EQ(AcceptPassword(2, std::string(65, 'p'), std::string(65, 'p'), t, record), 337);
    std::string chinese;  // 33 characters, 66 bytes in GBK
    for (int i = 0; i < 33; ++i) {
        chinese += "密";
    }
    EXPECT_EQ(AcceptPassword(2, chinese, chinese, t, record), 337);
    EXPECT_TRUE(record.empty());
    ASSERT_EQ(AcceptPassword(2, "1234", "1234", t, record), 0);
    ASSERT_EQ(record.size(), kUserSize);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[kPasswordAt])), "1234");
    EXPECT_EQ(record[kPasswordAt + 5], 0);  // "secret" is gone, not overwritten in part
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[kUserNameAt])), "guest");
}

}  // namespace
