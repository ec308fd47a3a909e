#include "browserctl/pages/system/UserEdits.h"

#include <algorithm>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/LoginStoreCipher.h"
#include "browserctl/core/TextConvert.h"

namespace userpage {

namespace {

constexpr int kTextNameEmpty = 327, kTextGroupsFull = 328, kTextChooseGroup = 329;
constexpr int kTextNameTooLong = 330, kTextNoteTooLong = 331, kTextSystemName = 332;
constexpr int kTextSystemGroup = 333, kTextPasswordsDiffer = 334, kTextUsersFull = 335;
constexpr int kTextPasswordTooLong = 337, kTextNameNotLegal = 338;

std::string Ansi(const std::string& utf8) {
    std::string out;
    CStringToStdAnsi(CString(utf8.c_str()), out);
    return out;
}

uint32_t Word(const std::vector<uint8_t>& t, size_t at) {
    return ORLEX::Bytes::loadLE32(t.data() + at);
}

void PutRights(uint8_t* record, size_t countAt, size_t idsAt, const std::vector<uint32_t>& ids) {
    const size_t n = std::min(ids.size(), kMaxRightIds);
    ORLEX::Bytes::storeLE32(record + countAt, static_cast<uint32_t>(n));
    for (size_t k = 0; k < n; ++k) {
        ORLEX::Bytes::storeLE32(record + idsAt + 4 * k, ids[k]);
    }
}

size_t Find(const std::vector<uint8_t>& t, uint32_t id, size_t countAt, size_t firstAt,
            size_t recordSize, size_t limit) {
    if (t.size() < kTableSize) {
        return 0;
    }
    const size_t n = std::min<size_t>(Word(t, countAt), limit);
    for (size_t i = 0; i < n; ++i) {
        if (Word(t, firstAt + i * recordSize) == id) {
            return firstAt + i * recordSize;
        }
    }
    return 0;
}

// The slot of an added record: at the count, which must stay below limit.
size_t NewSlot(const std::vector<uint8_t>& t, size_t countAt, size_t firstAt, size_t recordSize,
               size_t limit) {
    const uint32_t count = Word(t, countAt);
    return count >= limit ? 0 : firstAt + count * recordSize;
}

}  // namespace

bool LettersAndDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

size_t FindUser(const std::vector<uint8_t>& table, uint32_t id) {
    return Find(table, id, kUserCountAt, kUsersAt, kUserSize, kMaxUsers);
}

size_t FindGroup(const std::vector<uint8_t>& table, uint32_t id) {
    return Find(table, id, kGroupCountAt, kGroupsAt, kGroupSize, kMaxGroups);
}

void PutField(uint8_t* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

int AcceptUser(const UserForm& form, std::vector<uint8_t>& table, std::vector<uint8_t>& record) {
    if (table.size() < kTableSize) {
        return kTextUsersFull;
    }
    const std::string name = Ansi(form.name);
    if (form.mode == kModeAdd && (SameName(name, "admin") || SameName(name, "guest"))) {
        return kTextSystemName;
    }
    if (name.empty()) {
        return kTextNameEmpty;
    }
    if (!LettersAndDigits(name)) {
        return kTextNameNotLegal;
    }
    if (!form.groupChosen) {
        return kTextChooseGroup;
    }
    if (form.password != form.confirmation) {
        return kTextPasswordsDiffer;
    }
    const bool adding = form.mode == kModeAdd;
    const size_t at = adding ? NewSlot(table, kUserCountAt, kUsersAt, kUserSize, kMaxUsers)
                             : FindUser(table, form.userId);
    if (at == 0) {
        return kTextUsersFull;
    }
    if (name.size() >= kUserNameSize) {
        return kTextNameTooLong;
    }
    std::string password = Ansi(form.password);
    const bool passwordTooLong = password.size() >= kPasswordSize;
    WipeSecret(password);
    if (passwordTooLong) {
        return kTextPasswordTooLong;
    }
    const std::string note = Ansi(form.note);
    if (note.size() >= kNoteSize) {
        return kTextNoteTooLong;
    }
    // Every check passed: the slot takes the form.
    uint8_t* slot = table.data() + at;
    PutField(slot + kUserNameAt, kUserNameSize, name);
    const uint32_t flags = ORLEX::Bytes::loadLE32(slot + kFlagsAt);
    ORLEX::Bytes::storeLE32(slot + kFlagsAt, (flags & ~1u) | (form.reusable ? 1u : 0u));
    if (adding) {
        // A modified user keeps the table's password: the dialog never shows it.
        password = Ansi(form.password);
        PutField(slot + kPasswordAt, kPasswordSize, password);
        WipeSecret(password);
    }
    ORLEX::Bytes::storeLE32(slot + kUserGroupAt, form.group);
    PutField(slot + kUserNoteAt, kNoteSize, note);
    PutRights(slot, kUserRightCountAt, kUserRightsAt, form.rights);
    if (adding) {
        ORLEX::Bytes::storeLE32(table.data() + kUserCountAt, Word(table, kUserCountAt) + 1);
    }
    record.assign(slot, slot + kUserSize);
    return 0;
}

int AcceptGroup(const GroupForm& form, std::vector<uint8_t>& table, std::vector<uint8_t>& record) {
    if (table.size() < kTableSize) {
        return kTextGroupsFull;
    }
    const std::string name = Ansi(form.name);
    if (name.empty()) {
        return kTextNameEmpty;
    }
    const bool adding = form.mode == kModeAdd;
    if (adding && (SameName(name, "admin") || SameName(name, "user"))) {
        return kTextSystemGroup;
    }
    if (adding && !LettersAndDigits(name)) {
        return kTextNameNotLegal;
    }
    size_t at = 0;
    if (adding) {
        at = NewSlot(table, kGroupCountAt, kGroupsAt, kGroupSize, kMaxGroups);
        if (at == 0) {
            return kTextGroupsFull;
        }
    } else {
        at = FindGroup(table, form.groupId);
        if (at == 0) {
            return kTextChooseGroup;
        }
    }
    if (name.size() >= kGroupNameSize) {
        return kTextNameTooLong;
    }
    const std::string note = Ansi(form.note);
    if (note.size() >= kNoteSize) {
        return kTextNoteTooLong;
    }
    uint8_t* slot = table.data() + at;
    PutField(slot + kGroupNameAt, kGroupNameSize, name);
    PutField(slot + kGroupNoteAt, kNoteSize, note);
    PutRights(slot, kGroupRightCountAt, kGroupRightsAt, form.rights);
    if (adding) {
        ORLEX::Bytes::storeLE32(table.data() + kGroupCountAt, Word(table, kGroupCountAt) + 1);
    }
    record.assign(slot, slot + kGroupSize);
    return 0;
}

int AcceptPassword(uint32_t userId, const std::string& newPassword, const std::string& repeated,
                   const std::vector<uint8_t>& table, std::vector<uint8_t>& record) {
    const size_t at = FindUser(table, userId);
    if (at == 0) {
        return -1;
    }
    if (newPassword != repeated) {
        return kTextPasswordsDiffer;
    }
    std::string password = Ansi(repeated);
    const size_t characters = static_cast<size_t>(CString(newPassword.c_str()).GetLength());
    if (characters >= kPasswordSize || password.size() > 64) {
        WipeSecret(password);
        return kTextPasswordTooLong;
    }
    record.assign(table.begin() + static_cast<long>(at),
                  table.begin() + static_cast<long>(at + kUserSize));
    PutField(record.data() + kPasswordAt, kPasswordSize, password);
    WipeSecret(password);
    return 0;
}

SecretBuffer::~SecretBuffer() {
    Wipe();
}

void SecretBuffer::Wipe() {
    WipeSecretBytes(m_bytes.data(), m_bytes.size());
}

void SecretBuffer::Assign(const std::vector<uint8_t>& other) {
    Wipe();
    m_bytes = other;
}

}  // namespace userpage
