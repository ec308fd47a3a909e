#include "tools/devsim/UserTable.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

#include "bedrock/ByteOrder.h"

namespace devsim {

namespace {

using T = UserTable;

const char* const kRightNames[] = {
    "SysInfo",   "QueryLog",      "GeneralConfig", "EncodeConfig", "RecordConfig",   "NetConfig",
    "PtzConfig", "DefaultConfig", "AlarmIO",       "VideoConfig",  "StorageManager", "SysUpgrade",
    "Account",   "Playback",      "Backup",        "PtzControl",
};
constexpr uint32_t kViewRights[] = {1, 2, 14, 16};  // SysInfo, QueryLog, Playback, PtzControl
constexpr uint32_t kAdminGroup = 1, kUserGroup = 2;

uint32_t u32(const std::string& t, size_t at) {
    return ORLEX::Bytes::loadLE32(t.data() + at);
}
void put32(std::string& t, size_t at, uint32_t v) {
    ORLEX::Bytes::storeLE32(&t[at], v);
}
std::string text(const char* p, size_t size) {
    return std::string(p, std::find(p, p + size, '\0'));
}
void putText(std::string& t, size_t at, size_t size, const std::string& s) {
    std::memset(&t[at], 0, size);
    std::memcpy(&t[at], s.data(), std::min(s.size(), size - 1));
}
bool same(const std::string& a, const char* b) {
    return ::strcasecmp(a.c_str(), b) == 0;
}

size_t groups(const std::string& t) {
    return std::min<size_t>(u32(t, T::kGroupCountAt), T::kMaxGroups);
}
size_t users(const std::string& t) {
    return std::min<size_t>(u32(t, T::kUserCountAt), T::kMaxUsers);
}
size_t groupAt(size_t i) {
    return T::kGroupsAt + i * T::kGroupSize;
}
size_t userAt(size_t i) {
    return T::kUsersAt + i * T::kUserSize;
}
std::string groupName(const std::string& t, size_t at) {
    return text(t.data() + at + T::kGroupNameAt, T::kGroupNameSize);
}
std::string userName(const std::string& t, size_t at) {
    return text(t.data() + at + T::kUserNameAt, T::kUserNameSize);
}

// The offset of the group or user with id, or 0.
size_t findGroup(const std::string& t, uint32_t id) {
    for (size_t i = 0; i < groups(t); ++i) {
        if (u32(t, groupAt(i)) == id) {
            return groupAt(i);
        }
    }
    return 0;
}
size_t findUser(const std::string& t, uint32_t id) {
    for (size_t i = 0; i < users(t); ++i) {
        if (u32(t, userAt(i)) == id) {
            return userAt(i);
        }
    }
    return 0;
}
size_t findUserByName(const std::string& t, const std::string& name) {
    for (size_t i = 0; i < users(t); ++i) {
        if (userName(t, userAt(i)) == name) {
            return userAt(i);
        }
    }
    return 0;
}
bool groupNameTaken(const std::string& t, const std::string& name, uint32_t except) {
    for (size_t i = 0; i < groups(t); ++i) {
        if (u32(t, groupAt(i)) != except && same(groupName(t, groupAt(i)), name.c_str())) {
            return true;
        }
    }
    return false;
}
bool userNameTaken(const std::string& t, const std::string& name, uint32_t except) {
    for (size_t i = 0; i < users(t); ++i) {
        if (u32(t, userAt(i)) != except && same(userName(t, userAt(i)), name.c_str())) {
            return true;
        }
    }
    return false;
}
bool groupHasUsers(const std::string& t, uint32_t id) {
    for (size_t i = 0; i < users(t); ++i) {
        if (u32(t, userAt(i) + T::kUserGroupAt) == id) {
            return true;
        }
    }
    return false;
}

// True when the user at `at` holds the right named "Account".
bool holdsAccount(const std::string& t, size_t at) {
    const size_t rights = std::min<size_t>(u32(t, T::kRightCountAt), T::kMaxRights);
    uint32_t account = 0;
    bool known = false;
    for (size_t r = 0; r < rights; ++r) {
        const size_t e = T::kRightsAt + r * T::kRightSize;
        if (text(t.data() + e + 4, T::kRightSize - 4) == "Account") {
            account = u32(t, e);
            known = true;
        }
    }
    const size_t held = std::min<size_t>(u32(t, at + T::kUserRightCountAt), T::kMaxRights);
    for (size_t k = 0; known && k < held; ++k) {
        if (u32(t, at + T::kUserRightsAt + 4 * k) == account) {
            return true;
        }
    }
    return false;
}

uint32_t nextId(const std::string& t, bool group) {
    uint32_t id = 0;
    const size_t n = group ? groups(t) : users(t);
    for (size_t i = 0; i < n; ++i) {
        id = std::max(id, u32(t, group ? groupAt(i) : userAt(i)));
    }
    return id + 1;
}

void putRights(std::string& t, size_t countAt, size_t idsAt, const std::vector<uint32_t>& ids) {
    put32(t, countAt, static_cast<uint32_t>(ids.size()));
    for (size_t k = 0; k < ids.size(); ++k) {
        put32(t, idsAt + 4 * k, ids[k]);
    }
}

void addUser(std::string& t, const std::string& name, const std::string& password, uint32_t group,
             const std::vector<uint32_t>& rights) {
    const size_t n = users(t);
    const size_t at = userAt(n);
    put32(t, at, static_cast<uint32_t>(n + 1));
    put32(t, at + T::kUserGroupAt, group);
    putText(t, at + T::kUserNameAt, T::kUserNameSize, name);
    putText(t, at + T::kPasswordAt, T::kPasswordSize, password);
    putRights(t, at + T::kUserRightCountAt, at + T::kUserRightsAt, rights);
    put32(t, T::kUserCountAt, static_cast<uint32_t>(n + 1));
}

// Moves the slots after `at` (up to `end`) one up and clears the last.
void removeSlot(std::string& t, size_t at, size_t end, size_t size) {
    std::memmove(&t[at], &t[at + size], end - at - size);
    std::memset(&t[end - size], 0, size);
}

T::Done refused() {
    return {T::Result::Refused, 0, std::string()};
}

}  // namespace

std::string UserTable::initial(const std::string& user, const std::string& password) {
    std::string t(kSize, '\0');
    std::vector<uint32_t> all;
    const size_t rights = sizeof kRightNames / sizeof kRightNames[0];
    put32(t, kRightCountAt, static_cast<uint32_t>(rights));
    for (size_t r = 0; r < rights; ++r) {
        const size_t e = kRightsAt + r * kRightSize;
        put32(t, e, static_cast<uint32_t>(r + 1));
        putText(t, e + 4, kRightSize - 4, kRightNames[r]);
        all.push_back(static_cast<uint32_t>(r + 1));
    }
    const std::vector<uint32_t> view(std::begin(kViewRights), std::end(kViewRights));
    const std::pair<const char*, const std::vector<uint32_t>*> groupRows[] = {{"admin", &all},
                                                                              {"user", &view}};
    for (size_t g = 0; g < 2; ++g) {
        const size_t at = groupAt(g);
        put32(t, at, static_cast<uint32_t>(g + 1));
        putText(t, at + kGroupNameAt, kGroupNameSize, groupRows[g].first);
        putRights(t, at + 20, at + 24, *groupRows[g].second);
    }
    put32(t, kGroupCountAt, 2);
    addUser(t, "admin", user == "admin" ? password : "admin", kAdminGroup, all);
    addUser(t, "guest", user == "guest" ? password : "guest", kUserGroup, view);
    if (user != "admin" && user != "guest" && !user.empty()) {
        addUser(t, user, password, kAdminGroup, all);
    }
    return t;
}

UserTable::Done UserTable::apply(std::string& t, uint32_t op, const char* record,
                                 const char* second, const std::string& loginUser) {
    if (t.size() != kSize || !record || op > 6) {
        return refused();
    }
    const size_t login = findUserByName(t, loginUser);
    if (login == 0 || !holdsAccount(t, login)) {
        return refused();
    }
    const std::string rec(record, op <= 2 ? kGroupSize : kUserSize);
    const std::string old = second ? std::string(second, rec.size()) : std::string();
    switch (op) {
        case 0: {  // add group
            const std::string name = groupName(rec, 0);
            if (groups(t) >= kMaxGroups || name.empty() || groupNameTaken(t, name, 0)) {
                return refused();
            }
            const size_t at = groupAt(groups(t));
            t.replace(at, kGroupSize, rec);
            put32(t, at, nextId(t, true));
            put32(t, kGroupCountAt, static_cast<uint32_t>(groups(t) + 1));
            return {Result::Ok, 0x0505, name};
        }
        case 1: {  // delete group
            const size_t at = findGroup(t, u32(rec, 0));
            if (at == 0) {
                return refused();
            }
            const std::string name = groupName(t, at);
            if (same(name, "admin") || same(name, "user") || groupHasUsers(t, u32(rec, 0))) {
                return refused();
            }
            removeSlot(t, at, groupAt(groups(t)), kGroupSize);
            put32(t, kGroupCountAt, static_cast<uint32_t>(groups(t) - 1));
            return {Result::Ok, 0x0506, name};
        }
        case 2: {  // modify group
            const uint32_t id = u32(old, 0);
            const size_t at = findGroup(t, id);
            const std::string name = groupName(rec, 0);
            if (at == 0 || name.empty() || groupNameTaken(t, name, id) ||
                (same(groupName(t, at), "admin") && !same(name, "admin"))) {
                return refused();
            }
            t.replace(at, kGroupSize, rec);
            put32(t, at, id);
            return {Result::Ok, 0x0507, name};
        }
        case 3: {  // add user
            const std::string name = userName(rec, 0);
            if (users(t) >= kMaxUsers || name.empty() || userNameTaken(t, name, 0) ||
                findGroup(t, u32(rec, kUserGroupAt)) == 0) {
                return refused();
            }
            const size_t at = userAt(users(t));
            t.replace(at, kUserSize, rec);
            put32(t, at, nextId(t, false));
            put32(t, kUserCountAt, static_cast<uint32_t>(users(t) + 1));
            return {Result::Ok, 0x0502, name};
        }
        case 4: {  // delete user
            const size_t at = findUser(t, u32(rec, 0));
            if (at == 0) {
                return refused();
            }
            const std::string name = userName(t, at);
            if (same(name, "admin") || same(name, "guest") || at == login) {
                return refused();
            }
            removeSlot(t, at, userAt(users(t)), kUserSize);
            put32(t, kUserCountAt, static_cast<uint32_t>(users(t) - 1));
            return {Result::Ok, 0x0503, name};
        }
        case 5: {  // modify user: the password stays as stored
            const uint32_t id = u32(old, 0);
            const size_t at = findUser(t, id);
            const std::string name = userName(rec, 0);
            if (at == 0 || name.empty() || userNameTaken(t, name, id) ||
                findGroup(t, u32(rec, kUserGroupAt)) == 0 ||
                ((same(userName(t, at), "admin") || same(userName(t, at), "guest")) &&
                 !same(name, userName(t, at).c_str()))) {
                return refused();
            }
            const std::string password = t.substr(at + kPasswordAt, kPasswordSize);
            t.replace(at, kUserSize, rec);
            put32(t, at, id);
            t.replace(at + kPasswordAt, kPasswordSize, password);
            return {Result::Ok, 0x0504, name};
        }
        default: {  // 6: change password
            const uint32_t id = u32(old, 0);
            const size_t at = findUser(t, id);
            if (at == 0 || u32(rec, 0) != id) {
                return refused();
            }
            if (text(t.data() + at + kPasswordAt, kPasswordSize) !=
                text(old.data() + kPasswordAt, kPasswordSize)) {
                return {Result::WrongPassword, 0, std::string()};
            }
            putText(t, at + kPasswordAt, kPasswordSize,
                    text(rec.data() + kPasswordAt, kPasswordSize));
            return {Result::Ok, 0x0508, userName(t, at)};
        }
    }
}

}  // namespace devsim
