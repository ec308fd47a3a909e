#include "prodtest/NetworkRecord.h"

#include <cstring>

#include "camclient/QELSdkApi.h"
#include "platform/mfc/Mfc.h"
#include "prodtest/DeviceRecords.h"
#include "prodtest/IntegerText.h"
#include "prodtest/Resource.h"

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

int WriteNetworkBoxes(const CWnd& page, const DeviceContextPtr& device) {
    constexpr int kNetworkParams = 1027;  // search-channel command
    constexpr int kSearchChannelMs = 2000;
    auto box = [&page](int id) {
        CString text;
        page.GetDlgItemText(id, text);
        return text.str();
    };
    NetworkFields fields;
    fields.port = box(IDC_NET_PORT);
    fields.address = box(IDC_IP_ADDRESS);
    fields.gateway = box(IDC_GATEWAY);
    fields.netmask = box(IDC_SUBNET_MASK);
    fields.dns1 = box(IDC_DNS1);
    fields.dns2 = box(IDC_DNS2);
    QELSDK::QELDEVPAYLOAD own{};
    const QELSDK::QELDEVPAYLOAD record =
        NetworkRecord(fields, device ? device->record.payload : own);
    return QELSDK_AdvDeviceConfig(device ? &device->record.id0 : nullptr, kNetworkParams, &record,
                                  sizeof record, nullptr, 0, kSearchChannelMs);
}

}  // namespace QCHELPER
