#include "browserctl/pages/platform/SvacRecords.h"

#include <cstdint>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/media/EncodingInput.h"

namespace svacrecords {

namespace {

constexpr size_t kMainEntries = 1028;
constexpr size_t kEntrySize = 52;
constexpr size_t kCodecAt = 4;
constexpr size_t kResolutionAt = 8;

}  // namespace

std::optional<MainStream> MainStreamOf(const uint8_t* record, size_t size, int channel) {
    if (record == nullptr || channel < 0 || channel >= kMaxChannels) {
        return std::nullopt;
    }
    const size_t at = kMainEntries + kEntrySize * static_cast<size_t>(channel);
    if (at + kResolutionAt + 4 > size) {
        return std::nullopt;
    }
    return MainStream{ORLEX::Bytes::loadLE32(record + at + kCodecAt),
                      ORLEX::Bytes::loadLE32(record + at + kResolutionAt)};
}

bool SvcLocked(const uint8_t* record, size_t size, int channel) {
    const auto stream = MainStreamOf(record, size, channel);
    return stream && stream->codec == kCodecH265 && stream->resolution == kCode1080P;
}

PictureSize AreaPictureSize(const uint8_t* record, size_t size, int channel, int standard) {
    const auto stream = MainStreamOf(record, size, channel);
    const uint32_t code = stream ? stream->resolution : 0;
    if (code == kCode1080P) {
        return {1920, 1072};
    }
    if (code == kCode720P) {
        return {1280, 704};
    }
    uint32_t width = 0;
    uint32_t height = 0;
    // Codes the encoding pages' size table lacks take its first row.
    if (code > INT32_MAX ||
        !media::RowPictureSize(static_cast<int>(code), standard, &width, &height)) {
        media::RowPictureSize(0, standard, &width, &height);
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace svacrecords
