#pragma once

// Small bounded string helpers shared by the libraries. Thread-safe.

#include <cstdint>
#include <string>

#include "bedrock/BedrockExport.h"

namespace ORLEX {

// Copies at most size-1 characters of source and always terminates target;
// true when the whole source fit, false when it was cut. size must be >= 1
// (a size of 0 writes nothing and answers false).
BEDROCK_API bool strncpy_s(char* target, const char* source, unsigned size);
// First place where pattern occurs entirely within the first n characters of
// text (and before its terminator), or null; an empty pattern gives text.
BEDROCK_API const char* _nstrstr(const char* text, const char* pattern, int n);
// In-place tolower/toupper of every character; return s.
BEDROCK_API std::string& stringTolower(std::string& s);
BEDROCK_API std::string& stringToupper(std::string& s);
// human false: "<value> ". human true: "%.3f <unit>" with the first of
// T=step^4, G, M, K=step the value is greater than; a value not above one
// step (or a step below 2) is written as with human false.
BEDROCK_API std::string toHRString(uint64_t value, bool human, int step);
// Two upper-case hex digits and a blank per byte; "" for length <= 0.
BEDROCK_API std::string toHexString(const char* data, int length);

}  // namespace ORLEX
