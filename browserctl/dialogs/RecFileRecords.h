#pragma once

// The records of the remote record dialog: the 164-byte query block and
// answer entries of the record search by command (configuration read
// 0x10003D), the entry's description text as a file record, the type texts
// of the result list, the playback type code and the names of downloaded
// recordings. Plain functions on bytes; any thread.

#include <cstddef>
#include <cstdint>
#include <string>

#include "browserctl/core/Kq410Export.h"
#include "platform/tessera/TesseraTypes.h"

namespace recfile {

constexpr int kSearchCommand = 0x10003D;
constexpr size_t kEntrySize = 164;
constexpr size_t kPageEntries = 16;
constexpr size_t kAnswerSize = kEntrySize * kPageEntries;  // 2624
constexpr size_t kTextOffset = 68;
constexpr size_t kTextSize = 80;
constexpr int kSearchWaitMs = 5000;
constexpr size_t kMaxResults = 200;

enum Mode : uint8_t { kRecordings = 0, kPictures = 1 };

// A query block: mode, type code, channel, start and end (eight u32 each:
// year, month, day, 0, hour, minute, second, 0), the rest 0.
struct SearchQuery {
    uint8_t mode = kRecordings;
    uint8_t typeCode = 0;
    uint8_t channel = 0;
    SDK_TIME start{};
    SDK_TIME end{};
};
KQ410_API std::string BuildQueryBlock(const SearchQuery& query);

// The description text of answer entry `index` of an answer of `size`
// bytes (NUL-terminated within its 80 bytes, else all 80); empty when the
// entry lies outside the answer.
KQ410_API std::string EntryText(const uint8_t* answer, size_t size, size_t index);

// Ten fields joined by "_": channel, start, end (each "Y-M-D-h-m-s"), four
// words carried along, one unused, the file type and the size in KB. Any
// other shape (field count, six numbers per time, decimal numbers) gives an
// all-zero record. The record's name stays empty.
KQ410_API SDK_FILEINFO DescriptionToFileInfo(const std::string& text);

// Which table names a result's type (list column 5).
enum class TypeTexts { CommandRecordings, CommandPictures, FileSearch };
// Language-file key of the text (CommandRecordings, CommandPictures).
KQ410_API const char* TypeTextKey(TypeTexts table, uint32_t fileType);
// Text id of the language table (FileSearch).
KQ410_API int TypeTextId(uint32_t fileType);

// The playback type code of a file type when the device records main and
// sub stream apart (ability 62 byte 5); 0 otherwise.
KQ410_API int PlayTypeCode(uint32_t fileType, bool streamsApart);

// The 14 digits of a list time text ("2024-05-01 08:30:00" -> "20240501083000"):
// " ", "-" and ":" removed.
KQ410_API std::string TimeDigits(const std::string& listTime);

// "%04d-%02d-%02d %02d:%02d:%02d" of a time.
KQ410_API std::string ListTimeText(const SDK_TIME& t);

// A path in folder (ending in "/") for name + extension that names no
// existing file: name.ext, else name_1.ext, name_2.ext ... (empty after 9999).
KQ410_API std::string UniqueFilePath(const std::string& folder, const std::string& name,
                                     const std::string& extension);

}  // namespace recfile
