#pragma once

// The station's usable IPv4 addresses for the adapter combo: every address of
// each adapter whose gateway is neither empty nor 0.0.0.0, in the system's
// order. A test network without a gateway offers none (the search then binds
// to all interfaces).

#include <string>
#include <vector>

#include "platform/win32/AdapterList.h"

namespace QCHELPER {

// Appends the addresses of the station's adapters.
void EnumerateLocalAddresses(std::vector<std::string>& addresses);
// Appends the addresses of adapters that have a gateway, in their order.
void AppendGatewayAdapterAddresses(const std::vector<win32::AdapterInfo>& adapters,
                                   std::vector<std::string>& addresses);

}  // namespace QCHELPER
