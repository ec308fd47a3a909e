// The network pages' pure rules and record readers, the form copies between
// record forms, WideToMultiByteBuf and the NTP time-zone table: tables of
// cases, records of any length.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/FormCopies.h"
#include "browserctl/pages/engine/WideToMultiByteBuf.h"
#include "browserctl/pages/network/CDlgNTPCfg.h"
#include "browserctl/pages/network/NetworkChecks.h"

namespace {

using namespace pages;

uint32_t Ip(int a, int b, int c, int d) {
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(b) << 16) |
           (static_cast<uint32_t>(c) << 8) | static_cast<uint32_t>(d);
}

TEST(NetworkChecks, AddressMaskAndGateway) {
    struct Case {
        const char* name;
        uint32_t address, mask, gateway;
        bool ok;
    } cases[] = {
        {"a plain subnet", Ip(192, 168, 1, 10), Ip(255, 255, 255, 0), Ip(192, 168, 1, 1), true},
        {"last field 255", Ip(192, 168, 1, 255), Ip(255, 255, 255, 0), Ip(192, 168, 1, 1), false},
        {"mask with a hole", Ip(192, 168, 1, 10), Ip(255, 0, 255, 0), Ip(192, 168, 1, 1), false},
        {"mask 0 passes any gateway", Ip(192, 168, 1, 10), 0, Ip(10, 0, 0, 1), true},
        {"mask of all ones", Ip(192, 168, 1, 10), 0xFFFFFFFF, Ip(192, 168, 1, 10), true},
        {"gateway outside", Ip(192, 168, 1, 10), Ip(255, 255, 255, 0), Ip(192, 168, 2, 1), false},
        {"a /20 mask", Ip(10, 1, 17, 5), Ip(255, 255, 240, 0), Ip(10, 1, 16, 1), true},
        {"mask 0.0.0.255", Ip(10, 0, 0, 5), Ip(0, 0, 0, 255), Ip(10, 0, 0, 5), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddressSettingsOk(c.address, c.mask, c.gateway), c.ok) << c.name;
    }
}

TEST(NetworkChecks, PortsAllDifferent) {
    EXPECT_TRUE(PortsDistinct(34567, 80, 34568));
    EXPECT_FALSE(PortsDistinct(80, 80, 34568));
    EXPECT_FALSE(PortsDistinct(34568, 80, 34568));
    EXPECT_FALSE(PortsDistinct(34567, 34568, 34568));
}

TEST(NetworkChecks, MailAddresses) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"", true},
        {"a@b", true},
        {"@ab", false},
        {"ab@", false},
        {"abc", false},
        {"a@", false},
        {"ops@example.com", true},
        {"a@@b", true},
        {"中@文", true},
        {"@中文", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MailAddressOk(CString(c.text)), c.ok) << c.text;
    }
}

TEST(NetworkChecks, AnsiToUtf8Measure) {
    struct Case {
        std::string bytes;
        int measure;
    } cases[] = {
        {"", 0},
        {"user", 4},
        {"\xD6\xD0", 3},  // one two-byte unit
        {"a\xD6\xD0"
         "b",
         5},
        {"\xE4\xB8\xAD", 6},  // three UTF-8 bytes: a unit of two, then one more of 128+
        {"\x80", 3},          // a lone high byte still starts a unit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiToUtf8Measure(c.bytes), c.measure) << c.bytes.size();
    }
}

TEST(NetworkChecks, EntriesFoundByTypeWithinTheRecord) {
    std::vector<uint8_t> r(3396, 0);
    auto entry = [&](int i, int type) {
        ORLEX::Bytes::storeLE32(r.data() + 4 + 212 * i + 4, static_cast<uint32_t>(type));
    };
    entry(0, 2);
    entry(1, 1);
    entry(2, 4);
    ORLEX::Bytes::storeLE32(r.data(), 3);
    EXPECT_EQ(FindEntryByType(r.data(), r.size(), kDdnsOlder, 4, 1), 1);
    EXPECT_EQ(FindEntryByType(r.data(), r.size(), kDdnsOlder, 4, 0), -1);
    ORLEX::Bytes::storeLE32(r.data(), 2);  // entry 2 is no longer counted
    EXPECT_EQ(FindEntryByType(r.data(), r.size(), kDdnsOlder, 4, 4), -1);
    ORLEX::Bytes::storeLE32(r.data(), 0xFFFFFFFF);  // a count beyond the table
    EXPECT_EQ(EntryCount(r.data(), r.size(), kDdnsOlder), 16);
    EXPECT_EQ(EntryCount(r.data(), 4 + 212 * 3 + 100, kDdnsOlder), 3);  // a short record
    EXPECT_EQ(EntryCount(r.data(), 3, kDdnsOlder), 0);
    EXPECT_EQ(EntryCount(nullptr, 0, kDdnsOlder), 0);
}

