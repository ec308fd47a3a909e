#include "prodtest/EncodeRecord.h"

#include "bedrock/ByteOrder.h"

namespace QCHELPER {

namespace {

// The 32-bit fields of a stream block.
struct BlockField {
    uint32_t StreamBlock::*field;
    std::size_t offset;
};
const BlockField kBlockFields[] = {
    {&StreamBlock::codec, 4},    {&StreamBlock::resolution, 8}, {&StreamBlock::bitrateControl, 12},
    {&StreamBlock::quality, 16}, {&StreamBlock::frameRate, 20}, {&StreamBlock::bitrate, 24},
    {&StreamBlock::video, 44},   {&StreamBlock::audio, 48},
};
constexpr std::size_t kKeyFrameIntervalOffset = 28;
constexpr std::size_t kSecondMaskOffset = 10;
constexpr std::size_t kMainMaskOffset = 12;
constexpr std::size_t kSecondMasksOffset = 16;
constexpr uint32_t kSecondMaskCount = 32;
constexpr std::size_t kCodecFlagsOffset = 145;

}  // namespace

StreamBlock ReadStreamBlock(const EncodeRecord& record, std::size_t offset) {
    StreamBlock block;
    const uint8_t* base = record.data() + offset;
    for (const BlockField& f : kBlockFields) {
        block.*f.field = ORLEX::Bytes::loadLE32(base + f.offset);
    }
    block.keyFrameInterval = base[kKeyFrameIntervalOffset];
    return block;
}

void WriteStreamBlock(EncodeRecord& record, std::size_t offset, const StreamBlock& block) {
    uint8_t* base = record.data() + offset;
    for (const BlockField& f : kBlockFields) {
        ORLEX::Bytes::storeLE32(base + f.offset, block.*f.field);
    }
    base[kKeyFrameIntervalOffset] = block.keyFrameInterval;
}

void ClearEncodeRecord(EncodeRecord& record) {
    record.fill(0);
    ORLEX::Bytes::storeLE32(record.data(), static_cast<uint32_t>(kEncodeRecordSize));
}

uint16_t SecondStreamMask(const AbilityRecord& ability) {
    return ORLEX::Bytes::loadLE16(ability.data() + kSecondMaskOffset);
}

uint32_t MainResolutionMask(const AbilityRecord& ability) {
    return ORLEX::Bytes::loadLE32(ability.data() + kMainMaskOffset);
}

uint32_t SecondResolutionMask(const AbilityRecord& ability, uint32_t mainIndex) {
    if (mainIndex >= kSecondMaskCount) {
        return 0;
    }
    return ORLEX::Bytes::loadLE32(ability.data() + kSecondMasksOffset + 4 * mainIndex);
}

bool OffersSvac(const AbilityRecord& ability) {
    return (ability[kCodecFlagsOffset] & 0x02) != 0;
}

bool OffersH265(const AbilityRecord& ability) {
    return (ability[kCodecFlagsOffset] & 0x04) != 0;
}

}  // namespace QCHELPER
