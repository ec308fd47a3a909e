#include "prodtest/LocalAddresses.h"

namespace QCHELPER {

void AppendGatewayAdapterAddresses(const std::vector<win32::AdapterInfo>& adapters,
                                   std::vector<std::string>& addresses) {
    for (const win32::AdapterInfo& a : adapters) {
        if (!a.gateway.empty() && a.gateway != "0.0.0.0") {
            addresses.push_back(a.address);
        }
    }
}

void EnumerateLocalAddresses(std::vector<std::string>& addresses) {
    AppendGatewayAdapterAddresses(win32::GetAdapterList(), addresses);
}

}  // namespace QCHELPER
