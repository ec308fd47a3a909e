#pragma once

// The 1201 built-in text records every device engine starts its language
// table with (CLangTable), each with its key and Simplified Chinese default.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/core/LangTypes.h"

struct tagBuiltinLangRecord {
    tagLangStringID id;
    const char* key;
    const char* text;
};

constexpr int kBuiltinLangRecordCount = 1201;

// The records in table order (kBuiltinLangRecordCount of them).
KQ410_API const tagBuiltinLangRecord* BuiltinLangRecords();
