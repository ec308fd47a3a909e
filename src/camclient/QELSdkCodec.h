#pragma once

// Builders and bounds-checked decoders of the search-channel packets, the
// text-probe replies and the upgrade packets. Pure functions on bytes: no
// sockets, no state; safe from any thread.

#include <cstdint>
#include <string>

#include "camclient/CamclientExport.h"
#include "camclient/QELSdkTypes.h"

namespace QELSDK {

// Text probes of the first-generation search (20 bytes each, no terminator).
extern CAMCLIENT_API const char kProbeV1[];  // "MERIDOVANT.SEARCH.V1"
extern CAMCLIENT_API const char kProbeV2[];  // "MERIDOVANT.SEARCH.V2"
constexpr int kProbeLen = 20;
constexpr int kTextReplyV1Len = 160;
constexpr int kTextReplyV2Len = 204;

// Results of the search-channel configuration (and the upgrade preparation).
enum ResultCode : int {
    kErrNoReply = -101,      // no matching reply in time
    kErrUnknownCmd = -1002,  // command not one of 1024, 1025, 1027, 1280, 1281, 4097
    kErrBadArgs = -1003,     // null id, missing or wrongly sized buffer, no room for MAC digits
};

// Configuration commands of the search channel.
enum ConfigCmd : int {
    kCmdReadParams = 1024,
    kCmdWriteParams = 1025,
    kCmdWriteNet = 1027,
    kCmdReadKey = 1280,
    kCmdWriteKey = 1281,
    kCmdReboot = 4097,
};

// The packet search request: zero but magic, type 0x2001 and the 0xA1 mark;
// generation 3 also carries the flag word 0x2A17.
CAMCLIENT_API NETMSGPACKET makeSearchRequest(int generation);

// True when (data, len) is a packet: exactly 544 bytes starting with 0xE0AF.
CAMCLIENT_API bool isPacket(const void* data, int len);

// Copies a packet's ids and payload into the search callback's record.
CAMCLIENT_API void packetToSearchRecord(const NETMSGPACKET& packet, QELDEVSEARCHINFOREQ& record);

// Key of a text-probe reply: generation 1 or 2 with the device address (as on
// the wire, network order) and port; 0 when (data, len) is no reply (wrong
// length or tag, tag compared without regard to case).
CAMCLIENT_API int textReplyKey(const void* data, int len, uint32_t* addr, uint16_t* port);

// Fills the two records of the text-probe search from a reply. Both records
// are cleared first. Returns the generation (1 or 2), or 0 when no reply.
CAMCLIENT_API int decodeTextReply(const void* data, int len, qel_PRODUCTINFO& product,
                                  qel_INETCONFIG& net);

// Dotted decimal text of a 32-bit address stored in network byte order.
CAMCLIENT_API std::string addrText(uint32_t netOrder);

// Builds the configuration request for cmd and the reply type it expects.
// Returns 0, kErrUnknownCmd or kErrBadArgs (also for a 1025 write whose device
// number has no '-' followed by 12 bytes of room). id may not be null.
CAMCLIENT_API int makeConfigRequest(const uint16_t id[2], int cmd, const void* in, int inLen,
                                    const void* out, int outLen, NETMSGPACKET& request,
                                    uint16_t* expectedType);

// Copies what cmd takes back from a matched reply into out (out may be null
// where the command allows it; sizes were checked by makeConfigRequest).
CAMCLIENT_API void copyConfigReply(int cmd, const NETMSGPACKET& reply, void* out, int outLen);

// Base name of a firmware path: the part after the last '/' or '\\'.
CAMCLIENT_API std::string firmwareBaseName(const std::string& path);

// File information of the upgrade: kind 4, size, "app" + base name cut to 128 bytes.
CAMCLIENT_API qel_UPGRADEFILEINFO makeFileInfo(const std::string& path, uint32_t size);

// Upgrade login packet: type 0xFF07, user at 12 and password at 28 (16 bytes
// each, not terminated when 16 long).
CAMCLIENT_API NETMSGPACKET makeUpgradeLogin(const qel_IPCAMIFNO& target);

// File-information packet: the login reply with type 0x2101 and payload bytes
// 0..135 replaced by info.
CAMCLIENT_API NETMSGPACKET makeFileInfoPacket(const NETMSGPACKET& loginReply,
                                              const qel_UPGRADEFILEINFO& info);

// Copies at most size-1 bytes of a NUL-padded field and terminates dst.
CAMCLIENT_API void copyText(char* dst, size_t size, const char* src, size_t srcSize);

// Text of a NUL-padded field of size bytes (stops at the first NUL).
CAMCLIENT_API std::string fieldText(const char* field, size_t size);

}  // namespace QELSDK
