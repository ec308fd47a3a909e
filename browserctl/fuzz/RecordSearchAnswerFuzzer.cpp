// The record search answer (pages of 164-byte entries) on arbitrary bytes:
// every entry's text is read inside its entry, and a text that converts to
// a non-zero record has the ten fields with times of six numbers.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "browserctl/dialogs/RecFileRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SDK_FILEINFO zero{};
    for (size_t i = 0; i <= size / recfile::kEntrySize; ++i) {
        const std::string text = recfile::EntryText(data, size, i);
        if (text.size() > recfile::kTextSize) {
            std::abort();
        }
        const SDK_FILEINFO file = recfile::DescriptionToFileInfo(text);
        size_t separators = 0;
        for (char c : text) {
            separators += c == '_' ? 1 : 0;
        }
        if (std::memcmp(&file, &zero, sizeof file) != 0 && separators != 9) {
            std::abort();
        }
        if (file.fileName[0] != '\0') {
            std::abort();
        }
    }
    // The text straight from the bytes as well (no terminator, any length).
    const SDK_FILEINFO whole =
        recfile::DescriptionToFileInfo(std::string(reinterpret_cast<const char*>(data), size));
    (void)whole;
    return 0;
}
