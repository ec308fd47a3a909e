// JSON-RPC datagrams through the UDP server's receive path, from a loopback
// and from a remote sender, with no socket behind the server so replies go
// nowhere. Input: one byte choosing the sender, one the read offset, then the
// datagram.
#include "wirecore/CUDPJsonRPCServer.h"

#include <ace/INET_Addr.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzJsonRPCHandler.h"

using ORLEX::Net::CUDPJsonRPCServer;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orlexfuzz::registerEchoHandler();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 65536) {
        return 0;
    }
    static const ACE_INET_Addr kSenders[] = {
        ACE_INET_Addr(static_cast<u_short>(40000), "127.0.0.1", AF_INET),
        ACE_INET_Addr(static_cast<u_short>(40000), "10.0.0.7", AF_INET),
        ACE_INET_Addr(static_cast<u_short>(40000), "::1", AF_INET6),
        ACE_INET_Addr(static_cast<u_short>(40000), "192.168.1.20", AF_INET),
    };
    const ACE_INET_Addr& from = kSenders[data[0] % (sizeof(kSenders) / sizeof(kSenders[0]))];
    // The socket passes its buffer and where the datagram starts in it; keep
    // the buffer exactly as long as offset + length so overreads show.
    const size_t rest = size - 2;
    const size_t offset = rest == 0 ? 0 : data[1] % (rest + 1);
    std::vector<char> buffer(data + 2, data + size);
    static CUDPJsonRPCServer server;
    if (!server.acceptsPeer(from) && from.is_loopback()) {
        __builtin_trap();  // loopback senders are always answered
    }
    server.OnReceive(buffer.data(), static_cast<unsigned>(rest - offset), from,
                     static_cast<int>(offset));
    return 0;
}