TEST(NetworkChecks, MultiDdnsNamesAtMostTen) {
    std::vector<uint8_t> r(9448, 0);
    ORLEX::Bytes::storeLE32(r.data() + 4, 12);
    std::memcpy(r.data() + 8 + 8, "Oray", 4);
    std::memset(r.data() + 8 + 944 + 8, 'x', 32);  // a name filling its field
    std::vector<CString> names = EntryNames(r.data(), r.size(), kMultiDdns, 8, 32);
    ASSERT_EQ(names.size(), 10U);
    EXPECT_EQ(names[0].str(), "Oray");
    EXPECT_EQ(names[1].str(), std::string(32, 'x'));
    EXPECT_TRUE(EntryNames(r.data(), 100, kMultiDdns, 8, 32).empty());
}

TEST(FormCopies, NumbersTextsAndRepeatsBothWays) {
    enum { kNewer, kOlder };
    std::vector<uint8_t> newer(40, 0);
    std::vector<uint8_t> older(60, 0xEE);
    RecordAt records = [&](int i) {
        std::vector<uint8_t>& r = i == kNewer ? newer : older;
        return std::make_pair(r.data(), r.size());
    };
    const FormCopy copies[] = {
        Copy(I32(kNewer, 0), U16(kOlder, 0)),
        Copy(Utf8(kNewer, 4, 8), Utf8(kOlder, 2, 4)),
        Copy(U8(kNewer, 20), U8(kOlder, 40)).Repeat(3, 1, 2),
        Copy(Utf8(kNewer, 30, 8), Utf8(kOlder, 50, 8)),
        Copy(I32(kNewer, 36), I32(kOlder, 58)),  // the older field runs past its record
    };
    ORLEX::Bytes::storeLE32(newer.data(), 70000);
    std::memcpy(newer.data() + 4, "ab\xE4\xB8\xAD", 5);  // "ab中": cut before the character
    newer[20] = 1;
    newer[21] = 2;
    newer[22] = 3;
    std::memcpy(newer.data() + 30, "raw\0junk", 8);
    ApplyFormCopies(copies, records, CopyWay::ToOlder);
    EXPECT_EQ(ORLEX::Bytes::loadLE16(older.data()), 70000 & 0xFFFF);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(older.data() + 2), 4), std::string("ab\0\0", 4));
    EXPECT_EQ(older[40], 1);
    EXPECT_EQ(older[42], 2);
    EXPECT_EQ(older[44], 3);
    EXPECT_EQ(older[41], 0xEE);
    EXPECT_EQ(std::memcmp(older.data() + 50, "raw\0junk", 8), 0);  // same size: byte for byte
    EXPECT_EQ(older[58], 0xEE);

    older[40] = 9;
    ApplyFormCopies(copies, records, CopyWay::ToNewer);
    EXPECT_EQ(ORLEX::Bytes::loadLE32(newer.data()), 70000U & 0xFFFF);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(newer.data() + 4), 8),
              std::string("ab\0\0\0\0\0\0", 8));
    EXPECT_EQ(newer[20], 9);
}

TEST(FormCopies, AnsiTextsCutAtACharacter) {
    std::vector<uint8_t> from(8, 0);
    std::vector<uint8_t> to(3, 0xEE);
    std::memcpy(from.data(), "a\xD6\xD0\xCE\xC4", 5);  // "a中文" in GBK
    FieldRef f{from.data(), from.size(), 0, kFieldAnsi, 8};
    FieldRef t{to.data(), to.size(), 0, kFieldAnsi, 3};
    CopyTextField(f, t);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(to.data()), 3), "a\xD6\xD0");
    FieldRef outside{to.data(), to.size(), 1, kFieldAnsi, 3};
    CopyTextField(f, outside);  // does not fit its record: nothing
    EXPECT_EQ(to[1], 0xD6);
}

