#pragma once

// The adapter address list (GetAdaptersInfo's use in the programs): IPv4
// adapters that have a default gateway, from getifaddrs and /proc/net/route.

#include <map>
#include <string>
#include <vector>

#include "platform/win32/Win32Export.h"

namespace win32 {

struct AdapterInfo {
    std::string name;     // interface name ("eth0")
    std::string address;  // dotted IPv4 address
    std::string mask;     // dotted IPv4 mask
    std::string gateway;  // dotted IPv4 default gateway
};

// Adapters that are up, have an IPv4 address and a default route, in
// interface order. Empty on failure.
WIN32_API std::vector<AdapterInfo> GetAdapterList();
// Default gateways by interface from the text of /proc/net/route (first one
// per interface). Malformed lines are skipped.
WIN32_API std::map<std::string, std::string> ParseDefaultGateways(const std::string& routeText);
// IPv4 address texts of GetAdapterList, the programs' EnumerateLocalAddresses.
WIN32_API std::vector<std::string> EnumerateLocalAddresses();

}  // namespace win32
