#pragma once

// Whole-file replacement that never leaves a half-written file at the path.

#include <string>
#include <string_view>

#include "platform/office/OfficeExport.h"

namespace office {

// Writes data to a new temporary file in path's folder, flushes it to disk
// and renames it over path, so path holds either the old or the complete new
// contents. A replaced file keeps its permission bits; a new one gets the
// usual 0666 less the umask. False (and error set, the temporary file
// removed) when any step fails.
OFFICE_API bool writeFileAtomically(const std::string& path, std::string_view data,
                                    std::string& error);

}  // namespace office
