#pragma once

// Text ids and text records of the control's language lookups.

#include <cstdint>
#include <string>

// A UI text id: 100..1177 for UI texts, 0, -1, -2 and the device error codes
// (0x80000001.. read as signed 32-bit) for error texts.
using tagLangStringID = int32_t;

// The text id of a device error code as written in hex (0x80000064).
constexpr tagLangStringID LangIdOfCode(uint32_t code) {
    return static_cast<tagLangStringID>(code);
}

// A UI text record: its key in section "LANG" of the language files and its
// text. Texts of the engine's table hold at most kLangTableChars characters.
struct tagLangString {
    std::string key;
    std::string text;
};

// Characters of a text in the engine's table (longer file texts are cut).
constexpr int kLangTableChars = 127;
// Characters a key lookup of CLangIni returns at most.
constexpr int kLangIniChars = 255;
// The section of every language file.
constexpr const char* kLangSection = "LANG";
