#pragma once

// Small helpers of the device engine and the control: the folder of the
// control's own library (where its read-only language files lie), folder
// tests and creation, a free-space test and number texts. Paths are UTF-8
// with "/" separators. Any thread.

#include <string>

#include "browserctl/core/Kq410Export.h"

// The full path of the kq410 library (found with dladdr) up to and including
// its last "/". 1, or -1 when the path is empty or has no "/" (folder then
// stays unchanged).
KQ410_API int GetModuleFolder(std::string& folder);

// True when path exists and is a folder.
KQ410_API bool IsDirectory(const std::string& path);
// IsDirectory for a C text; false for null.
KQ410_API bool DirectoryExists(const char* path);
// Creates the folder and every missing parent (mode 0777 less the umask);
// true when the folder exists afterwards. False for a path shorter than 2
// characters.
KQ410_API bool CreateDirectoryTree(const std::string& path);
// True when the space the caller may use on the volume of the folder is
// larger than bytes (a volume with 4 GiB or more free always is); false when
// the query fails.
KQ410_API bool HasFreeSpace(const char* directory, unsigned bytes);

// Decimal texts ("%d", "%ld").
KQ410_API std::string IntToString(int value);
KQ410_API std::string LongToString(long value);
