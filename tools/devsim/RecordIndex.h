#pragma once

// The recordings a device keeps on each channel: every day, from midnight, files of a few
// minutes back to back, each of one record type (0 to 5). The index is computed, not stored:
// the same query always finds the same files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/tessera/TesseraTypes.h"

namespace devsim {

// At most this many files answer one search.
constexpr size_t kMaxFoundFiles = 1024;

// Whether a search's type code finds a file of the record type: 0 every file, 1 external
// alarm (type 1), 2 motion (2), 3 every alarm (1 and 2), 4 manual (4), 5 timer (0), 6 card
// (3), 7 sub stream (5); other codes (9: pictures) no recording.
bool typeCodeFinds(uint32_t code, uint32_t fileType);

// The files of the channel that overlap [from, to) (calendar seconds) and that the type code
// finds, in time order, each with its whole start and end time (word 192 of a record holds
// its record type). Empty for an empty or reversed range.
std::vector<SDK_FILEINFO> findRecordFiles(int32_t channel, uint32_t code, int64_t from, int64_t to,
                                          size_t max = kMaxFoundFiles);

// The pictures a device keeps on each channel: one every two minutes from midnight, of
// picture types 0 to 4 (word 192), found by the same type codes; word 196 marks a picture
// record (kPictureMark in its top byte), so a download by name delivers a JPEG.
constexpr uint32_t kPictureMark = 0x1A000000u;
constexpr int64_t kPictureEvery = 120;
std::vector<SDK_FILEINFO> findPictures(int32_t channel, uint32_t code, int64_t from, int64_t to,
                                       size_t max = kMaxFoundFiles);
inline bool isPictureRecord(const SDK_FILEINFO& f) {
    return (f.hint & 0xFF000000u) == kPictureMark;
}

// The record search by command (configuration read 0x10003D with a query block): query and
// answer entries share one 164-byte layout (mode, type code, channel, start and end as eight
// u32 each, the description text at 68). Answers at most 16 entries of recordings (mode 0)
// from the query's start to its end, each described by ten fields joined by "_" (channel,
// start and end as "Y-M-D-h-m-s", four words a client carries along, 0, the record type and
// the size in KB); mode 1 answers the pictures the same way (start and end both at the
// picture's time). An empty answer for a query of another size or with invalid times.
constexpr uint32_t kRecordSearchCommand = 0x10003D;
constexpr size_t kSearchEntrySize = 164;
constexpr size_t kSearchPageEntries = 16;
std::string searchRecordsByCommand(const std::string& query);

}  // namespace devsim
