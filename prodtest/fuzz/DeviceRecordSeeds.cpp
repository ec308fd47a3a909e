// Writes the seed corpus of the device-record fuzzer into the folder argv[1].

#include <cstring>
#include <string>

#include "camclient/QELSdkTypes.h"
#include "testing/SeedWriter.h"

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& seeds) {
        QELSDK::QELDEVSEARCHINFOREQ r;
        std::memset(&r, 0, sizeof r);
        r.id0 = 0x1000;
        r.id1 = 0x2000;
        std::strcpy(r.payload.ip, "10.99.0.10");
        std::strcpy(r.payload.mac, "02-00-00-00-00-0A");
        std::strcpy(r.payload.devName, "IPC");
        std::strcpy(r.payload.swVersion, "V1.2.3");
        std::strcpy(r.payload.hwVersion, "HW2.1");
        std::memset(r.payload.uuid, 'U', sizeof r.payload.uuid);
        r.payload.onlineTime = 93784;
        r.payload.freeMem = 32u << 20;
        std::string record(reinterpret_cast<const char*>(&r), sizeof r);
        seeds.write("record-and-versions", record + "V1=first\r\nV1.2=second\n=any\n");
        seeds.write("record-only", record);
        seeds.write("short", std::string("\x00\x10\x00\x20", 4));
    });
}
