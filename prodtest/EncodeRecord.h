#pragma once

// The records of the encoding page: the encoding record (configuration
// command 264, 18364 bytes), the encoding ability record (command 4, 156
// bytes) and the device record (command 3, 128 bytes). Little-endian 32-bit
// fields unless said otherwise; read and written through ByteOrder's loads
// and stores. Any thread.

#include <array>
#include <cstddef>
#include <cstdint>

namespace QCHELPER {

constexpr int kEncodeConfig = 264;
constexpr int kEncodeAbility = 4;
constexpr int kDeviceRecordConfig = 3;

constexpr std::size_t kEncodeRecordSize = 18364;
constexpr std::size_t kAbilityRecordSize = 156;
constexpr std::size_t kDeviceRecordSize = 128;

using EncodeRecord = std::array<uint8_t, kEncodeRecordSize>;
using AbilityRecord = std::array<uint8_t, kAbilityRecordSize>;
using DeviceRecord = std::array<uint8_t, kDeviceRecordSize>;

// Encoding record: offset 0 its size; per channel ch a main-stream and a
// second-stream block and the two title switches.
constexpr std::size_t kStreamBlockSize = 52;
constexpr std::size_t MainBlockOffset(int ch) {
    return 1028 + kStreamBlockSize * static_cast<std::size_t>(ch);
}
constexpr std::size_t SecondBlockOffset(int ch) {
    return 2692 + kStreamBlockSize * static_cast<std::size_t>(ch);
}
constexpr std::size_t TimeTitleOffset(int ch) {
    return 7968 + 32 * static_cast<std::size_t>(ch);
}
constexpr std::size_t ChannelTitleOffset(int ch) {
    return 8992 + 32 * static_cast<std::size_t>(ch);
}
constexpr std::size_t kFrameRateStandardOffset = 18325;  // byte: 0 → 1..25, 1 → 1..30
constexpr std::size_t kTitleFontSizeOffset = 18348;
// The largest channel the 8-bit channel count can name still lies inside.
static_assert(ChannelTitleOffset(255) + 4 <= kFrameRateStandardOffset, "channel fields fit");

// Codecs of a stream block.
constexpr uint32_t kCodecH264 = 7;
constexpr uint32_t kCodecH265 = 8;
constexpr uint32_t kCodecSvac = 9;

// One stream block as the page uses it.
struct StreamBlock {
    uint32_t codec = 0;            // 4 (main stream only)
    uint32_t resolution = 0;       // 8: resolution index
    uint32_t bitrateControl = 0;   // 12: 0 limited, 1 variable
    uint32_t quality = 0;          // 16: 1 worst .. 6 best
    uint32_t frameRate = 0;        // 20
    uint32_t bitrate = 0;          // 24: kbps
    uint8_t keyFrameInterval = 0;  // 28: the low 8 bits
    uint32_t video = 0;            // 44: enabled (non-zero)
    uint32_t audio = 0;            // 48: enabled (non-zero)
};
StreamBlock ReadStreamBlock(const EncodeRecord& record, std::size_t offset);
// Writes every field of block at offset (the other bytes stay).
void WriteStreamBlock(EncodeRecord& record, std::size_t offset, const StreamBlock& block);

// Zeroes record and sets its size field, as before every read.
void ClearEncodeRecord(EncodeRecord& record);

// Ability record fields.
uint16_t SecondStreamMask(const AbilityRecord& ability);    // offset 10
uint32_t MainResolutionMask(const AbilityRecord& ability);  // offset 12
// The second-stream resolutions allowed with main resolution index 0..31
// (offset 16 + 4 x index); 0 for other indexes.
uint32_t SecondResolutionMask(const AbilityRecord& ability, uint32_t mainIndex);
bool OffersSvac(const AbilityRecord& ability);  // byte 145, bit 1
bool OffersH265(const AbilityRecord& ability);  // byte 145, bit 2

// Second-stream mask: a second stream exists (bit 1); the second-stream
// controls are shown (any of 0x3A).
constexpr uint16_t kSecondStreamExists = 0x02;
constexpr uint16_t kSecondStreamShown = 0x3A;

// Device record: offset 0 its size, offset 21 the video standard.
constexpr std::size_t kVideoStandardOffset = 21;

}  // namespace QCHELPER
