// libFuzzer target: the records the preview and encoding pages read from a
// device (the storage record, the encoding ability and encoding records),
// device-supplied bytes, through the pages' arithmetic: the storage text with
// its last unit, every offered resolution's bitrate range and the stream
// blocks of channel 0.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "prodtest/DeviceRecords.h"
#include "prodtest/EncodeBitrateRange.h"
#include "prodtest/EncodeRecord.h"

namespace {

// Copies the next bytes of the input into record (the rest stays zero).
template <typename Record>
void Take(Record& record, const std::uint8_t*& data, std::size_t& size) {
    std::size_t n = std::min(size, record.size());
    std::memcpy(record.data(), data, n);
    data += n;
    size -= n;
}

void CheckRange(const char* name, int standard, int fps, bool svac) {
    QCHELPER::BitrateRange range =
        QCHELPER::ComputeBitrateRange(QCHELPER::ResolutionSize(name, standard), fps, svac);
    if (range.low < 0 || range.low > range.high) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, QCHELPER::kStorageRecordSize> storage{};
    QCHELPER::AbilityRecord ability{};
    QCHELPER::EncodeRecord record{};
    Take(storage, data, size);
    Take(ability, data, size);
    Take(record, data, size);

    QCHELPER::StorageText(storage.data(), storage.size(), QCHELPER::StorageUnits::Last);
    bool svac = QCHELPER::OffersSvac(ability);
    QCHELPER::OffersH265(ability);
    QCHELPER::SecondStreamMask(ability);
    uint32_t mainMask = QCHELPER::MainResolutionMask(ability);
    for (int index = 0; index < 32; ++index) {
        const char* name = QCHELPER::ResolutionName(index);
        if ((mainMask & (1u << index)) && name) {
            CheckRange(name, index & 1, 1 + index % 30, svac);
        }
    }
    for (std::size_t offset : {QCHELPER::MainBlockOffset(0), QCHELPER::SecondBlockOffset(0)}) {
        QCHELPER::StreamBlock block = QCHELPER::ReadStreamBlock(record, offset);
        QCHELPER::SecondResolutionMask(ability, block.resolution);
        const char* name = QCHELPER::ResolutionName(static_cast<int>(block.resolution));
        int fps = static_cast<int>(std::min<uint32_t>(block.frameRate, 30));
        CheckRange(name ? name : "", record[QCHELPER::kFrameRateStandardOffset], fps, svac);
        QCHELPER::WriteStreamBlock(record, offset, block);
    }
    return 0;
}
