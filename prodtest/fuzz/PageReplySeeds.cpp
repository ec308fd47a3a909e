// Writes the seed corpus of the page-reply fuzzer into the folder argv[1].

#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "prodtest/DeviceRecords.h"
#include "testing/SeedWriter.h"

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& seeds) {
        std::string storage(1 + QCHELPER::kStorageRecordSize, '\0');
        storage[0] = 1;
        auto* r = reinterpret_cast<uint8_t*>(&storage[1]);
        ORLEX::Bytes::storeLE32(r, static_cast<uint32_t>(QCHELPER::kStorageRecordSize));
        ORLEX::Bytes::storeLE32(r + 4, 2);
        ORLEX::Bytes::storeLE32(r + 8 + 8, 16);
        r[8 + 16] = 0x20;
        ORLEX::Bytes::storeLE32(r + 8 + 148 + 8, 32);
        r[8 + 148 + 16] = 0x20;
        seeds.write("storage-two-disks", storage);
        seeds.write("iperf-server",
                    std::string("\x00\x07", 2) +
                        "------------------------------------------------------------\n"
                        "Server listening on TCP port 5001\n"
                        "[  1] local 10.99.0.1 port 5001 connected with 10.99.0.10 port 34650\n"
                        "[  2] local 10.99.0.1 port 5001 connected with 10.99.1.1 port 40000\n"
                        "[ ID] Interval       Transfer     Bandwidth\n"
                        "[  1] 0.0000-1.0000 sec  1.25 MBytes  10.5 Mbits/sec\n"
                        "[  2] 0.0000-1.0000 sec  2.50 MBytes  21.0 Mbits/sec\r\n"
                        "[SUM] 0.0000-1.0000 sec  3.75 MBytes  31.5 Mbits/sec\n"
                        "[  1] 0.0000-15.0094 sec  18.8 MBytes  10.5 Mbits/sec\n"
                        "[  3]  0.0-15.0 sec  18.8 MBytes");
    });
}
