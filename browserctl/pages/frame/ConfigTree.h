#pragma once

// The configuration window's page tree as a table: one row per possible
// item (text, page id, parent row, image, condition), evaluated in order over
// the device's abilities and the user's rights. TreeFacts asks the abilities
// the conditions need (the first group at once, the others when a condition
// first looks at them), each into a record cleared beforehand, so a failed
// query reads as zeros.

#include "browserctl/core/Kq410Export.h"
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/mfc/CString.h"

namespace pages {

// The device-type record the tree reads beside the abilities.
constexpr uint32_t kDeviceTypeCommand = 0x80000261;
constexpr int kDeviceTypeRecordBytes = 34;

class KQ410_API TreeFacts {
public:
    // Asks ability type into buffer (size bytes): 1 answered, anything else not.
    using AbilityQuery = std::function<int(int type, uint8_t* buffer, int size)>;
    // Reads the 34-byte record of command 0x80000261: 1 answered.
    using RecordRead = std::function<int(uint8_t* buffer, int size)>;
    using RightTest = std::function<bool(const char* name)>;

    TreeFacts(bool maskMode, uint32_t mask, RightTest right, bool anyRightName,
              const uint8_t* info53, AbilityQuery query, RecordRead read261);

    // The first reads, in their order: abilities 41, 42, 48, 54, 53, 56, 57,
    // 60, 59, 63, 64, 47, then the 0x80000261 record.
    void ReadFirst();

    bool Mask() const { return m_maskMode; }
    bool Names() const { return !m_maskMode; }
    // Mask mode and the bit set in the rights mask.
    bool Bit(uint32_t bit) const { return m_maskMode && (m_mask & bit) != 0; }
    // Name mode and the right granted.
    bool Right(const char* name) const { return !m_maskMode && m_right(name); }
    bool AnyRightName() const { return m_anyRightName; }
    // M: the bit; N: the right.
    bool Either(uint32_t bit, const char* name) const {
        return m_maskMode ? Bit(bit) : Right(name);
    }

    bool Answered(int type);
    // The raw result of the query (1 answered, -1 or another value not).
    int Result(int type);
    uint32_t Byte(int type, int offset);
    uint32_t U16(int type, int offset);
    uint32_t U32(int type, int offset);
    int32_t I32(int type, int offset) { return static_cast<int32_t>(U32(type, offset)); }
    // Ability 41 answered and its byte 8 equal to 1.
    bool DecoderMark() { return Answered(41) && Byte(41, 8) == 1; }
    // The device kind (ability 59), 0 when not answered.
    uint32_t Kind() { return U32(59, 0); }
    uint8_t Info(int n) const { return n >= 0 && n < 53 ? m_info[n] : 0; }
    uint8_t Record261(int n) const {
        return n >= 0 && n < kDeviceTypeRecordBytes ? m_record261[n] : 0;
    }
    // The bytes of an ability record (asked when not yet).
    const std::vector<uint8_t>& Record(int type);
    // The abilities asked so far, in order (for tests).
    const std::vector<int>& Asked() const { return m_asked; }

    // The record size the window asks for each ability it reads.
    static int AbilitySize(int type);

private:
    struct Answer {
        int result = 0;
        std::vector<uint8_t> bytes;
    };
    Answer& Get(int type);

    bool m_maskMode;
    uint32_t m_mask;
    RightTest m_right;
    bool m_anyRightName;
    uint8_t m_info[53] = {};
    AbilityQuery m_query;
    RecordRead m_read261;
    uint8_t m_record261[kDeviceTypeRecordBytes] = {};
    std::map<int, Answer> m_answers;
    std::vector<int> m_asked;
};

// The text of a tree item: a numeric text id, a key, or a fixed text, with a
// literal suffix.
struct TreeText {
    int textId = 0;
    const char* key = nullptr;
    const char* literal = nullptr;
    const char* suffix = nullptr;
};

struct TreeRow {
    int number = 0;  // the row's number in the tree table (1 = the root)
    TreeText text;
    int pageId = 0;
    int parent = 0;                            // row number of the parent, 0 = top level
    int image = 0;                             // index into the window's image list
    bool (*when)(TreeFacts&) = nullptr;        // null: always
    bool withParent = false;                   // built only when the parent was built
    TreeText (*textOf)(TreeFacts&) = nullptr;  // a text that depends on the device
    int (*pageOf)(TreeFacts&) = nullptr;       // a page id that depends on the device
    uint32_t platformBit = 0;  // platform items: built when this bit of the a54 value is set
    bool removeWhenEmpty = false;
    bool expandedWithChildren = false;  // expanded as soon as its children are in
};

// The rows in their order (items 1 to 72 with the platform items 42 to 59).
KQ410_API const std::vector<TreeRow>& ConfigTreeRows();
// Row numbers expanded after the last item (each when built).
KQ410_API const std::vector<int>& ConfigTreeExpanded();

}  // namespace pages
