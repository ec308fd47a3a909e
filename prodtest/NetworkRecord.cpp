#include "prodtest/NetworkRecord.h"

#include <cstring>

#include "prodtest/DeviceRecords.h"
#include "prodtest/IntegerText.h"

namespace QCHELPER {

QELSDK::QELDEVPAYLOAD NetworkRecord(const NetworkFields& fields,
                                    const QELSDK::QELDEVPAYLOAD& device) {
    QELSDK::QELDEVPAYLOAD r;
    std::memset(&r, 0, sizeof r);
    r.port = static_cast<uint32_t>(IntegerText(fields.port));
    PutAnsiField(r.ip, sizeof r.ip, fields.address);
    PutAnsiField(r.gateway, sizeof r.gateway, fields.gateway);
    PutAnsiField(r.netmask, sizeof r.netmask, fields.netmask);
    std::memcpy(r.mac, device.mac, sizeof r.mac);
    PutAnsiField(r.dns1, sizeof r.dns1, fields.dns1);
    PutAnsiField(r.dns2, sizeof r.dns2, fields.dns2);
    return r;
}

}  // namespace QCHELPER
