#pragma once

// The records of the newer decoder channel page: command 105 holds, behind a
// 4-byte head, one 6708-byte entry per decode channel, each with its modes
// and 32 remote channel rows of 208 bytes.

#include <cstddef>
#include <cstdint>

namespace pages::decoder {

constexpr int kRemoteCommand = 105;
constexpr size_t kRemoteRecordSize = 214660;
constexpr size_t kRemoteEntrySize = 6708;
constexpr size_t kRemoteRowSize = 208;
constexpr int kRemoteRows = 32;

// Offsets inside an entry.
enum RemoteEntryField : size_t {
    kEntryEnable = 0,
    kEntryMode = 8,
    kEntryInterval = 12,
    kEntryNumber = 16,
    kEntryStrategy = 20,
    kEntryAvMode = 24,
    kEntryLocalPtz = 32,
    kEntryRows = 52,
};

// Offsets inside a row (SDK_REMOTE_CHANNEL).
enum RemoteRowField : size_t {
    kRowInTour = 0,
    kRowName = 4,      // 32 bytes UTF-8
    kRowAddress = 36,  // 64 bytes, dotted text
    kRowPort = 100,
    kRowUser = 104,      // 32 bytes UTF-8
    kRowPassword = 136,  // 32 bytes UTF-8
    kRowKind = 168,
    kRowChannel = 172,
    kRowStream = 176,
    kRowPreset = 180,
    kRowGoPreset = 184,
    kRowProtocol = 188,
};

constexpr size_t RemoteEntryAt(int channel) {
    return 4 + kRemoteEntrySize * static_cast<size_t>(channel);
}
constexpr size_t RemoteRowAt(int channel, int row) {
    return RemoteEntryAt(channel) + kEntryRows + kRemoteRowSize * static_cast<size_t>(row);
}

}  // namespace pages::decoder
