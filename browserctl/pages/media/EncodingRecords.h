#pragma once

// The encoding page's device records and ability answers: their byte layouts,
// the resolution code table, and the conversions between the all-channel
// encoding record of newer devices (command 87) and the page's working layout
// (channel record of command 3, mask record of command 17, SDK_SYSTEM_INFO of
// command 1), which every device generation edits.
//
// Every function works on (bytes, size) spans and is bounded by them: a field
// that does not lie inside its record reads as 0 and stores nothing; a channel
// outside 0..31 converts nothing. All integers are little-endian. Pure
// functions, any thread.

#include "browserctl/core/Kq410Export.h"
#include <cstddef>
#include <cstdint>

namespace media {

// ---- Commands and abilities ----
constexpr uint32_t kCmdSystemInfo = 1;
constexpr uint32_t kCmdChannel = 3;
constexpr uint32_t kCmdMask = 17;
constexpr uint32_t kCmdConfig = 49;
constexpr uint32_t kCmdEncodeAll = 87;
constexpr uint32_t kCmdColourSchedule = 0x800001a7;
constexpr uint32_t kCmdExOsd = 0x800001a9;
// The extended-stream record kinds, in the order the page offers them; the
// first one's entry lies inside command 87, the others have records of their own.
constexpr uint32_t kStreamKinds[4] = {0x8000019c, 0x800002a8, 0x8000026a, 0x800002aa};
// Bit of each kind in the encoding ability's stream-kind mask.
constexpr uint16_t kStreamKindBits[4] = {1u << 1, 1u << 3, 1u << 4, 1u << 5};
constexpr uint16_t kAnyStreamKind = 0x3a;

constexpr int kAbilityNewer = 53;
constexpr int kAbilityEncode = 55;
constexpr int kAbilityAudio = 61;
constexpr int kAbilityFont = 65;
constexpr int kAbilityStreamResolution = 131;
constexpr int kAbilityExOsd = 135;
constexpr int kAbilityColour = 703;
constexpr int kAbilityMask = 704;

// ---- Sizes ----
constexpr size_t kSystemInfoSize = 212;
constexpr size_t kChannelRecordSize = 444;
// What the adapter exchanges of the channel record on older devices.
constexpr size_t kChannelRecordDeviceSize = 372;
constexpr size_t kMaskRecordSize = 936;
constexpr size_t kConfigRecordSize = 128;
constexpr size_t kEncodeAllSize = 18364;
constexpr size_t kStreamEntrySize = 52;
constexpr size_t kColourScheduleSize = 60;
constexpr size_t kEncodeAbilitySize = 156;
constexpr size_t kAudioAbilitySize = 64;
constexpr size_t kFontAbilitySize = 4;
constexpr size_t kStreamResolutionAbilitySize = 1024;
constexpr size_t kExOsdAbilitySize = 16;
constexpr size_t kColourAbilitySize = 32;
constexpr size_t kMaskAbilitySize = 16;
constexpr int kMaxChannels = 32;

// ---- SDK_SYSTEM_INFO (command 1) ----
namespace sysinfo {
constexpr size_t kMainMask = 48;    // u32, bit n offers code n
constexpr size_t kExtraMasks = 60;  // u32[8] by main code 0..7
constexpr size_t kStandard = 204;   // u8: 0 = 25, 1 = 30 frames per second
}  // namespace sysinfo

// ---- Configuration record (command 49) ----
constexpr size_t kConfigStandard = 21;

// ---- Channel record (command 3, 444 bytes) ----
namespace cr {
constexpr size_t kName = 4;
constexpr size_t kNameSize = 64;
constexpr size_t kMain = 68;     // stream block of the main stream
constexpr size_t kExtra = 140;   // and of the extended stream
constexpr size_t kColour = 212;  // two colour blocks of 36 bytes
constexpr size_t kColourSize = 36;
constexpr size_t kTimeTitle = 284;
constexpr size_t kChannelTitle = 312;
constexpr size_t kTitleSize = 28;
constexpr size_t kTitleShow = 24;
constexpr size_t kMainExtension = 372;  // 12-byte stream extensions
constexpr size_t kExtraExtension = 408;
constexpr size_t kExtensionSize = 12;
constexpr size_t kCaptureLeft = 8;  // in an extension
constexpr size_t kCaptureRight = 9;
}  // namespace cr

// Stream block (24 bytes), relative to cr::kMain or cr::kExtra.
namespace block {
constexpr size_t kVideo = 0;
constexpr size_t kControl = 1;  // 0 limited, 1 variable bit rate
constexpr size_t kFrameRate = 2;
constexpr size_t kResolution = 4;
constexpr size_t kQuality = 5;  // 1..6, 6 best
constexpr size_t kBitRate = 6;  // u16 Kbps
constexpr size_t kAudio = 8;
constexpr size_t kIFrame = 20;
}  // namespace block

// Colour block of the channel record, relative to its start (after the
// 28-byte time section).
namespace colour {
constexpr size_t kSection = 28;
constexpr size_t kBrightness = 28;
constexpr size_t kContrast = 29;
constexpr size_t kSaturation = 30;
constexpr size_t kHue = 31;
constexpr size_t kGainEnable = 32;
constexpr size_t kGain = 33;
constexpr size_t kAperture = 34;
}  // namespace colour

// ---- Mask record (command 17, 936 bytes) ----
namespace mr {
constexpr size_t kSetting = 68;
constexpr size_t kSettingCopy = 69;
constexpr size_t kRegions = 72;
constexpr size_t kRegionSize = 52;
constexpr int kRegionCount = 16;
constexpr size_t kWord = 16;  // u32 carried to and from command 87
constexpr size_t kShow = 21;
}  // namespace mr

// ---- All-channel encoding record (command 87, 18364 bytes) ----
namespace all {
constexpr size_t kNames = 4;  // 32 bytes per channel
constexpr size_t kNameSize = 32;
constexpr size_t kMainEntries = 1028;  // 52 bytes per channel
constexpr size_t kExtraEntries = 2692;
constexpr size_t kColours = 4356;  // 2 x 56 bytes per channel
constexpr size_t kColourSize = 56;
constexpr size_t kTimeTitles = 7940;  // 32 bytes per channel
constexpr size_t kChannelTitles = 8964;
constexpr size_t kTitleSize = 32;
constexpr size_t kTitleShow = 28;
constexpr size_t kMasks = 9988;  // 260 bytes per channel
constexpr size_t kMaskSize = 260;
constexpr int kMaskRegions = 8;
constexpr size_t kMaskRegionSize = 32;
constexpr size_t kStandard = 18325;
constexpr size_t kFontSize = 18348;
constexpr size_t kFontChannel = 18352;
}  // namespace all

// Stream entry (52 bytes; in command 87 and each extended-stream record).
namespace entry {
constexpr size_t kCodec = 4;  // 7 H.264, 8 H.265, 9 SVAC
constexpr size_t kResolution = 8;
constexpr size_t kControl = 12;
constexpr size_t kQuality = 16;
constexpr size_t kFrameRate = 20;
constexpr size_t kBitRate = 24;
constexpr size_t kIFrame = 28;
constexpr size_t kExtension = 32;  // 12 bytes: u32, u32, four bytes
constexpr size_t kVideo = 44;
constexpr size_t kAudio = 48;
}  // namespace entry

constexpr uint32_t kCodecH264 = 7;
constexpr uint32_t kCodecH265 = 8;
constexpr uint32_t kCodecSvac = 9;

// ---- Resolution codes ----
constexpr int kResolutionCodes = 26;
// The text of a resolution code ("D1" for 0 ... "2688*1520P" for 25), null
// for codes without one.
KQ410_API const char* ResolutionText(int code);

// ---- A bounded view of one record ----
struct KQ410_API Span {
    uint8_t* data = nullptr;
    size_t size = 0;

