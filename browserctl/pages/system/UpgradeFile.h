#pragma once

// What the firmware upgrade windows decide without a device: the kind of an
// upgrade file by its extension, the test of its size and first bytes, and the
// mapping of the device library's progress callback to the (phase, value) the
// windows post to themselves. Pure functions; any thread.

#include <cstdint>
#include <string>

#include "browserctl/core/Kq410Export.h"

namespace upgradefile {

enum class Kind { None, Package, Flash };  // ".ufg", ".bmz" (the last four characters, any case)

KQ410_API Kind KindOfPath(const std::string& path);

// The first four bytes (fewer: count) and the file's size accepted for the kind.
KQ410_API bool Accepted(Kind kind, const uint8_t* first, size_t count, uint64_t fileSize);

enum class FileCheck {
    Ignored,     // another extension, or the file cannot be opened or read: no message
    Refused,     // too short or not recognised: text 339
    Acceptable,  // may be sent
};
// The page's checks of a file on disk.
KQ410_API FileCheck CheckFile(const std::string& path);

// A progress report as a window posts it: WM_USER+7 (phase, value).
struct Report {
    int phase;
    int value;
};
// The upgrade dialog: sending 0..100 %, writing 0..100 %.
KQ410_API Report DialogReport(int32_t total, int32_t count);
// The upgrade page: sending 0..50 %, writing 50..100 %.
KQ410_API Report PageReport(int32_t total, int32_t count);

}  // namespace upgradefile
