#pragma once

// The device's user table as the user page reads it (298480 bytes: rights,
// groups, users), decoded with every count clamped to what the table holds
// (rights 256, groups 20, users 200, right ids 256 per record), the page's
// reduction of the users' flags to bit 0, the current user's Account right,
// and the button rules of a selection in the tree. Passwords are never
// decoded. Pure functions; any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "browserctl/core/Kq410Export.h"

namespace userpage {

constexpr size_t kTableSize = 298480;
constexpr size_t kRightCountAt = 0, kRightsAt = 4, kRightSize = 68, kMaxRights = 256;
constexpr size_t kGroupCountAt = 17412, kGroupsAt = 17416, kGroupSize = 1080, kMaxGroups = 20;
constexpr size_t kUserCountAt = 39016, kUsersAt = 39020, kUserSize = 1296, kMaxUsers = 200;
constexpr size_t kMaxRightIds = 256;
constexpr size_t kPasswordAt = 104, kPasswordSize = 96;
constexpr size_t kFlagsAt = 1260;

struct Right {
    uint32_t id;
    std::string name;
};
struct Group {
    uint32_t id;
    std::string name;
    std::vector<uint32_t> rights;
    std::string note;
    size_t offset;  // of the record in the table
};
struct User {
    uint32_t id;
    uint32_t group;
    std::string name;
    std::vector<uint32_t> rights;
    std::string note;
    uint32_t flags;
    size_t offset;
};
struct UserTableView {
    std::vector<Right> rights;
    std::vector<Group> groups;
    std::vector<User> users;
};

// The table of `size` bytes (a shorter one decodes as empty).
KQ410_API UserTableView DecodeUserTable(const uint8_t* table, size_t size);
// Every user's flags word becomes its bit 0 (the page's copy, sent back later).
KQ410_API void ReduceFlags(uint8_t* table, size_t size);
// True when the first user named exactly `current` holds the right named exactly "Account".
KQ410_API bool HoldsAccountRight(const UserTableView& view, const std::string& current);

// The seven action buttons and the status text after a selection.
struct Buttons {
    bool addUser, modifyUser, deleteUser, password, addGroup, modifyGroup, deleteGroup;
    int statusText;  // 0: empty, 357 or 358
};
// A selected tree item: a user's name (the text before "("), or a group's name with
// whether it holds users and whether the current user is one of them. `before` holds the
// states as they were (Add group keeps its state).
struct Selected {
    bool user;
    std::string name;
    bool groupHasUsers;
    bool groupHasCurrentUser;
};
KQ410_API Buttons SelectionButtons(const Selected& item, const std::string& current,
                                   const Buttons& before);
// The name of a tree item's text: up to its first "(".
KQ410_API std::string ItemName(const std::string& itemText);
// Names compared without regard to letter case (ASCII letters).
KQ410_API bool SameName(const std::string& a, const char* b);

}  // namespace userpage
