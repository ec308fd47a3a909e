#include "prodtest/DevicePageRecords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "bedrock/ByteOrder.h"

namespace QCHELPER {

namespace {

// Copies at most width bytes of text into field (the rest stays as it is).
void CopyCut(void* field, std::size_t width, const std::string& text) {
    std::memcpy(field, text.data(), std::min(width, text.size()));
}

struct NetworkField {
    std::string NetworkTexts::*text;
    std::size_t offset;
};
const NetworkField kNetworkFields[] = {
    {&NetworkTexts::address, 8}, {&NetworkTexts::mask, 40}, {&NetworkTexts::gateway, 24},
    {&NetworkTexts::dns1, 80},   {&NetworkTexts::dns2, 96},
};
constexpr std::size_t kAddressWidth = 16;
constexpr std::size_t kMacOffset = 56;
constexpr std::size_t kMacWidth = 24;

}  // namespace

DeviceIdentityRecord MakeIdentityRecord(const std::string& productId,
                                        const std::string& registrationCode,
                                        const std::string& deviceIdentifier) {
    DeviceIdentityRecord record{};
    CopyCut(record.productId, sizeof record.productId, productId);
    CopyCut(record.registrationCode, sizeof record.registrationCode, registrationCode);
    CopyCut(record.deviceIdentifier, sizeof record.deviceIdentifier, deviceIdentifier);
    return record;
}

SearchPayload MakeNetworkRecord(const NetworkTexts& texts, const char* mac) {
    SearchPayload record{};
    ORLEX::Bytes::storeLE32(record.data(), static_cast<uint32_t>(std::atoi(texts.port.c_str())));
    for (const NetworkField& f : kNetworkFields) {
        CopyCut(record.data() + f.offset, kAddressWidth, texts.*f.text);
    }
    if (mac) {
        std::memcpy(record.data() + kMacOffset, mac, kMacWidth);
    }
    return record;
}

StorageInfo MakeStorageInfo() {
    StorageInfo info{};
    ORLEX::Bytes::storeLE32(info.data(), static_cast<uint32_t>(kStorageInfoSize));
    return info;
}

std::string StorageTotalText(const StorageInfo& info) {
    constexpr std::size_t kEntriesOffset = 8;
    constexpr std::size_t kEntrySize = 148;
    constexpr std::size_t kCapacityOffset = 8;
    constexpr std::size_t kUnitOffset = 16;
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
    static_assert(kEntriesOffset + kStorageEntries * kEntrySize == kStorageInfoSize,
                  "sixteen entries fill the record");
    // A count beyond the record's sixteen entries reads as sixteen.
    std::size_t count =
        std::min<std::size_t>(ORLEX::Bytes::loadLE32(info.data() + 4), kStorageEntries);
    uint64_t total = 0;
    const char* unit = "";
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* entry = info.data() + kEntriesOffset + i * kEntrySize;
        total += ORLEX::Bytes::loadLE32(entry + kCapacityOffset);
        unsigned code = entry[kUnitOffset] >> 4;
        if (code < 4) {
            unit = kUnits[code];
        }
    }
    return std::to_string(total) + unit;
}

std::array<uint8_t, 20> MakeTalkParams(uint32_t format) {
    constexpr uint32_t kBitsPerSample = 16;
    constexpr uint32_t kSampleRate = 8000;
    std::array<uint8_t, 20> params{};
    ORLEX::Bytes::storeLE32(params.data() + 4, format);
    ORLEX::Bytes::storeLE32(params.data() + 12, kBitsPerSample);
    ORLEX::Bytes::storeLE32(params.data() + 16, kSampleRate);
    return params;
}

}  // namespace QCHELPER
