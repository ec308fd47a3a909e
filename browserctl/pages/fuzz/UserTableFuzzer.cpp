// The user page's table decoder over tables of any contents: the input is laid
// over a zero table of the device's size (repeated to fill it, so counts and
// names vary together). Counts never exceed their limits, the flags reduction
// leaves bit 0 only, the selection rules run on every decoded name and the
// Account check on the first user; then the dialogs' OK checks modify the
// first user and group and add one of each, never past the table's limits.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/system/UserEdits.h"
#include "browserctl/pages/system/UserRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace userpage;
    if (size == 0) {
        return 0;
    }
    // One buffer for every run: the input covers all of it.
    static std::vector<uint8_t> table(kTableSize, 0);
    for (size_t at = 0; at < table.size(); at += size) {
        std::memcpy(&table[at], data, std::min(size, table.size() - at));
    }
    UserTableView view = DecodeUserTable(table.data(), table.size());
    if (view.rights.size() > kMaxRights || view.groups.size() > kMaxGroups ||
        view.users.size() > kMaxUsers) {
        __builtin_trap();
    }
    ReduceFlags(table.data(), table.size());
    for (const User& u : DecodeUserTable(table.data(), table.size()).users) {
        if (u.flags > 1 || u.rights.size() > kMaxRightIds) {
            __builtin_trap();
        }
        (void)SelectionButtons({true, ItemName(u.name), false, false}, "admin", Buttons{});
    }
    if (!view.users.empty()) {
        (void)HoldsAccountRight(view, view.users.front().name);
    }
    std::vector<uint8_t> record;
    UserForm user;
    user.name = user.note = "fuzz";
    user.groupChosen = true;
    user.rights.assign(300, 1);
    GroupForm group;
    group.name = "fuzz";
    auto count = [](const std::vector<uint8_t>& t, size_t at) {
        return ORLEX::Bytes::loadLE32(t.data() + at);
    };
    for (int mode : {kModeModify, kModeAdd}) {
        user.mode = group.mode = mode;
        user.userId = view.users.empty() ? 0 : view.users.front().id;
        group.groupId = view.groups.empty() ? 0 : view.groups.front().id;
        const uint32_t users = count(table, kUserCountAt);
        if (AcceptUser(user, table, record) == 0 &&
            (record.size() != kUserSize ||
             count(table, kUserCountAt) != users + (mode == kModeAdd ? 1 : 0) ||
             (mode == kModeAdd && count(table, kUserCountAt) > kMaxUsers))) {
            __builtin_trap();
        }
        const uint32_t groups = count(table, kGroupCountAt);
        if (AcceptGroup(group, table, record) == 0 &&
            (record.size() != kGroupSize ||
             count(table, kGroupCountAt) != groups + (mode == kModeAdd ? 1 : 0) ||
             (mode == kModeAdd && count(table, kGroupCountAt) > kMaxGroups))) {
            __builtin_trap();
        }
    }
    (void)AcceptPassword(user.userId, "pw", "pw", table, record);
    return 0;
}
