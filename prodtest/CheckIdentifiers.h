#pragma once

// The identifier rules of the automatic check. Any thread.

#include <string>

// True when text (UI text) is not empty and not made only of "0" characters
// (judged in the ANSI code page).
bool IsFilledIdentifier(const std::string& text);
// The CMEI and key rule of a verification kind (box 1113): 0 (mobile) wants
// a filled identifier, 1 (neutral) an empty or all-zero one; any other
// kind, also no selection (-1), passes nothing.
bool CheckIdentifierForVariant(int variant, const std::string& text);
