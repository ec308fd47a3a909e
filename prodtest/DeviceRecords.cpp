#include "prodtest/DeviceRecords.h"

#include <algorithm>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "prodtest/TextConvert.h"

namespace QCHELPER {

namespace {

constexpr std::size_t kEntryCapacity = 8;
constexpr std::size_t kEntryUnit = 16;
constexpr std::size_t kEntryCountOffset = 4;

// The length of the UTF-8 sequence that starts with lead (1 for a stray byte).
std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) {
        return 4;
    }
    if (lead >= 0xE0) {
        return lead < 0xF0 ? 3 : 1;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

const char* UnitText(uint8_t unitByte) {
    switch (unitByte >> 4) {
        case 0:
            return "KB";
        case 1:
            return "MB";
        case 2:
            return "GB";
        case 3:
            return "TB";
        default:
            return "";
    }
}

}  // namespace

std::string StorageText(const uint8_t* record, std::size_t size, StorageUnits units) {
    uint32_t count = 0;
    if (!ORLEX::Bytes::loadLE32(record, size, kEntryCountOffset, count)) {
        return "0";
    }
    // A count beyond the entries the record holds reads only those; the sum
    // of at most sixteen 32-bit capacities fits 64 bits.
    std::size_t held =
        size < kStorageEntryOffset ? 0 : (size - kStorageEntryOffset) / kStorageEntrySize;
    std::size_t entries = std::min<std::size_t>({count, held, kStorageEntries});
    uint64_t total = 0;
    std::string unitText;
    for (std::size_t i = 0; i < entries; ++i) {
        const uint8_t* entry = record + kStorageEntryOffset + i * kStorageEntrySize;
        total += ORLEX::Bytes::loadLE32(entry + kEntryCapacity);
        std::string unit = UnitText(entry[kEntryUnit]);
        if (units == StorageUnits::Joined) {
            unitText += unit;
        } else if (!unit.empty()) {
            unitText = unit;
        }
    }
    return std::to_string(total) + unitText;
}

void PutAnsiField(char* field, std::size_t width, const std::string& uiText) {
    std::memset(field, 0, width);
    std::size_t used = 0;
    for (std::size_t i = 0; i < uiText.size();) {
        std::size_t n =
            std::min(Utf8Length(static_cast<unsigned char>(uiText[i])), uiText.size() - i);
        std::string ansi = WideToAnsi(uiText.substr(i, n));
        if (used + ansi.size() > width) {
            break;  // a character never goes in half
        }
        std::memcpy(field + used, ansi.data(), ansi.size());
        used += ansi.size();
        i += n;
    }
}

QELSDK::QELDEVPAYLOAD FactoryInfoRecord(const FactoryFields& fields,
                                        const QELSDK::QELDEVPAYLOAD& device) {
    QELSDK::QELDEVPAYLOAD r;
    std::memset(&r, 0, sizeof r);
    PutAnsiField(r.mac, sizeof r.mac, fields.mac);
    PutAnsiField(r.model, sizeof r.model, fields.model);
    PutAnsiField(r.devNo, sizeof r.devNo, fields.deviceNumber);
    std::memcpy(r.opaque196, device.opaque196, sizeof r.opaque196);
    PutAnsiField(r.devName, sizeof r.devName, fields.deviceName);
    PutAnsiField(r.vendor, sizeof r.vendor, fields.manufacturer);
    PutAnsiField(r.uuid, sizeof r.uuid, fields.uuid);
    PutAnsiField(r.cmei, sizeof r.cmei, fields.cmei);
    return r;
}

QELSDK::QELDEVPAYLOAD RebootRecord(const QELSDK::QELDEVPAYLOAD& device) {
    constexpr std::size_t kFrom = 8;
    constexpr std::size_t kTo = 112;  // addresses, gateway, mask, MAC, DNS servers
    QELSDK::QELDEVPAYLOAD r;
    std::memset(&r, 0, sizeof r);
    std::memcpy(reinterpret_cast<uint8_t*>(&r) + kFrom,
                reinterpret_cast<const uint8_t*>(&device) + kFrom, kTo - kFrom);
    return r;
}

DeviceIdentityRecord IdentityRecord(const std::string& productId,
                                    const std::string& registrationCode,
                                    const std::string& deviceIdentifier) {
    DeviceIdentityRecord r;
    std::memset(&r, 0, sizeof r);
    PutAnsiField(r.productId, sizeof r.productId, productId);
    PutAnsiField(r.registrationCode, sizeof r.registrationCode, registrationCode);
    PutAnsiField(r.deviceIdentifier, sizeof r.deviceIdentifier, deviceIdentifier);
    return r;
}

DeviceKeyBuffer MakeDeviceKeyBuffer(const std::string& keyText) {
    DeviceKeyBuffer buffer;
    PutAnsiField(buffer.bytes, sizeof buffer.bytes, keyText);
    return buffer;
}

std::string DeviceKeyText(const DeviceKeyBuffer& buffer) {
    return FieldText(buffer.bytes, sizeof buffer.bytes);
}

}  // namespace QCHELPER
