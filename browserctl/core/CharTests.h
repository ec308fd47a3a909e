#pragma once

// Character tests the pages use on device strings. Any thread.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"

// True when every character up to the terminator is an ASCII digit or
// letter; true for the empty text, false for null.
KQ410_API bool IsAlnumString(const char* text);
// high x 16 + low, each digit "0".."9", "a".."f" or "A".."F" (any other character counts 0).
KQ410_API uint8_t HexCharsToByte(char high, char low);
