#include "platform/win32/AdapterList.h"

#include <arpa/inet.h>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sstream>

namespace win32 {

namespace {
constexpr unsigned kRouteUp = 0x1;       // RTF_UP
constexpr unsigned kRouteGateway = 0x2;  // RTF_GATEWAY

std::string Dotted(std::uint32_t networkOrder) {
    char text[INET_ADDRSTRLEN] = {};
    in_addr a{};
    a.s_addr = networkOrder;
    inet_ntop(AF_INET, &a, text, sizeof(text));
    return text;
}
}  // namespace

std::map<std::string, std::string> ParseDefaultGateways(const std::string& routeText) {
    std::map<std::string, std::string> result;
    std::istringstream in(routeText);
    std::string line;
    std::getline(in, line);  // column headings
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string iface, dest, gw, flags;
        if (!(f >> iface >> dest >> gw >> flags)) {
            continue;
        }
        unsigned long d = 0, g = 0, fl = 0;
        try {
            std::size_t used = 0;
            d = std::stoul(dest, &used, 16);
            if (used != dest.size()) {
                continue;
            }
            g = std::stoul(gw, &used, 16);
            if (used != gw.size()) {
                continue;
            }
            fl = std::stoul(flags, &used, 16);
            if (used != flags.size()) {
                continue;
            }
        } catch (...) {
            continue;
        }
        if (d != 0 || (fl & (kRouteUp | kRouteGateway)) != (kRouteUp | kRouteGateway)) {
            continue;
        }
        if (g > 0xFFFFFFFFul) {
            continue;
        }
        // /proc/net/route prints the addresses in host order of the raw
        // network-order word.
        result.emplace(iface, Dotted(static_cast<std::uint32_t>(g)));
    }
    return result;
}

std::vector<AdapterInfo> GetAdapterList() {
    std::vector<AdapterInfo> list;
    std::ifstream route("/proc/net/route");
    if (!route) {
        return list;
    }
    std::ostringstream text;
    text << route.rdbuf();
    auto gateways = ParseDefaultGateways(text.str());
    ifaddrs* addrs = nullptr;
    if (getifaddrs(&addrs) != 0) {
        return list;
    }
    for (ifaddrs* a = addrs; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(a->ifa_flags & IFF_UP)) {
            continue;
        }
        auto gw = gateways.find(a->ifa_name);
        if (gw == gateways.end()) {
            continue;
        }
        AdapterInfo info;
        info.name = a->ifa_name;
        info.address = Dotted(reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr);
        info.mask = a->ifa_netmask
                        ? Dotted(reinterpret_cast<sockaddr_in*>(a->ifa_netmask)->sin_addr.s_addr)
                        : std::string("0.0.0.0");
        info.gateway = gw->second;
        list.push_back(info);
    }
    freeifaddrs(addrs);
    return list;
}

std::vector<std::string> EnumerateLocalAddresses() {
    std::vector<std::string> out;
    for (const auto& a : GetAdapterList()) {
        out.push_back(a.address);
    }
    return out;
}

}  // namespace win32
