#include "browserctl/pages/system/UserRecords.h"

#include <algorithm>
#include <strings.h>

#include "bedrock/ByteOrder.h"

namespace userpage {

namespace {

std::string Text(const uint8_t* p, size_t size) {
    const auto* c = reinterpret_cast<const char*>(p);
    return std::string(c, std::find(c, c + size, '\0'));
}

uint32_t Word(const uint8_t* table, size_t at) {
    return ORLEX::Bytes::loadLE32(table + at);
}

size_t Clamped(const uint8_t* table, size_t at, size_t limit) {
    return std::min<size_t>(Word(table, at), limit);
}

std::vector<uint32_t> RightIds(const uint8_t* table, size_t countAt, size_t idsAt) {
    const size_t n = Clamped(table, countAt, kMaxRightIds);
    std::vector<uint32_t> ids(n);
    for (size_t k = 0; k < n; ++k) {
        ids[k] = Word(table, idsAt + 4 * k);
    }
    return ids;
}

}  // namespace

bool SameName(const std::string& a, const char* b) {
    return ::strcasecmp(a.c_str(), b) == 0;
}

UserTableView DecodeUserTable(const uint8_t* t, size_t size) {
    UserTableView view;
    if (!t || size < kTableSize) {
        return view;
    }
    for (size_t r = 0; r < Clamped(t, kRightCountAt, kMaxRights); ++r) {
        const size_t at = kRightsAt + r * kRightSize;
        view.rights.push_back({Word(t, at), Text(t + at + 4, kRightSize - 4)});
    }
    for (size_t g = 0; g < Clamped(t, kGroupCountAt, kMaxGroups); ++g) {
        const size_t at = kGroupsAt + g * kGroupSize;
        view.groups.push_back({Word(t, at), Text(t + at + 4, 16), RightIds(t, at + 20, at + 24),
                               Text(t + at + 1048, 32), at});
    }
    for (size_t u = 0; u < Clamped(t, kUserCountAt, kMaxUsers); ++u) {
        const size_t at = kUsersAt + u * kUserSize;
        view.users.push_back({Word(t, at), Word(t, at + 4), Text(t + at + 8, 96),
                              RightIds(t, at + 200, at + 204), Text(t + at + 1228, 32),
                              Word(t, at + kFlagsAt), at});
    }
    return view;
}

void ReduceFlags(uint8_t* t, size_t size) {
    if (!t || size < kTableSize) {
        return;
    }
    for (size_t u = 0; u < Clamped(t, kUserCountAt, kMaxUsers); ++u) {
        const size_t at = kUsersAt + u * kUserSize + kFlagsAt;
        ORLEX::Bytes::storeLE32(t + at, Word(t, at) & 1u);
    }
}

bool HoldsAccountRight(const UserTableView& view, const std::string& current) {
    for (const User& u : view.users) {
        if (u.name != current) {
            continue;
        }
        for (uint32_t id : u.rights) {
            for (const Right& r : view.rights) {
                if (r.id == id && r.name == "Account") {
                    return true;
                }
            }
        }
        return false;
    }
    return false;
}

Buttons SelectionButtons(const Selected& item, const std::string& current, const Buttons& before) {
    Buttons b = before;
    if (item.user) {
        const bool self = SameName(item.name, current.c_str());
        b.addUser = b.deleteGroup = b.modifyGroup = false;
        b.password = true;
        b.modifyUser = !self;
        b.deleteUser = !self && !SameName(item.name, "admin") && !SameName(item.name, "guest");
        b.statusText = self ? 357 : 0;
        return b;
    }
    b.addUser = b.modifyGroup = true;
    b.deleteUser = b.modifyUser = b.password = false;
    b.deleteGroup = !SameName(item.name, "admin") && !SameName(item.name, "user");
    b.statusText = 0;
    if (item.groupHasUsers) {
        b.modifyGroup = false;
        b.statusText = item.groupHasCurrentUser ? 358 : 0;
    }
    return b;
}

std::string ItemName(const std::string& itemText) {
    return itemText.substr(0, itemText.find('('));
}

}  // namespace userpage
