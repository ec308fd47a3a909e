// The parser of a found file's text form on arbitrary text: no read past
// the text, and whatever parses prints back to the same text when its
// numbers are in their canonical form.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "browserctl/core/CCtl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SDK_FILEINFO file{};
    if (CCtl::TextToFileRecord(text, &file) != 1) {
        return 0;
    }
    if (file.fileName[sizeof file.fileName - 1] != '\0') {
        std::abort();
    }
    std::string back;
    CCtl::FileRecordToText(back, &file);
    SDK_FILEINFO again{};
    if (CCtl::TextToFileRecord(back, &again) != 1 || std::memcmp(&file, &again, sizeof file) != 0) {
        std::abort();
    }
    return 0;
}
