#pragma once

// CJsonWriter: the compact JSON writer of JSON-RPC messages. It is RapidJSON's
// writer over a string buffer with two guards: a call that does not fit where
// the writer stands (a second root, a value where a member name is due, a
// mismatched close) writes nothing and returns false instead of tripping the
// library's assertions; and strings that are not valid UTF-8 are written
// with each bad byte replaced by U+FFFD, so the text is always valid JSON.
// Belongs to the thread that owns its message.

#include <cstddef>
#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "bedrock/BedrockExport.h"

class CData;

namespace ORLEX {

class BEDROCK_API CJsonWriter : public rapidjson::Writer<rapidjson::StringBuffer> {
public:
    using Base = rapidjson::Writer<rapidjson::StringBuffer>;
    using SizeType = rapidjson::SizeType;

    explicit CJsonWriter(rapidjson::StringBuffer& os);

    bool Null();
    bool Bool(bool b);
    bool Int(int i);
    bool Uint(unsigned u);
    bool Int64(int64_t i);
    bool Uint64(uint64_t u);
    // NaN and infinities have no JSON form: written as null.
    bool Double(double d);
    bool RawNumber(const char* str, SizeType length, bool copy = false);
    bool String(const char* str, SizeType length, bool copy = false);
    bool String(const char* str);
    bool String(const std::string& str);
    bool String(const CData& str);
    bool StartObject();
    bool Key(const char* str, SizeType length, bool copy = false);
    bool Key(const char* str);
    bool Key(const std::string& str);
    bool EndObject(SizeType memberCount = 0);
    bool StartArray();
    bool EndArray(SizeType elementCount = 0);
    // Writes `json` as it is; the caller vouches that it is one JSON value.
    bool RawValue(const char* json, size_t length, rapidjson::Type type);

    // Number of open objects and arrays.
    size_t depth() const { return level_stack_.GetSize() / sizeof(Level); }
    // True when a member name is due in the innermost open object.
    bool atMemberName() const;
    // Puts the separator in front of a raw value that the caller is about to
    // append to the buffer and counts it as the value now due, so the open
    // object or array can go on and close.
    void noteRawValue();
    // Begins a new text in `os` (forgets every open level).
    void reset(rapidjson::StringBuffer& os) { Base::Reset(os); }

    // True when `length` bytes at `str` are well-formed UTF-8 (RFC 3629).
    static bool isValidUtf8(const char* str, size_t length);

private:
    // Whether a value of the given kind may be written now.
    bool admits(bool isString) const;
    bool writeText(const char* str, size_t length, bool asKey);
};

}  // namespace ORLEX
