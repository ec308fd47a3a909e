// libFuzzer target: a device's 492-byte search record (device-supplied
// bytes) turned into the main list's texts and the qel_mac.dat line, and the
// rest of the input read as version.txt.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "prodtest/DeviceContext.h"
#include "prodtest/DeviceListFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QELSDK::QELDEVSEARCHINFOREQ record;
    std::memset(&record, 0, sizeof record);
    std::size_t head = size < sizeof record ? size : sizeof record;
    std::memcpy(&record, data, head);
    QCHELPER::CVersionDescriptions versions;
    versions.Parse(std::string(reinterpret_cast<const char*>(data) + head, size - head));

    QCHELPER::DeviceContextPtr context = QCHELPER::MakeDeviceContext(record);
    const QELSDK::QELDEVSEARCHINFOREQ& r = context->record;
    std::string software = QCHELPER::DeviceSoftwareVersion(r);
    versions.Describe(software);
    QCHELPER::DeviceName(r);
    QCHELPER::DeviceUuid(r);
    QCHELPER::DeviceMac(r);
    QCHELPER::DeviceHardwareVersion(r);
    QCHELPER::AddressSortKey(QCHELPER::DeviceAddress(r));
    QCHELPER::MacDatLine(r);
    QCHELPER::LeadingNumber(QCHELPER::FormatFreeMemory(r.payload.freeMem));
    // The online-time column sorts by reading its own text back.
    std::string online = QCHELPER::FormatOnlineTime(r.payload.onlineTime);
    if (QCHELPER::ParseOnlineTime(online) != r.payload.onlineTime) {
        std::abort();
    }
    return 0;
}
