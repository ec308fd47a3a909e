#pragma once

// The records the device pages exchange with a device: the camera record
// (configuration command 260), the storage record (258), the identity record
// (2048 / 2049, engineering page), the factory-data, reboot and key records
// of the search channel (1025, 4097, 1280/1281; the network record of 1027 is
// in NetworkRecord.h). Fields are ANSI texts in fixed-width
// fields; a text that fills its field has no terminator. Any thread.

#include <cstddef>
#include <cstdint>
#include <string>

#include "camclient/QELSdkTypes.h"

namespace QCHELPER {

// Camera record, command 260: 28 bytes; byte 15 the IR-cut mode (0 auto,
// 1 open, 2 close), byte 24 the light mode (index of the light-mode box).
constexpr int kCameraConfig = 260;
constexpr std::size_t kCameraRecordSize = 28;
constexpr std::size_t kIrCutByte = 15;
constexpr std::size_t kLightModeByte = 24;

// Storage record, command 258: u32 record size, u32 entry count, 16 disk
// entries of 148 bytes (u32 capacity at entry offset 8, the unit in the high
// four bits of entry byte 16).
constexpr int kStorageConfig = 258;
constexpr std::size_t kStorageRecordSize = 2376;
constexpr std::size_t kStorageEntryOffset = 8;
constexpr std::size_t kStorageEntrySize = 148;
constexpr std::size_t kStorageEntries = 16;
static_assert(kStorageEntryOffset + kStorageEntries * kStorageEntrySize == kStorageRecordSize,
              "sixteen entries fill the storage record");

// How a storage text names the units of the entries it counted.
enum class StorageUnits {
    Joined,  // each entry's unit, in order: the configuration page
    Last,    // the last entry's that has one: the preview page
};
// The storage field's text of a storage record of size bytes: the capacities
// of the first n entries summed in 64 bits (n = the entry count, at most the
// entries the record holds), then their units ("KB", "MB", "GB", "TB"; other
// units none). Two GB disks of 16 and 32 give "48GBGB" joined and "48GB"
// with the last unit; no entry gives "0".
std::string StorageText(const uint8_t* record, std::size_t size,
                        StorageUnits units = StorageUnits::Joined);

// uiText in the ANSI code page into field (width bytes, zeroed first): cut at
// width without splitting a character of the code page; no terminator when
// it fills the field.
void PutAnsiField(char* field, std::size_t width, const std::string& uiText);

// The page's factory-data boxes (UI texts).
struct FactoryFields {
    std::string mac;           // 1011
    std::string model;         // 1009
    std::string deviceNumber;  // 1007
    std::string deviceName;    // 1006
    std::string manufacturer;  // 1008
    std::string uuid;          // 1010
    std::string cmei;          // 1040
};
// The factory-data record of command 1025: zeroed, the boxes' texts in their
// fields, the 26 bytes at 196 taken over from the device's own record.
QELSDK::QELDEVPAYLOAD FactoryInfoRecord(const FactoryFields& fields,
                                        const QELSDK::QELDEVPAYLOAD& device);
// The reboot record of command 4097: zeroed, bytes 8 to 111 (addresses,
// gateway, mask, MAC, DNS servers) from the device's record.
QELSDK::QELDEVPAYLOAD RebootRecord(const QELSDK::QELDEVPAYLOAD& device);

// The identity record of configuration commands 2048 (read) and 2049
// (write), 304 bytes.
struct DeviceIdentityRecord {
    char productId[16];
    char deviceIdentifier[32];
    char registrationCode[128];
    char unused[128];  // the device's; zero when written
};
static_assert(sizeof(DeviceIdentityRecord) == 304, "identity record size");
static_assert(offsetof(DeviceIdentityRecord, deviceIdentifier) == 16 &&
                  offsetof(DeviceIdentityRecord, registrationCode) == 48 &&
                  offsetof(DeviceIdentityRecord, unused) == 176,
              "identity record offsets");
// A zeroed identity record holding the three UI texts as PutAnsiField puts
// them.
DeviceIdentityRecord IdentityRecord(const std::string& productId,
                                    const std::string& registrationCode,
                                    const std::string& deviceIdentifier);

// The 76-byte key buffer of command 1281: the key text as PutAnsiField puts
// it (at most 76 bytes, no terminator when full).
struct DeviceKeyBuffer {
    char bytes[QELSDK::kKeySize];
};
DeviceKeyBuffer MakeDeviceKeyBuffer(const std::string& keyText);
// The key text of a 76-byte reply: up to its first NUL, at most 76 bytes.
std::string DeviceKeyText(const DeviceKeyBuffer& buffer);

}  // namespace QCHELPER
