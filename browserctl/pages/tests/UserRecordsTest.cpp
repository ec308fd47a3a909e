// The user table as the user page decodes it (counts clamped, flags reduced to
// bit 0, the Account right of the current user) and the button rules of a tree
// selection.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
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

}  // namespace
