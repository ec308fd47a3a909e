#include "camclient/QELSdkCodec.h"

#include "bedrock/ByteOrder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace QELSDK {

const char kProbeV1[] = "MERIDOVANT.SEARCH.V1";
const char kProbeV2[] = "MERIDOVANT.SEARCH.V2";
static_assert(sizeof(kProbeV1) == kProbeLen + 1 && sizeof(kProbeV2) == kProbeLen + 1,
              "probe length");

namespace {

// Offsets of the text-probe replies.
constexpr int kTagLen = 20;
constexpr int kProductOffset = 20;
constexpr int kNetOffsetV1 = 120;
constexpr int kNetOffsetV2 = 164;

using ORLEX::Bytes::loadLE16;
using ORLEX::Bytes::loadLE32;

// Address as stored on the wire (network order), kept in memory order.
uint32_t rawAddr(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Device payload fields the parameter read and write carry: {offset, size}.
struct Span {
    int offset;
    int size;
};
constexpr Span kReadFields[] = {{56, 24},  {112, 20}, {132, 64}, {196, 26}, {222, 24},
                                {246, 32}, {278, 1},  {282, 1},  {284, 4},  {288, 32},
                                {352, 32}, {384, 4},  {388, 4},  {396, 4},  {400, 4},
                                {404, 4},  {408, 4},  {412, 32}, {456, 32}};
// The network write and the reboot carry port, addresses, MAC and DNS texts.
constexpr Span kNetFields[] = {{0, 4}, {8, 104}};
constexpr int kMacDigitPos[12] = {0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16};
constexpr int kDevNoOffset = 132;
constexpr int kDevNoSize = 64;

NETMSGPACKET emptyPacket(uint16_t type) {
    NETMSGPACKET p;
    std::memset(&p, 0, sizeof p);
    p.head.magic = kPacketMagic;
    p.head.type = type;
    return p;
}

}  // namespace

NETMSGPACKET makeSearchRequest(int generation) {
    NETMSGPACKET p = emptyPacket(kTypeSearchReq);
    p.raw[kSearchMarkOffset] = kSearchMark;
    if (generation == 3) {
        p.head.flag = kThirdGenFlag;
    }
    return p;
}

bool isPacket(const void* data, int len) {
    return data != nullptr && len == kPacketSize &&
           loadLE16(static_cast<const uint8_t*>(data)) == kPacketMagic;
}

void packetToSearchRecord(const NETMSGPACKET& packet, QELDEVSEARCHINFOREQ& record) {
    std::memset(&record, 0, sizeof record);
    record.id0 = packet.head.id0;
    record.id1 = packet.head.id1;
    std::memcpy(&record.payload, packet.head.payload, kPayloadSize);
}

int textReplyKey(const void* data, int len, uint32_t* addr, uint16_t* port) {
    if (data == nullptr) {
        return 0;
    }
    int generation;
    int netOffset;
    const char* tag;
    if (len == kTextReplyV1Len) {
        generation = 1;
        netOffset = kNetOffsetV1;
        tag = kProbeV1;
    } else if (len == kTextReplyV2Len) {
        generation = 2;
        netOffset = kNetOffsetV2;
        tag = kProbeV2;
    } else {
        return 0;
    }
    const auto* p = static_cast<const uint8_t*>(data);
    char head[kTagLen + 1];
    std::memcpy(head, p, kTagLen);
    head[kTagLen] = '\0';
    if (strncasecmp(head, tag, kTagLen) != 0) {
        return 0;
    }
    const uint8_t* net = p + netOffset;
    if (addr) {
        *addr = rawAddr(net + 4);
    }
    if (port) {
        *port = loadLE16(net + 24);
    }
    return generation;
}

std::string addrText(uint32_t netOrder) {
    uint8_t b[4];
    std::memcpy(b, &netOrder, 4);
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

int decodeTextReply(const void* data, int len, qel_PRODUCTINFO& product, qel_INETCONFIG& net) {
    std::memset(&product, 0, sizeof product);
    std::memset(&net, 0, sizeof net);
    int generation = textReplyKey(data, len, nullptr, nullptr);
    if (generation == 0) {
        return 0;
    }
    const auto* p = static_cast<const uint8_t*>(data);
    const uint8_t* prod = p + kProductOffset;
    const uint8_t* nw = p + (generation == 1 ? kNetOffsetV1 : kNetOffsetV2);

    product.size = sizeof(qel_PRODUCTINFO);
    product.word0 = loadLE16(prod + 0);
    product.word2 = loadLE16(prod + 2);
    product.word84 = loadLE16(prod + 84);
    product.word86 = loadLE16(prod + 86);
    product.word88 = loadLE16(prod + 88);
    // The second generation carries only 20 name bytes; the rest stays zero.
    std::memcpy(product.name, prod + 4, generation == 1 ? 80 : 20);
    std::snprintf(product.mac, sizeof product.mac, "%02X:%02X:%02X:%02X:%02X:%02X", prod[90],
                  prod[91], prod[92], prod[93], prod[94], prod[95]);

    auto putAddr = [](char* field, const uint8_t* src) {
        std::string t = addrText(rawAddr(src));
        std::memcpy(field, t.c_str(), t.size() + 1);
    };
    putAddr(net.ip, nw + 4);
    putAddr(net.netmask, nw + 8);
    putAddr(net.gateway, nw + 12);
    putAddr(net.dns1, nw + 16);
    putAddr(net.dns2, nw + 20);
    net.port = loadLE16(nw + 24);
    net.word26 = loadLE16(nw + 26);
    net.word28 = loadLE16(nw + 28);
    net.word32 = loadLE32(nw + 32);
    net.word36 = loadLE32(nw + 36);
    return generation;
}

int makeConfigRequest(const uint16_t id[2], int cmd, const void* in, int inLen, const void* out,
                      int outLen, NETMSGPACKET& request, uint16_t* expectedType) {
    if (id == nullptr) {
        return kErrBadArgs;
    }
    uint16_t reqType;
    uint16_t repType;
    bool needIn = false;
    bool needOut = false;
    int size = kPayloadSize;
    switch (cmd) {
        case kCmdReadParams:
            reqType = kTypeSearchReq, repType = kTypeSearchRep, needOut = true;
            break;
        case kCmdWriteParams:
            reqType = kTypeParamWriteReq, repType = kTypeParamWriteRep, needIn = true;
            break;
        case kCmdWriteNet:
            reqType = kTypeNetWriteReq, repType = kTypeNetWriteRep, needIn = true;
            break;
        case kCmdReboot:
            reqType = kTypeRebootReq, repType = kTypeRebootRep, needIn = true;
            break;
        case kCmdReadKey:
            reqType = kTypeKeyReadReq, repType = kTypeKeyReadRep, needOut = true, size = kKeySize;
            break;
        case kCmdWriteKey:
            reqType = kTypeKeyWriteReq, repType = kTypeKeyWriteRep, needIn = true, size = kKeySize;
            break;
        default:
            return kErrUnknownCmd;
    }
    if (needIn && (in == nullptr || inLen != size)) {
        return kErrBadArgs;
    }
    if (needOut && (out == nullptr || outLen != size)) {
        return kErrBadArgs;
    }

    request = emptyPacket(reqType);
    request.head.id0 = id[0];
    request.head.id1 = id[1];
    uint8_t* pl = request.head.payload;
    const auto* src = static_cast<const uint8_t*>(in);
    switch (cmd) {
        case kCmdWriteParams: {
            for (const Span& s : kReadFields) {
                if (s.offset == 56) {
                    continue;  // the MAC goes into the device number
                }
                std::memcpy(pl + s.offset, src + s.offset, s.size);
            }
            char* devNo = reinterpret_cast<char*>(pl + kDevNoOffset);
            size_t textLen = strnlen(devNo, kDevNoSize);
            const void* dash = memrchr(devNo, '-', textLen);
            if (dash == nullptr) {
                return kErrBadArgs;
            }
            size_t at = static_cast<const char*>(dash) - devNo + 1;
            if (at + 12 > kDevNoSize) {
                return kErrBadArgs;  // no room for the 12 digits
            }
            for (int i = 0; i < 12; ++i) {
                devNo[at + i] = static_cast<char>(src[56 + kMacDigitPos[i]]);
            }
            break;
        }
        case kCmdWriteNet:
        case kCmdReboot:
            for (const Span& s : kNetFields) {
                std::memcpy(pl + s.offset, src + s.offset, s.size);
            }
            break;
        case kCmdWriteKey:
            std::memcpy(pl, src, kKeySize);
            break;
        default:
            break;
    }
    if (expectedType) {
        *expectedType = repType;
    }
    return 0;
}

void copyConfigReply(int cmd, const NETMSGPACKET& reply, void* out, int outLen) {
    if (out == nullptr) {
        return;
    }
    auto* dst = static_cast<uint8_t*>(out);
    const uint8_t* pl = reply.head.payload;
    switch (cmd) {
        case kCmdReadParams:
            if (outLen != kPayloadSize) {
                return;
            }
            for (const Span& s : kReadFields) {
                std::memcpy(dst + s.offset, pl + s.offset, s.size);
            }
            break;
        case kCmdReadKey:
        case kCmdWriteKey:
            if (outLen == kKeySize) {
                std::memcpy(dst, pl, kKeySize);
            }
            break;
        default:
            break;
    }
}

std::string firmwareBaseName(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

qel_UPGRADEFILEINFO makeFileInfo(const std::string& path, uint32_t size) {
    qel_UPGRADEFILEINFO info;
    std::memset(&info, 0, sizeof info);
    info.kind = 4;
    info.size = size;
    std::string name = "app" + firmwareBaseName(path);
    std::memcpy(info.name, name.data(), std::min(name.size(), sizeof info.name));
    return info;
}

NETMSGPACKET makeUpgradeLogin(const qel_IPCAMIFNO& target) {
    NETMSGPACKET p = emptyPacket(kTypeUpgradeLoginReq);
    std::memcpy(p.raw + 12, target.user, strnlen(target.user, sizeof target.user));
    std::memcpy(p.raw + 28, target.password, strnlen(target.password, sizeof target.password));
    return p;
}

NETMSGPACKET makeFileInfoPacket(const NETMSGPACKET& loginReply, const qel_UPGRADEFILEINFO& info) {
    NETMSGPACKET p = loginReply;
    p.head.type = kTypeUpgradeFileReq;
    std::memcpy(p.head.payload, &info, sizeof info);
    return p;
}

void copyText(char* dst, size_t size, const char* src, size_t srcSize) {
    if (size == 0) {
        return;
    }
    size_t n = src ? strnlen(src, srcSize) : 0;
    if (n > size - 1) {
        n = size - 1;
    }
    if (n) {
        std::memcpy(dst, src, n);
    }
    std::memset(dst + n, 0, size - n);
}

std::string fieldText(const char* field, size_t size) {
    return std::string(field, strnlen(field, size));
}

}  // namespace QELSDK
