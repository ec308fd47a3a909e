#pragma once

// Whole-file reads and writes of the control's private files (saved logins
// and their key): only the owner may read them. Any thread.

#include <string>

#include "browserctl/core/Kq410Export.h"

enum class PrivateFileRead {
    Ok,
    Missing,     // no such file
    Unreadable,  // not a regular file, or reading failed
    TooOpen,     // group or others may access it (refused)
};

// Reads the whole file into data; data is left empty unless Ok. Symbolic
// links are not followed. With ownerOnly, a file that group or others may
// access is refused (TooOpen).
KQ410_API PrivateFileRead ReadPrivateFile(const std::string& path, std::string& data,
                                          bool ownerOnly);
// Writes data to a new mode-0600 temporary file beside path, flushes it to
// disk and renames it over path, so path holds either its old or the whole
// new contents. False when any step fails (the temporary file is removed).
KQ410_API bool WritePrivateFile(const std::string& path, const std::string& data);
