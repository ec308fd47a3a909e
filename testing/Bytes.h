#pragma once

// Byte strings for tests: bounds-checked little/big-endian readers, appenders
// and hex text. Readers throw std::out_of_range past the end, so a short
// buffer fails the test instead of reading beyond it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orlextest {

using Bytes = std::vector<uint8_t>;

// Unsigned value of the 2 / 4 / 8 bytes at offset `at`, least significant first.
uint16_t le16(const Bytes& b, size_t at);
uint32_t le32(const Bytes& b, size_t at);
uint64_t le64(const Bytes& b, size_t at);
uint16_t le16(std::string_view b, size_t at);
uint32_t le32(std::string_view b, size_t at);

// Unsigned value of the 2 / 4 bytes at offset `at`, most significant first.
uint16_t be16(const Bytes& b, size_t at);
uint32_t be32(const Bytes& b, size_t at);
uint16_t be16(std::string_view b, size_t at);
uint32_t be32(std::string_view b, size_t at);

// Appends v to b in the byte order named.
void putLe16(Bytes& b, uint16_t v);
void putLe32(Bytes& b, uint32_t v);
void putBe16(Bytes& b, uint16_t v);
void putBe32(Bytes& b, uint32_t v);

// Lower-case hex of n bytes ("0a1b"), two digits a byte, no separators.
std::string toHex(const void* data, size_t n);
std::string toHex(const Bytes& b);

// Bytes of hex text; white space between digit pairs is skipped. Throws
// std::invalid_argument on an odd count or a character that is not a digit.
Bytes fromHex(std::string_view hex);

}  // namespace orlextest
