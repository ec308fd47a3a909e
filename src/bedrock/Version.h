#pragma once

// Version texts of bedrock and of wirecore's service objects.

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"

namespace ORLEX {

// "V2.8.002 for linux build <yyyy-mm-dd> <hh:mm:ss>" with bedrock's build
// date and time; built on the first call (make that call from one thread).
BEDROCK_API const char* version();
// prefix + " build " + compileDataFormat(buildDate) + " " + buildTime, e.g.
// ("V1.0.001", __DATE__, __TIME__).
BEDROCK_API CData serviceVersion(const char* prefix, const char* buildDate, const char* buildTime);

}  // namespace ORLEX
