#pragma once

// The records of the LAN device search: the 972-byte result record, the
// three probes' request texts and the parsers of their replies (the private
// broadcast reply of 160 bytes, the HDS/1.0 reply, the WS-Discovery
// ProbeMatches with its XAddrs). Parsers take datagrams of any length and
// content: every field is copied with bounds and NUL-terminated. Plain
// functions; any thread.

#include <cstddef>
#include <cstdint>
#include <string>

#include "browserctl/core/Kq410Export.h"

namespace lansearch {

enum ProbeKind : int32_t { kBroadcast = 0, kHds = 1, kWsDiscovery = 2 };

// One device found (972 bytes; text fields NUL-terminated).
struct SearchRecord {
    int32_t kind;           // 0
    char address[64];       // 4: dotted IPv4
    char mask[64];          // 68
    char gateway[64];       // 132
    char reserved1[128];    // 196
    char mac[64];           // 324: "AA-BB-..."
    int32_t port;           // 388
    int32_t unset;          // 392
    char deviceId[64];      // 396 (HDS)
    char reserved2[256];    // 460
    char name[128];         // 716
    char servicePath[128];  // 844 (WS-Discovery)
};
static_assert(sizeof(SearchRecord) == 972, "SearchRecord is 972 bytes");
static_assert(offsetof(SearchRecord, mac) == 324, "MAC at 324");
static_assert(offsetof(SearchRecord, port) == 388, "port at 388");
static_assert(offsetof(SearchRecord, deviceId) == 396, "device id at 396");
static_assert(offsetof(SearchRecord, name) == 716, "name at 716");
static_assert(offsetof(SearchRecord, servicePath) == 844, "service path at 844");

constexpr size_t kMaxRecords = 128;

// The private probe (20 bytes, no terminator) and the size of its replies.
constexpr const char* kProbeText = "MERIDOVANT.SEARCH.V1";
constexpr size_t kProbeSize = 20;
constexpr size_t kBroadcastReplySize = 160;
// The client id of every HDS search (32 letters) and the UUID of every
// WS-Discovery probe's MessageID.
constexpr const char* kHdsClientId = "QOLBAVERDISSEARCHSTATIONCLIENTID";
constexpr const char* kProbeUuid = "5a1f3c2e-7b9d-4e60-a8c4-2d91f0b6e3a7";
// Largest datagrams the probes take (longer ones are dropped).
constexpr size_t kBroadcastReceive = 1024;
constexpr size_t kHdsReceive = 1023;
constexpr size_t kWsdReceive = 20480;

// Copies text into a field of size bytes (cut, always terminated).
KQ410_API void PutText(char* field, size_t size, const std::string& text);

// A 160-byte reply whose first four characters are the probe's (any case):
// kind 0, name (at most 127 characters), MAC "%02X-...", address, mask,
// gateway as dotted text, port (u16 LE at 144). False for anything else.
KQ410_API bool ParseBroadcastReply(const uint8_t* data, size_t size, SearchRecord* out);

// The HDS search request with the client id.
KQ410_API std::string HdsRequest(const std::string& clientId);
// A reply holding "HDS/1.0 200 OK" and "Client-ID:" + clientId: kind 1, the
// values of Device-Name, IP, MASK, MAC (":" -> "-"), Gateway, Http-Port and
// Device-ID, each up to the next "\r\n". False otherwise.
KQ410_API bool ParseHdsReply(const std::string& reply, const std::string& clientId,
                             SearchRecord* out);

// The WS-Discovery Probe for NetworkVideoTransmitter (749 bytes) with the UUID.
KQ410_API std::string WsdProbe(const std::string& uuid);
// A ProbeMatches envelope (holding the UUID text when requireUuid): kind 2,
// name and MAC "--", and from the first XAddrs whose value begins with
// "http://": host as address, port (80 when absent) and the path after the
// first "/" as service path. False otherwise.
KQ410_API bool ParseWsdReply(const std::string& reply, bool requireUuid, const std::string& uuid,
                             SearchRecord* out);

// The XAddrs part alone: host, port and path of the first HTTP address.
struct ServiceAddress {
    std::string host;
    int port = 80;
    std::string path;
};
KQ410_API bool ExtractXAddrs(const std::string& reply, ServiceAddress* out);

}  // namespace lansearch
