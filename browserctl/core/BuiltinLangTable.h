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

// Ids of the built-in texts the engine shows itself, named by their keys.
namespace LangId {
constexpr tagLangStringID strRetryLat = 284;
constexpr tagLangStringID strCuowu = 274;
constexpr tagLangStringID strShibai = 290;
constexpr tagLangStringID strPleChkUP = 291;
constexpr tagLangStringID userInfoPwd = 516;
constexpr tagLangStringID str_DENGLUSHEBEI = 1027;
constexpr tagLangStringID strWu = 178;
constexpr tagLangStringID strShipin = 196;
constexpr tagLangStringID strHuifang = 256;
constexpr tagLangStringID errMsgFldInvalid = 362;
constexpr tagLangStringID errMsgDskSpaLead = 363;
constexpr tagLangStringID alaStop = 412;
constexpr tagLangStringID alaVdIPC = 414;
constexpr tagLangStringID alaVlIPC = 415;
constexpr tagLangStringID alaShIPC = 416;
constexpr tagLangStringID alaDisconIPC = 417;
constexpr tagLangStringID alaReconIPC = 418;
}  // namespace LangId
