#pragma once

// What the user, group and password dialogs accept on OK, as pure functions over
// the dialog's copy of the user table: the checks in their order (the first that
// fails gives its text id), then the one record written into the copy and handed
// back. Everything is checked before anything is written, so a refused OK leaves
// the copy (and, in add mode, its count) as it was. Texts are UTF-8 as typed;
// lengths are counted in bytes of the system code page, where the records keep
// them. Any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/system/UserRecords.h"

namespace userpage {

constexpr int kModeAdd = 1, kModeModify = 2;
constexpr size_t kUserNoteAt = 1228, kNoteSize = 32, kUserNameAt = 8, kUserNameSize = 96;
constexpr size_t kUserGroupAt = 4, kUserRightCountAt = 200, kUserRightsAt = 204;
constexpr size_t kGroupNameAt = 4, kGroupNameSize = 16, kGroupNoteAt = 1048;
constexpr size_t kGroupRightCountAt = 20, kGroupRightsAt = 24;

// True for a text made only of ASCII letters and digits (the empty text too).
KQ410_API bool LettersAndDigits(const std::string& text);

struct UserForm {
    int mode = kModeAdd;
    uint32_t userId = 0;  // modify mode
    std::string name, password, confirmation, note;
    bool reusable = false;
    bool groupChosen = false;
    uint32_t group = 0;
    std::vector<uint32_t> rights;  // the checked items' right ids, in list order
};
// 0 with the user record (1296 bytes) in `record` and written into the copy (add
// mode: at the old count, which grows by one); else the failing check's text
// (332, 327, 338, 329, 334, 335, 330, 337, 331) and nothing written. In modify mode
// the record keeps the table's password.
KQ410_API int AcceptUser(const UserForm& form, std::vector<uint8_t>& table,
                         std::vector<uint8_t>& record);

struct GroupForm {
    int mode = kModeAdd;
    uint32_t groupId = 0;  // modify mode
    std::string name, note;
    std::vector<uint32_t> rights;
};
// As AcceptUser for a group record (1080 bytes): texts 327, 333, 338, 328, 329, 330, 331.
KQ410_API int AcceptGroup(const GroupForm& form, std::vector<uint8_t>& table,
                          std::vector<uint8_t>& record);

// Password dialog OK: -1 when the user is not in the table (the dialog ends with
// Cancel), 334 or 337, else 0 with the user's record carrying the repeated new
// password at 104 in `record`.
KQ410_API int AcceptPassword(uint32_t userId, const std::string& newPassword,
                             const std::string& repeated, const std::vector<uint8_t>& table,
                             std::vector<uint8_t>& record);

// The offset of the user or group record with id in the table, 0 when there is none.
KQ410_API size_t FindUser(const std::vector<uint8_t>& table, uint32_t id);
KQ410_API size_t FindGroup(const std::vector<uint8_t>& table, uint32_t id);
// Writes text (system code page) into a field of size bytes: at most size - 1 bytes,
// the rest zero.
KQ410_API void PutField(uint8_t* field, size_t size, const std::string& text);

// A buffer of account data (passwords) that is wiped when it goes.
class KQ410_API SecretBuffer {
public:
    explicit SecretBuffer(size_t size = 0) : m_bytes(size) {}
    ~SecretBuffer();
    SecretBuffer(const SecretBuffer&) = delete;
    SecretBuffer& operator=(const SecretBuffer&) = delete;

    std::vector<uint8_t>& bytes() { return m_bytes; }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    uint8_t* data() { return m_bytes.data(); }
    size_t size() const { return m_bytes.size(); }
    // Wipes the bytes, keeping the size.
    void Wipe();
    // Wipes the bytes, then takes a copy of other.
    void Assign(const std::vector<uint8_t>& other);

private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace userpage