    uint32_t U8(size_t at) const;
    uint32_t U16(size_t at) const;
    uint32_t U32(size_t at) const;
    void SetU8(size_t at, uint32_t v) const;  // low byte
    void SetU16(size_t at, uint32_t v) const;
    void SetU32(size_t at, uint32_t v) const;
    bool Fits(size_t at, size_t n) const;
};
struct KQ410_API ConstSpan {
    const uint8_t* data = nullptr;
    size_t size = 0;
    ConstSpan() = default;
    ConstSpan(const uint8_t* d, size_t n) : data(d), size(n) {}
    ConstSpan(const Span& s) : data(s.data), size(s.size) {}  // NOLINT(google-explicit-constructor)
    uint32_t U8(size_t at) const;
    uint32_t U16(size_t at) const;
    uint32_t U32(size_t at) const;
};

// ---- Conversions, one channel ch (0..31) ----

// A stream entry into a stream block and extension of the channel record
// (block cr::kMain with cr::kMainExtension, or cr::kExtra with cr::kExtraExtension).
KQ410_API void EntryToBlock(ConstSpan entry, Span channelRecord, size_t block, size_t extension);
// The reverse; the entry's +0 and codec stay.
KQ410_API void BlockToEntry(ConstSpan channelRecord, size_t block, size_t extension, Span entry);

// Command 87 into the working layout: name, main entry, colour blocks,
// titles, the first eight mask regions and the setting byte, the video
// standard. Regions 8..15 and the extended stream block stay. False for a
// channel outside 0..31 (nothing converted).
KQ410_API bool EncodeAllToWorking(ConstSpan all, int ch, Span channelRecord, Span maskRecord,
                                  Span systemInfo);
// The working layout into command 87 for a save: name, main entry (codec
// stays), colour blocks (gain word), titles, mask block with its count. The
// extended stream's entry, codec and font size are the page's.
KQ410_API bool WorkingToEncodeAll(ConstSpan channelRecord, ConstSpan maskRecord, int ch, Span all);
// The subset a copy to channel ch converts: the main and first extended
// entries' video, audio, resolution, frame rate, control, quality, bit rate
// and I-frame interval (from the two stream blocks), brightness, contrast,
// saturation, hue and gain word of both colour blocks, both title blocks,
// the mask block with its count.
KQ410_API bool CopyToEncodeAll(ConstSpan channelRecord, ConstSpan maskRecord, int ch, Span all);

// The gain word of command 87: bit 7 = enable, bits 0..6 = gain.
constexpr uint32_t GainWord(uint32_t enable, uint32_t gain) {
    return (gain & 0x7Fu) | (enable != 0 ? 0x80u : 0u);
}
// Number of regions 0..7 of the mask record whose show byte is nonzero.
KQ410_API uint32_t ShownMaskRegions(ConstSpan maskRecord);

// ---- Ability answers ----
struct EncodeAbility {
    uint16_t kindMask = 0;         // +10
    uint32_t mainMask = 0;         // +12
    uint32_t extraMasks[32] = {};  // +16, by main code
    uint8_t codecFlags = 0;        // +145: bit 1 SVAC, bit 2 H.265
    uint8_t rebootFlags = 0;       // +146: bit 1 = resolution changes need a restart
};
KQ410_API EncodeAbility DecodeEncodeAbility(ConstSpan ability55);

struct AudioAbility {
    bool captureVolume = false;   // byte 4 bit 0
    bool volumeControls = false;  // byte 4 bit 1
    bool mic = false;             // byte 4 bit 2
    bool line = false;            // byte 4 bit 3
    uint8_t captureChannels = 0;  // byte 5
    bool twoVolumes = false;      // byte 7 == 2
    uint32_t noAudioMask = 0;     // +8, bit ch = no audio
};
KQ410_API AudioAbility DecodeAudioAbility(ConstSpan ability61);

// The resolution mask of extended-stream kind k (0..3, the order of
// kStreamKinds) from ability 131: bit r set when entry r has the kind's bit.
KQ410_API uint32_t KindResolutionMask(ConstSpan ability131, int kind);

}  // namespace media
