// The simulated device's accounts: the initial table, and the seven operations
// under the account rules (the Account right, protected names and groups, unique
// names, the 20-group and 200-user limits, the old password).

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bedrock/ByteOrder.h"
#include "tools/devsim/UserTable.h"

namespace {

using devsim::UserTable;
using R = UserTable::Result;

std::string Group(uint32_t id, const char* name) {
    std::string g(UserTable::kGroupSize, '\0');
    ORLEX::Bytes::storeLE32(&g[0], id);
    std::memcpy(&g[UserTable::kGroupNameAt], name, std::strlen(name));
    return g;
}

std::string User(uint32_t id, uint32_t group, const char* name, const char* password) {
    std::string u(UserTable::kUserSize, '\0');
    ORLEX::Bytes::storeLE32(&u[0], id);
    ORLEX::Bytes::storeLE32(&u[UserTable::kUserGroupAt], group);
    std::memcpy(&u[UserTable::kUserNameAt], name, std::strlen(name));
    std::memcpy(&u[UserTable::kPasswordAt], password, std::strlen(password));
    return u;
}

uint32_t Count(const std::string& t, size_t at) {
    return ORLEX::Bytes::loadLE32(t.data() + at);
}

std::string UserNameAt(const std::string& t, size_t i) {
    return t.c_str() + UserTable::kUsersAt + i * UserTable::kUserSize + UserTable::kUserNameAt;
}

R Apply(std::string& t, uint32_t op, const std::string& rec, const std::string& second = {},
        const std::string& login = "admin") {
    return UserTable::apply(t, op, rec.data(), second.empty() ? nullptr : second.data(), login)
        .result;
}

TEST(UserTable, InitialAccounts) {
    const std::string t = UserTable::initial("oper", "secret");
    ASSERT_EQ(t.size(), UserTable::kSize);
    EXPECT_EQ(Count(t, UserTable::kGroupCountAt), 2u);
    EXPECT_EQ(Count(t, UserTable::kUserCountAt), 3u);
    EXPECT_EQ(UserNameAt(t, 0), "admin");
    EXPECT_EQ(UserNameAt(t, 1), "guest");
    EXPECT_EQ(UserNameAt(t, 2), "oper");
    EXPECT_EQ(std::string(t.c_str() + UserTable::kRightsAt + 4), "SysInfo");
    EXPECT_EQ(Count(UserTable::initial("admin", "x"), UserTable::kUserCountAt), 2u);
}

TEST(UserTable, OperationsUnderTheAccountRules) {
    std::string t = UserTable::initial("admin", "pw");
    // guest holds no Account right: nothing changes.
    EXPECT_EQ(Apply(t, 0, Group(0, "ops"), {}, "guest"), R::Refused);
    EXPECT_EQ(Apply(t, 0, Group(0, "ops"), {}, "nobody"), R::Refused);
    struct Step {
        const char* name;
        uint32_t op;
        std::string rec, second;
        R result;
    } steps[] = {
        {"add a group", 0, Group(0, "ops"), {}, R::Ok},
        {"a taken group name", 0, Group(0, "OPS"), {}, R::Refused},
        {"an empty group name", 0, Group(0, ""), {}, R::Refused},
        {"admin stays", 1, Group(1, "admin"), {}, R::Refused},
        {"user stays", 1, Group(2, "user"), {}, R::Refused},
        {"add a user to it", 3, User(0, 3, "op1", "a"), {}, R::Ok},
        {"a group with users stays", 1, Group(3, "ops"), {}, R::Refused},
        {"a user of no group", 3, User(0, 9, "op2", "a"), {}, R::Refused},
        {"a taken user name", 3, User(0, 3, "Op1", "a"), {}, R::Refused},
        {"modify the user", 5, User(3, 3, "op1b", "changed"), User(3, 3, "op1", "a"), R::Ok},
        {"a wrong old password", 6, User(3, 3, "op1b", "new"), User(3, 3, "op1b", "b"),
         R::WrongPassword},
        {"the right old password", 6, User(3, 3, "op1b", "new"), User(3, 3, "op1b", "a"), R::Ok},
        {"admin stays", 4, User(1, 1, "admin", ""), {}, R::Refused},
        {"guest stays", 4, User(2, 2, "guest", ""), {}, R::Refused},
        {"delete the user", 4, User(3, 3, "op1b", ""), {}, R::Ok},
        {"modify the empty group", 2, Group(3, "ops2"), Group(3, "ops"), R::Ok},
        {"delete the empty group", 1, Group(3, "ops2"), {}, R::Ok},
        {"an unknown operation", 7, User(0, 0, "x", ""), {}, R::Refused},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(Apply(t, s.op, s.rec, s.second), s.result) << s.name;
    }
    EXPECT_EQ(Count(t, UserTable::kGroupCountAt), 2u);
    EXPECT_EQ(Count(t, UserTable::kUserCountAt), 2u);
}

TEST(UserTable, ModifyKeepsThePasswordAndPasswordsChange) {
    std::string t = UserTable::initial("admin", "pw");
    ASSERT_EQ(Apply(t, 3, User(0, 2, "viewer", "v1")), R::Ok);
    ASSERT_EQ(Apply(t, 5, User(3, 2, "viewer", "ignored"), User(3, 2, "viewer", "")), R::Ok);
    const char* stored =
        t.c_str() + UserTable::kUsersAt + 2 * UserTable::kUserSize + UserTable::kPasswordAt;
    EXPECT_STREQ(stored, "v1");
    ASSERT_EQ(Apply(t, 6, User(3, 2, "viewer", "v2"), User(3, 2, "viewer", "v1")), R::Ok);
    EXPECT_STREQ(stored, "v2");
}

TEST(UserTable, CountsStayWithinTheLimits) {
    std::string t = UserTable::initial("admin", "pw");
    for (int g = 3; g <= 20; ++g) {
        ASSERT_EQ(Apply(t, 0, Group(0, ("g" + std::to_string(g)).c_str())), R::Ok) << g;
    }
    EXPECT_EQ(Apply(t, 0, Group(0, "g21")), R::Refused);  // the 21st group
    for (int u = 3; u <= 200; ++u) {
        ASSERT_EQ(Apply(t, 3, User(0, 2, ("u" + std::to_string(u)).c_str(), "p")), R::Ok) << u;
    }
    EXPECT_EQ(Apply(t, 3, User(0, 2, "u201", "p")), R::Refused);  // the 201st user
    EXPECT_EQ(Count(t, UserTable::kGroupCountAt), 20u);
    EXPECT_EQ(Count(t, UserTable::kUserCountAt), 200u);
    // Deleting a user in the middle keeps the others in order.
    EXPECT_EQ(Apply(t, 4, User(3, 2, "u3", "")), R::Ok);
    EXPECT_EQ(UserNameAt(t, 2), "u4");
    EXPECT_EQ(UserNameAt(t, 198), "u200");
    EXPECT_EQ(UserNameAt(t, 199), "");
}

}  // namespace
