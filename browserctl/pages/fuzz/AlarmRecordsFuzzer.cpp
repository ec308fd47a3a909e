// The alarm records over arbitrary bytes: the input, tiled to the record
// sizes, decoded as the full, exception and compact records (a short image
// must be refused), every entry kind converted both ways in both forms, and
// the compact form of a converted record converting back to itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "browserctl/pages/alarm/AlarmConversion.h"

using namespace pages::alarm;

namespace {

std::vector<uint8_t> Tiled(const uint8_t* data, size_t size, size_t length) {
    std::vector<uint8_t> image(length, 0);
    for (size_t i = 0; i < length && size > 0; ++i) {
        image[i] = data[i % size];
    }
    return image;
}

template <class Record>
std::unique_ptr<Record> Decoded(const std::vector<uint8_t>& image) {
    auto record = std::make_unique<Record>();
    std::memset(record.get(), 0, sizeof(Record));
    if (!DecodeRecord(image.data(), image.size(), *record)) {
        std::abort();
    }
    if (DecodeRecord(image.data(), sizeof(Record) - 1, *record)) {
        std::abort();
    }
    return record;
}

void ToCompact(const SDK_ALARM_CFG_ALL& full, const SDK_EXCEPTION_CFG& kind4,
               SDK_ALARM_CFG_EX& compact) {
    AlarmInputsToCompact(full, compact);
    DetectionToCompact(full, compact);
    ExceptionsToCompact(full, kind4, compact);
}

void ToFull(const SDK_ALARM_CFG_EX& compact, SDK_ALARM_CFG_ALL& full, SDK_EXCEPTION_CFG& kind4,
            FlagWord form) {
    AlarmInputsToFull(compact, full, form);
    DetectionToFull(compact, full, form);
    ExceptionsToFull(compact, full, kind4, form);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto full = Decoded<SDK_ALARM_CFG_ALL>(Tiled(data, size, sizeof(SDK_ALARM_CFG_ALL)));
    auto kind4 = Decoded<SDK_EXCEPTION_CFG>(Tiled(data, size, sizeof(SDK_EXCEPTION_CFG)));
    auto compact = Decoded<SDK_ALARM_CFG_EX>(Tiled(data, size, sizeof(SDK_ALARM_CFG_EX)));

    // Compact bytes of any kind into the full form (both forms), and back.
    auto rebuilt = std::make_unique<SDK_ALARM_CFG_ALL>(*full);
    auto rebuilt4 = std::make_unique<SDK_EXCEPTION_CFG>(*kind4);
    ToFull(*compact, *rebuilt, *rebuilt4, FlagWord::Rebuild);
    ToFull(*compact, *full, *kind4, FlagWord::Merge);

    auto once = std::make_unique<SDK_ALARM_CFG_EX>(*compact);
    ToCompact(*full, *kind4, *once);
    auto back = std::make_unique<SDK_ALARM_CFG_ALL>(*full);
    auto back4 = std::make_unique<SDK_EXCEPTION_CFG>(*kind4);
    ToFull(*once, *back, *back4, FlagWord::Merge);
    auto twice = std::make_unique<SDK_ALARM_CFG_EX>(*once);
    ToCompact(*back, *back4, *twice);
    if (std::memcmp(once.get(), twice.get(), sizeof(SDK_ALARM_CFG_EX)) != 0) {
        std::abort();
    }
    std::vector<uint8_t> out(sizeof(SDK_ALARM_CFG_EX));
    if (!EncodeRecord(*twice, out.data(), out.size())) {
        std::abort();
    }
    return 0;
}
