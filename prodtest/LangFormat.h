#pragma once

// Language texts with values in them. A text from the language file is never
// used as a printf format (a stray "%n" or "%s" there would read or write
// memory): its "%s" and "%d" marks are replaced by the values in order, as
// plain text. Any thread.

#include <string>
#include <vector>

// text with its first "%s" / "%d" marks replaced by values, in order; marks
// beyond the values stay as they are, "%%" becomes "%".
std::string FillLangText(const std::string& text, const std::vector<std::string>& values);
