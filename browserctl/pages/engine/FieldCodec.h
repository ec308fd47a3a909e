#pragma once

// The one codec between device record fields and the page controls' texts and
// numbers. A field is (record, record size, offset, type code, field size);
// every access is bounded by the record: a field that does not lie wholly
// inside it reads as empty text and 0 and stores nothing. Integers are
// little-endian (bedrock/ByteOrder.h); texts end at the first zero byte inside
// their size.
//
// Type codes (those of the page base's field table):
//   0, 4, 6  32-bit signed        5     32-bit ("%d" like the others)
//   1        8-bit signed         2     8-bit unsigned
//   3, 7     16-bit unsigned      12    32-bit float ("%f")
//   8        text in the ANSI code page (bedrock/CodePage.h), size bytes
//   9        UTF-8 text, size bytes (shown with invalid bytes as U+FFFD)
//   others   nothing: empty text, 0, never stored
//
// Stored texts are cut at a character boundary so that the terminating zero
// always fits. Pure functions, any thread.

#include "browserctl/core/Kq410Export.h"
#include <cstddef>
#include <cstdint>

#include "platform/mfc/CString.h"

namespace pages {

enum FieldType : int {
    kFieldI32 = 0,
    kFieldI8 = 1,
    kFieldU8 = 2,
    kFieldU16 = 3,
    kFieldI32Alt = 4,
    kFieldU32 = 5,
    kFieldI32Alt2 = 6,
    kFieldU16Alt = 7,
    kFieldAnsi = 8,
    kFieldUtf8 = 9,
    kFieldFloat = 12,
};

// Bytes a field of this type occupies (texts: size); 0 for an unknown type.
constexpr int FieldWidth(int type, int size) {
    switch (type) {
        case 0:
        case 4:
        case 5:
        case 6:
        case 12:
            return 4;
        case 1:
        case 2:
            return 1;
        case 3:
        case 7:
            return 2;
        case 8:
        case 9:
            return size;
        default:
            return 0;
    }
}

constexpr bool IsTextType(int type) {
    return type == kFieldAnsi || type == kFieldUtf8;
}
constexpr bool IsKnownType(int type) {
    return FieldWidth(type, 1) > 0;
}

// True when a field of width bytes at offset lies inside a record of size bytes.
constexpr bool FieldFits(size_t recordSize, long offset, long width) {
    return offset >= 0 && width > 0 && static_cast<size_t>(offset) <= recordSize &&
           static_cast<size_t>(width) <= recordSize - static_cast<size_t>(offset);
}

// One field of one record. `record` may be null (the field reads as missing).
struct KQ410_API FieldRef {
    uint8_t* record = nullptr;
    size_t recordSize = 0;
    size_t offset = 0;
    int type = -1;
    int size = 0;  // bytes of a text field (other types: their width)

    // True when the field has a known type and lies inside its record.
    bool Valid() const;
    const uint8_t* Bytes() const { return record + offset; }
    uint8_t* Bytes() { return record + offset; }
};

// The field as text ("%d", "%f", or the text up to its first zero byte).
KQ410_API CString FieldToText(const FieldRef& field);
// The field as an integer (texts: their leading decimal number; floats
// truncated toward zero and limited to the int range).
KQ410_API int FieldToInt(const FieldRef& field);
// Stores a text: numbers parsed as decimal (saturated like atoi, then cut to
// the field's width); texts cleared, then converted and cut. 1 stored, 0 not
// (invalid field or unknown type).
KQ410_API int FieldFromText(FieldRef& field, const CString& text);
// Stores an integer. Texts of at least 4 bytes get "%d" when the digits and
// their terminator fit (else the field stays and the answer is 0); smaller
// text fields are left (0). An unknown type stores nothing and answers 1.
KQ410_API int FieldFromInt(FieldRef& field, int value);

// Leading decimal number as atoi reads it: white space, a sign, digits up to
// the first other character; saturated to the int range; 0 without digits.
KQ410_API int ParseDecimal(const char* text);

// The longest prefix of utf8 (whole characters) whose encoding (ANSI when
// ansi, else UTF-8) takes at most maxBytes bytes, already encoded.
KQ410_API std::string EncodeCut(const CString& utf8, bool ansi, size_t maxBytes);

}  // namespace pages
