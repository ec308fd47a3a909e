#pragma once

// Whole-file replacement that never leaves a half-written file at the path.
// Any thread.

#include <string>
#include <string_view>

#include "bedrock/BedrockExport.h"

namespace ORLEX {

enum class FileAccess {
    Shared,   // a replaced file keeps its permission bits; a new one gets 0666 less the umask
    Private,  // always mode 0600: only the owner may read it
};

// Writes data to a new temporary file in path's folder, flushes it to disk
// and renames it over path, so path holds either the old or the complete new
// contents. False (with error set when given, the temporary file removed)
// when any step fails.
BEDROCK_API bool writeFileAtomically(const std::string& path, std::string_view data,
                                     FileAccess access, std::string* error = nullptr);

}  // namespace ORLEX
