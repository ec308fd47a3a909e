#pragma once

// The device's accounts: the 298480-byte user table (rights, groups, users) with the
// table every device starts with, and the seven operations that change it, checked as a
// device checks them: only a login whose user holds the right "Account" may change
// accounts; admin, guest and the groups admin and user stay; a group with users stays;
// names are unique and not empty; at most 20 groups and 200 users; a password change
// needs the right old password. Not thread-safe: guarded by the device's mutex.

#include <cstddef>
#include <cstdint>
#include <string>

namespace devsim {

struct UserTable {
    static constexpr size_t kSize = 298480;
    static constexpr size_t kRightCountAt = 0, kRightsAt = 4, kRightSize = 68, kMaxRights = 256;
    static constexpr size_t kGroupCountAt = 17412, kGroupsAt = 17416, kGroupSize = 1080;
    static constexpr size_t kMaxGroups = 20;
    static constexpr size_t kUserCountAt = 39016, kUsersAt = 39020, kUserSize = 1296;
    static constexpr size_t kMaxUsers = 200;
    static constexpr size_t kGroupNameAt = 4, kGroupNameSize = 16;
    static constexpr size_t kUserGroupAt = 4, kUserNameAt = 8, kUserNameSize = 96;
    static constexpr size_t kPasswordAt = 104, kPasswordSize = 96;
    static constexpr size_t kUserRightCountAt = 200, kUserRightsAt = 204;

    // The table a device starts with: the rights (SysInfo, QueryLog, GeneralConfig, ...,
    // Account), the groups admin (every right) and user (viewing rights), the users admin
    // (group admin) and guest (group user), and the device's own user when it is another
    // one (group admin). `user` and `password` are the device's account.
    static std::string initial(const std::string& user, const std::string& password);

    enum class Result { Ok, Refused, WrongPassword };
    struct Done {
        Result result;
        uint16_t logCode;  // the device log's event of a change
        std::string name;  // the group or user it names
    };
    // Operation op (0..6) on table by the login of user `loginUser`. `record` and `second`
    // have the operation's record size (group 1080 for 0..2, user 1296 for 3..6); second
    // is null for the operations without one.
    static Done apply(std::string& table, uint32_t op, const char* record, const char* second,
                      const std::string& loginUser);
};

}  // namespace devsim
