#pragma once

// Search and addressing of analysis modules on the LAN: an 8-byte search
// broadcast to port 13000 from port 13001 that every module answers with its
// address (84 bytes), and a 64-byte set-address request that the module with
// the given MAC confirms (28 bytes) after checking a user name and password.
//
// The protocol is unauthenticated clear text: the user name and password
// travel as they are. Answers count only from the right hosts: a search
// answer when the address it reports is its sender's, a confirmation when it
// comes from the module's old or new address. Calls block the caller (the
// UI thread) for their waiting time.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browserctl/core/Kq410Export.h"

namespace pages::analysis {

using TorelMac = std::array<uint8_t, 6>;

struct TorelSearchSettings {
    uint16_t modulePort = 13000;
    uint16_t localPort = 13001;
    std::string broadcast = "255.255.255.255";
    int setNetTimeoutMs = 5000;
};

// One module found (160 bytes, zero-filled).
#pragma pack(push, 1)
struct TorelModuleInfo {
    char ip[20];
    char mask[20];
    char gateway[20];
    uint16_t port;  // host order
    uint8_t mac[6];
    uint8_t data[40];
    uint8_t extra[16];
    uint8_t zero[36];
};
#pragma pack(pop)
static_assert(sizeof(TorelModuleInfo) == 160, "TorelModuleInfo is 160 bytes");

constexpr size_t kTorelSearchRequestSize = 8;
constexpr size_t kTorelSearchReplySize = 84;
constexpr size_t kTorelSetNetRequestSize = 64;
constexpr size_t kTorelSetNetReplySize = 28;

KQ410_API std::vector<uint8_t> BuildSearchRequest();
// The found-module record of an answer: exactly 84 bytes starting with 3, 76.
KQ410_API std::optional<TorelModuleInfo> ParseSearchReply(const uint8_t* data, size_t size);
// The set-address request; nothing when an address text does not parse. The
// user name is cut to 19 bytes, the password to 15.
KQ410_API std::optional<std::vector<uint8_t>> BuildSetNetRequest(const TorelMac& mac,
                                                                 const std::string& user,
                                                                 const std::string& password,
                                                                 const std::string& ip,
                                                                 const std::string& mask,
                                                                 const std::string& gateway);
// Whether an answer confirms exactly this MAC, address, mask and gateway.
KQ410_API bool CheckSetNetReply(const uint8_t* data, size_t size, const TorelMac& mac,
                                const std::string& ip, const std::string& mask,
                                const std::string& gateway);

// MAC text: 12 hexadecimal digits after trimming blanks; anything else
// (separators, other characters) is refused.
KQ410_API std::optional<TorelMac> ParseMacText(const std::string& text);
KQ410_API std::string FormatMac(const uint8_t* mac);

using TorelModuleList = std::vector<std::unique_ptr<TorelModuleInfo>>;

// Empties list and fills it with the modules that answer within waitMs
// (10 ms rounds, at most one answer a round; duplicates dropped).
KQ410_API void SearchTorelModules(TorelModuleList& list, int waitMs,
                                  const TorelSearchSettings& settings = {});
// Asks the module with mac (now at oldIp) to take the new address; true when
// it confirmed exactly that address, mask and gateway.
KQ410_API bool SetTorelModuleNet(const TorelMac& mac, const std::string& user,
                                 const std::string& password, const std::string& ip,
                                 const std::string& mask, const std::string& gateway,
                                 const std::string& oldIp,
                                 const TorelSearchSettings& settings = {});

}  // namespace pages::analysis
