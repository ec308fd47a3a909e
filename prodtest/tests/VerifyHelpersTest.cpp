// Tables of the verification's small helpers: texts cut into ANSI record
// fields, and integer texts (the neutral service's codes, the port box) read
// as atoi reads them.

#include <gtest/gtest.h>

#include <cstring>

#include "prodtest/AnsiField.h"
#include "prodtest/IntegerText.h"

namespace {

TEST(AnsiField, CutsAtTheFieldSizeNeverInsideACharacter) {
    struct Case {
        const char* text;
        size_t maxBytes;
        const char* ansi;  // GBK bytes
    };
    const Case cases[] = {
        {"IPC-Front", 24, "IPC-Front"},
        {"abcdefghij", 4, "abcd"},
        {"", 4, ""},
        {"中文", 4, "\xD6\xD0\xCE\xC4"},
        {"中文", 3, "\xD6\xD0"},  // the second character would not fit whole
        {"a中文", 4, "a\xD6\xD0"},
        {"中", 1, ""},
        {"€x", 8, "\x80x"},  // GBK's euro sign
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QCHELPER::WideToAnsiCut(c.text, c.maxBytes), c.ansi)
            << c.text << " " << c.maxBytes;
    }
}

TEST(AnsiField, AFullFieldHasNoTerminatorAShortOneIsZeroFilled) {
    char field[8];
    std::memset(field, 'X', sizeof field);
    QCHELPER::PutAnsiField(field, sizeof field, "0123456789");
    EXPECT_EQ(std::string(field, sizeof field), "01234567");
    QCHELPER::PutAnsiField(field, sizeof field, "abc");
    EXPECT_EQ(std::string(field, sizeof field), std::string("abc\0\0\0\0\0", 8));
}

TEST(IntegerText, ReadAsAtoiReadsItClampedToInt) {
    const std::pair<const char*, int> cases[] = {
        {"0", 0},
        {"17", 17},
        {"3002", 3002},
        {" 42", 42},
        {"-5", -5},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"+7", 7},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(QCHELPER::IntegerText(text), value) << text;
    }
}

}  // namespace
