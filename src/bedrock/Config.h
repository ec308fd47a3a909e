#pragma once

#include "bedrock/BedrockExport.h"

#include <string>

namespace ORLEX {
namespace Config {

// Typed reads of dotted keys of the hosting program's configuration (that of
// its Poco::Util::Application). Each returns the default when the key, its
// conversion or the application object is missing; none throws. Any thread.
BEDROCK_API std::string getString(const char* key, const std::string& def);
BEDROCK_API bool getBool(const char* key, bool def);
BEDROCK_API int getInt(const char* key, int def);
BEDROCK_API unsigned getUint(const char* key, unsigned def);
BEDROCK_API double getDouble(const char* key, double def);

// The text with every %key% replaced by getString(key, ""); an unclosed
// "%..." at the end stays as it is.
BEDROCK_API std::string formatString(const std::string& text);

// Stores the value in the table config of the default database (update, or
// insert when no row has the key) and then in the running configuration.
// True on success; false for null arguments, a failing statement or a
// missing application object (logged at level 3). A value equal to the
// running one answers true and writes nothing.
BEDROCK_API bool SaveParam(const char* key, const char* value);
BEDROCK_API bool SaveParam(const char* key, int value);
BEDROCK_API bool SaveParam(const char* key, unsigned value);
BEDROCK_API bool SaveParam(const char* key, bool value);
// Fixed-point text with 4 decimals.
BEDROCK_API bool SaveParam(const char* key, double value);

}  // namespace Config
}  // namespace ORLEX
