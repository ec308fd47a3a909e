#pragma once

// The network-parameters record of search-channel command 1027 (the
// 488-byte payload layout of the search record), built from the page's
// network boxes (any thread), and the write of those boxes that the
// configuration and engineering pages share (UI thread).

#include <string>

#include "camclient/QELSdkTypes.h"
#include "prodtest/DeviceContext.h"

class CWnd;

namespace QCHELPER {

// The page's network boxes (UI texts).
struct NetworkFields {
    std::string port;     // 1014, read as a signed integer
    std::string address;  // 1013
    std::string gateway;  // 1016
    std::string netmask;  // 1015
    std::string dns1;     // 1017
    std::string dns2;     // 1018
};

// Zeroed; the port at 0, the texts in their fields (cut at the field size,
// never inside a character), the MAC text at 56 taken over from the device's
// own record.
QELSDK::QELDEVPAYLOAD NetworkRecord(const NetworkFields& fields,
                                    const QELSDK::QELDEVPAYLOAD& device);

// The page's network boxes (1013 to 1018, the same ids on every page) to
// device with command 1027 (2000 ms); without a device no ids go out and
// the library refuses at once (-1003). QELSDK_AdvDeviceConfig's result.
int WriteNetworkBoxes(const CWnd& page, const DeviceContextPtr& device);

}  // namespace QCHELPER
