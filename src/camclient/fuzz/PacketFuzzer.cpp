// Feeds arbitrary datagrams to the decoders of the search channel: packets,
// text-probe replies and the configuration builders and reply copies.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "camclient/QELSdkCodec.h"

using namespace QELSDK;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int len = static_cast<int>(size > 4096 ? 4096 : size);
    // Received datagram exactly as the receivers hand it on.
    std::vector<uint8_t> copy(data, data + len);
    const void* d = copy.empty() ? nullptr : copy.data();

    qel_PRODUCTINFO product;
    qel_INETCONFIG net;
    uint32_t addr;
    uint16_t port;
    decodeTextReply(d, len, product, net);
    textReplyKey(d, len, &addr, &port);
    // Text fields stay terminated.
    if (strnlen(net.ip, sizeof net.ip) == sizeof net.ip) {
        __builtin_trap();
    }
    if (strnlen(product.mac, sizeof product.mac) == sizeof product.mac) {
        __builtin_trap();
    }

    if (isPacket(d, len)) {
        NETMSGPACKET p;
        std::memcpy(&p, d, sizeof p);
        QELDEVSEARCHINFOREQ record;
        packetToSearchRecord(p, record);
        std::vector<uint8_t> out(488), key(76);
        copyConfigReply(kCmdReadParams, p, out.data(), 488);
        copyConfigReply(kCmdReadKey, p, key.data(), 76);
        copyConfigReply(kCmdWriteKey, p, key.data(), 75);
    }

    // The caller's input record of a configuration write (device number text
    // with or without '-', MAC text of any content).
    if (size >= 2) {
        const int cmds[] = {1024, 1025, 1027, 1280, 1281, 4097, data[0] * 17};
        std::vector<uint8_t> in(488, 0);
        std::memcpy(in.data(), data, size < 488 ? size : 488);
        std::vector<uint8_t> out(488);
        const uint16_t id[2] = {data[0], data[1]};
        for (int cmd : cmds) {
            int inLen = cmd == 1281 ? 76 : 488;
            int outLen = (cmd == 1280 || cmd == 1281) ? 76 : 488;
            NETMSGPACKET req;
            uint16_t type;
            makeConfigRequest(id, cmd, in.data(), inLen, out.data(), outLen, req, &type);
        }
    }
    std::string path(reinterpret_cast<const char*>(data), size > 300 ? 300 : size);
    qel_UPGRADEFILEINFO info = makeFileInfo(path, static_cast<uint32_t>(size));
    (void)info;
    return 0;
}
