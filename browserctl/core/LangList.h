#pragma once

// The 25 languages the control knows: number (what CCtl::LoadLanguage takes),
// code and display name (what script input is compared with) and language
// file (in the module folder). Any thread.

#include <string>

#include "browserctl/core/Kq410Export.h"

struct tagLanguageEntry {
    int id;
    const char* code;
    const char* name;
    const char* file;
};

constexpr int kLanguageCount = 25;
constexpr int kLanguageChinese = 0;
constexpr int kLanguageEnglish = 1;
// The file used when a language's own file is missing.
constexpr const char* kFallbackLanguageFile = "eng.ini";

// The row of language id, or null outside 0..24.
KQ410_API const tagLanguageEntry* FindLanguage(int id);
// The id whose code or display name equals text exactly; English (1) when none does.
KQ410_API int LanguageByCodeOrName(const std::string& text);
