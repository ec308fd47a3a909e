#include "browserctl/pages/platform/SvacRecords.h"

#include "bedrock/ByteOrder.h"

namespace svacrecords {

namespace {

constexpr size_t kMainEntries = 1028;
constexpr size_t kEntrySize = 52;
constexpr size_t kCodecAt = 4;
constexpr size_t kResolutionAt = 8;

}  // namespace

const PictureSize SvacResolutionTable[2][kResolutionCodes] = {
    {{704, 480},
     {704, 240},
     {352, 480},
     {352, 240},
     {176, 120},
     {640, 480},
     {320, 240},
     {480, 480},
     {160, 128},
     {1280, 720},
     {1920, 1080},
     {800, 592},
     {1024, 768},
     {1280, 800},
     {1280, 1024},
     {1600, 1024},
     {1600, 1200},
     {1920, 1200}},
    {{704, 576},
     {704, 288},
     {352, 576},
     {352, 288},
     {176, 144},
     {640, 480},
     {320, 240},
     {480, 480},
     {160, 128},
     {1280, 720},
     {1920, 1080},
     {800, 592},
     {1024, 768},
     {1280, 800},
     {1280, 1024},
     {1600, 1024},
     {1600, 1200},
     {1920, 1200}},
};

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
    const int row = standard == 1 ? 0 : 1;
    return SvacResolutionTable[row][code < static_cast<uint32_t>(kResolutionCodes) ? code : 0];
}

}  // namespace svacrecords
