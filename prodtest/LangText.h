#pragma once

// The one text lookup of every dialog. The language setting is section
// language, key LangContext of the configuration ini (g_IniPath): the name
// of a language file in the program directory; empty = the built-in Chinese
// texts (string resources and the callers' literals). UI thread.

#include <string>

// Language-file name of the English texts (the language combo's "English").
constexpr const char* kEnglishLangFile = "CorvalaLang_en.ini";

// With a language file configured: the text of section/key in that file
// (empty when the key or the file is missing; the resource is not used).
// Without: the string resource resId (empty for 0 or a missing resource).
std::string GetLangText(const std::string& section, const std::string& key, unsigned resId = 0);
// GetLangText, or builtIn when that is empty: the callers' usual form.
std::string GetLangTextOr(const std::string& section, const std::string& key,
                          const std::string& builtIn);
// GetLangText, or string resource resId when that is empty (a language file
// that lacks the key).
std::string GetLangTextOrString(const std::string& section, const std::string& key, unsigned resId);
// The configured language-file name (empty: built-in texts).
std::string ReadLanguageSetting();
