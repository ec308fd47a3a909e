#pragma once

// The configuration file (".coi") a device hands out on export and takes on
// import: a 16-byte header, then the device's records one after the other.
// The client library stores and sends the bytes as they are; the browser
// control checks the header before it offers a file to a device.
//
//   header  0 char[4] magic "DCOI"   4 u32 version (1)
//           8 u32 length of what follows the header   12 u32 number of records
//   record  0 u8 store (the wire's store numbers, TesseraWire.h)   1..3 zero
//           4 u32 command or type   8 i32 channel   12 u32 length   16 the bytes
//
// All numbers little-endian.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bedrock/ByteOrder.h"

namespace tessera_file {

constexpr char kConfigFileMagic[4] = {'D', 'C', 'O', 'I'};
constexpr uint32_t kConfigFileVersion = 1;
constexpr size_t kConfigFileHeaderSize = 16;
constexpr size_t kConfigFileRecordHeaderSize = 16;

// True when header (available bytes of it, at least the header's size) is a
// header of this format and version whose length is what the file of fileSize
// bytes holds after it.
inline bool ConfigFileHeaderOk(const uint8_t* header, size_t available, uint64_t fileSize) {
    if (!header || available < kConfigFileHeaderSize || fileSize < kConfigFileHeaderSize ||
        std::memcmp(header, kConfigFileMagic, sizeof kConfigFileMagic) != 0) {
        return false;
    }
    return ORLEX::Bytes::loadLE32(header + 4) == kConfigFileVersion &&
           ORLEX::Bytes::loadLE32(header + 8) == fileSize - kConfigFileHeaderSize;
}

// The same for a whole file in memory.
inline bool ConfigFileHeaderOk(const uint8_t* data, size_t size) {
    return ConfigFileHeaderOk(data, size, size);
}

}  // namespace tessera_file
