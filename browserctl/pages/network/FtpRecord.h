#pragma once

// The FTP upload record (command 97): a word the page leaves alone, then one
// block per upload type (0 record files, 1 pictures), each with the server
// settings and the upload schedule. Pure and bounded by the lengths given;
// any thread.

#include <cstddef>
#include <cstdint>

#include "browserctl/core/Kq410Export.h"

namespace ftp {

constexpr size_t kRecordSize = 26276;
constexpr size_t kBlockSize = 13136;
constexpr int kTypes = 2;

// Offsets inside a block.
constexpr size_t kEnable = 0;
constexpr size_t kServer = 8;
constexpr size_t kPort = 76;
constexpr size_t kUser = 80;
constexpr size_t kPassword = 144;
constexpr size_t kAnonymous = 208;
constexpr size_t kFolder = 212;
constexpr size_t kFileLength = 456;
constexpr size_t kTextSize = 64;
constexpr size_t kFolderSize = 240;

// The offset of block type's field at offset in the record, or 0 when the
// type is not 0 or 1 or the field of width bytes does not lie in a record of
// recordSize bytes.
KQ410_API size_t FieldOffset(int type, size_t offset, size_t width, size_t recordSize);

// Copies the fields the page edits (enable, server, port, user, password,
// anonymous, folder, file length) of both blocks from shown into fresh; the
// rest of fresh stays. Fields outside either record are skipped.
KQ410_API void PatchEditedFields(const uint8_t* shown, size_t shownSize, uint8_t* fresh,
                                 size_t freshSize);

}  // namespace ftp
