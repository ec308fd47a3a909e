#pragma once

// Records the engineering and preview pages exchange with camclient: the
// identity record of configuration commands 2048 / 2049, the network record
// of search-channel command 1027 and the talk parameters. Texts are ANSI
// (the code page the device speaks), NUL-padded in fixed-width fields; a text
// that fills its field carries no NUL. Any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "camclient/QELSdkTypes.h"

namespace QCHELPER {

// Configuration commands 2048 (read) and 2049 (write), 304 bytes.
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

// A zeroed record holding the three ANSI texts, each cut to its field.
DeviceIdentityRecord MakeIdentityRecord(const std::string& productId,
                                        const std::string& registrationCode,
                                        const std::string& deviceIdentifier);

// The texts of the network boxes, ANSI.
struct NetworkTexts {
    std::string port;  // a decimal number (signed)
    std::string address;
    std::string mask;
    std::string gateway;
    std::string dns1;
    std::string dns2;
};
using SearchPayload = std::array<uint8_t, QELSDK::kPayloadSize>;

// The 488-byte record of search-channel command 1027: zeroed, u32 port at 0,
// address 8, gateway 24, mask 40, DNS 80 and 96 (at most 16 bytes each), and
// the 24-byte MAC text at 56 taken from mac (the device's own; null: none).
SearchPayload MakeNetworkRecord(const NetworkTexts& texts, const char* mac);

// StorageInfo, the record of configuration command 258: u32 record size,
// u32 entry count, 16 entries of 148 bytes (u32 capacity at entry offset 8,
// the unit in the high four bits of the byte at entry offset 16: 0 KB,
// 1 MB, 2 GB, 3 TB).
constexpr std::size_t kStorageInfoSize = 2376;
constexpr std::size_t kStorageEntries = 16;
using StorageInfo = std::array<uint8_t, kStorageInfoSize>;
// A zeroed record with its size field set, as before the read.
StorageInfo MakeStorageInfo();
// The preview page's storage text: the sum of the first n capacities (n the
// entry count, at most the 16 entries the record holds) as a 64-bit decimal
// number, followed by the unit of the last of them that has one ("0" for
// no entries).
std::string StorageTotalText(const StorageInfo& info);

// TalkParams handed to QELSDK_AudioStartTalk: five little-endian u32 values
// (0, the format 1 G711A / 2 G711U, one left unset, 16 bits, 8000 Hz).
std::array<uint8_t, 20> MakeTalkParams(uint32_t format);

}  // namespace QCHELPER