// The copy rows' compile-time check: fields inside their records at every
// repeat, each side in its form, numbers with numbers, nothing into an ability;
// and the e-mail record's buffer that runs past the adapter's record.
constexpr RecordSpec kFormRecords[] = {
    AdapterRecord("newer", 83, 36).InForm(Form::Newer),
    AdapterRecord("older", 28, 288).InForm(Form::Older),
    Ability("flags", 41, 24),
};
constexpr FormCopy kGoodCopies[] = {Copy(Ansi(0, 4, 16), Ansi(1, 0, 16)),
                                    Copy(U8(0, 0), U32(1, 32)).Repeat(4, 8, 64)};
constexpr FormCopy kBadCopies[] = {Copy(Ansi(0, 4, 16), Ansi(1, 0, 16)),
                                   Copy(U8(0, 0), U32(1, 32)).Repeat(5, 8, 64)};
constexpr FormCopy kTextToNumber[] = {Copy(Ansi(0, 4, 16), U32(1, 0))};
constexpr FormCopy kSidesSwapped[] = {Copy(U8(1, 0), U8(0, 0))};
constexpr FormCopy kIntoAbility[] = {Copy(U8(0, 0), U8(2, 0))};
constexpr PageDescription CopyBase() {
    return PageDescription("CTest", 9100).Records(kFormRecords);
}
static_assert(FirstBadCopy(CopyBase().Copies(kGoodCopies)) < 0, "copies inside their records");
static_assert(FirstBadCopy(CopyBase().Copies(kBadCopies)) == 1, "the fifth repeat runs past");
static_assert(FirstBadCopy(CopyBase().Copies(kTextToNumber)) == 0, "a text into a number");
static_assert(FirstBadCopy(CopyBase().Copies(kSidesSwapped)) == 0, "the older field first");
static_assert(FirstBadCopy(CopyBase().Copies(kIntoAbility)) == 0, "abilities are read only");
constexpr RecordSpec kTail[] = {AdapterRecord("mail", 48, 1400).KeepsTail()};
constexpr RecordSpec kShortTail[] = {AdapterRecord("mail", 48, 1396).KeepsTail()};
constexpr RecordSpec kNoTail[] = {AdapterRecord("mail", 48, 1400)};
static_assert(FirstBadRecord(PageDescription("CTest", 9100).Records(kTail)) < 0, "a longer buffer");
static_assert(FirstBadRecord(PageDescription("CTest", 9100).Records(kShortTail)) == 0,
              "never a shorter one");
static_assert(FirstBadRecord(PageDescription("CTest", 9100).Records(kNoTail)) == 0,
              "and only when asked");

TEST(WideToMultiByteBuf, FitsOrFails) {
    char buffer[8];
    const CString chinese("中文");
    EXPECT_EQ(WideToMultiByteBuf(nullptr, &chinese, 8, kCodePageAnsi), nullptr);
    EXPECT_EQ(WideToMultiByteBuf(buffer, nullptr, 8, kCodePageAnsi), nullptr);
    ASSERT_EQ(WideToMultiByteBuf(buffer, &chinese, 5, kCodePageAnsi), buffer);  // GBK: 4 + 1
    EXPECT_STREQ(buffer, "\xD6\xD0\xCE\xC4");
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(WideToMultiByteBuf(buffer, &chinese, 4, kCodePageAnsi), nullptr);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], 'x');
    EXPECT_EQ(WideToMultiByteBuf(buffer, &chinese, 6, kCodePageUtf8), nullptr);  // 6 + 1
    ASSERT_EQ(WideToMultiByteBuf(buffer, &chinese, 7, kCodePageUtf8), buffer);
    EXPECT_STREQ(buffer, "中文");
    EXPECT_EQ(WideToMultiByteBuf(buffer, &chinese, 8, 936), nullptr);  // a code page it lacks
}

TEST(NtpTimeZoneTable, IndexOffsetAndTextAgree) {
    int i = 0;
    for (const NtpTimeZone& z : NtpTimeZoneTable) {
        EXPECT_EQ(z.index, i++);
        const std::string t = z.text;
        ASSERT_EQ(t.size(), 9U) << t;
        const int seconds = (std::stoi(t.substr(4, 2)) * 60 + std::stoi(t.substr(7, 2))) * 60;
        EXPECT_EQ(z.offset, t[3] == '-' ? -seconds : seconds) << t;
    }
    EXPECT_EQ(NtpTimeZoneTable[9].offset, 20700);
    EXPECT_EQ(NtpTimeZoneTable[23].offset, -12600);
}

}  // namespace
