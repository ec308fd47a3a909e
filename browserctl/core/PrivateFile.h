#pragma once

// Whole-file reads of the control's private files (saved logins and their
// key; written with ORLEX::writeFileAtomically, FileAccess::Private). Any
// thread.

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
