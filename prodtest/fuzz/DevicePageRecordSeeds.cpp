// Writes the seed corpus of the device-page record fuzzer into the folder
// argv[1]: a storage record with two disks, an ability record offering CIF,
// D1 and 1080p with SVAC, and an encoding record with a main stream.

#include <array>
#include <string>

#include "bedrock/ByteOrder.h"
#include "prodtest/DeviceRecords.h"
#include "prodtest/EncodeRecord.h"
#include "testing/SeedWriter.h"

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& seeds) {
        std::array<uint8_t, QCHELPER::kStorageRecordSize> storage{};
        ORLEX::Bytes::storeLE32(storage.data(), static_cast<uint32_t>(storage.size()));
        ORLEX::Bytes::storeLE32(storage.data() + 4, 2);
        ORLEX::Bytes::storeLE32(storage.data() + 8 + 8, 32);
        storage[8 + 16] = 0x20;
        ORLEX::Bytes::storeLE32(storage.data() + 8 + 148 + 8, 64);
        storage[8 + 148 + 16] = 0x20;
        QCHELPER::AbilityRecord ability{};
        ORLEX::Bytes::storeLE16(ability.data() + 10, 0x0A);
        ORLEX::Bytes::storeLE32(ability.data() + 12, (1u << 0) | (1u << 3) | (1u << 10));
        ORLEX::Bytes::storeLE32(ability.data() + 16 + 4 * 10, 1u << 3);
        ability[145] = 0x06;
        QCHELPER::EncodeRecord record{};
        QCHELPER::ClearEncodeRecord(record);
        QCHELPER::WriteStreamBlock(record, QCHELPER::MainBlockOffset(0),
                                   QCHELPER::StreamBlock{7, 10, 1, 4, 25, 2048, 50, 1, 0});
        auto text = [](const auto& r) {
            return std::string(reinterpret_cast<const char*>(r.data()), r.size());
        };
        seeds.write("storage-only", text(storage));
        seeds.write("all-records", text(storage) + text(ability) + text(record));
        seeds.write("short", std::string("\x00\x00\x00\x00\x28\x00\x00\x00", 8));
    });
}
