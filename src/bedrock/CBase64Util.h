#pragma once

// Base64 (standard alphabet, '=' padding, "\r\n" after every 72 output
// characters) into CData, and decoding into a CDataBuffer or CData. Decoding
// ignores spaces, tabs, CR and LF and stops at the first character outside
// the alphabet, keeping what was decoded before it. No shared state.

#include <string>

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"
#include "bedrock/CDataBuffer.h"

namespace ORLEX {

class BEDROCK_API CBase64Util {
public:
    virtual ~CBase64Util() = default;

    // out becomes the Base64 text of the n bytes; returns 0.
    static int encode(const char* data, int n, CData& out);
    static CData encode(const char* data, int n);

    // Appends the decoded bytes at out's write offset (out grows to the text
    // length when it owns its memory; bytes beyond its free space are
    // dropped). Returns out's unread length afterwards, or -1 for a null text.
    static int decode(const char* text, CDataBuffer& out);
    static int decode(const CData& text, CDataBuffer& out);
    static int decode(const std::string& text, CDataBuffer& out);
    // The decoded bytes, zero bytes kept; empty for a null text.
    static CData decode(const char* text);
};

}  // namespace ORLEX
