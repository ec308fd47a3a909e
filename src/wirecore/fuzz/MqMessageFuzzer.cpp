// Message-queue messages: the header frame through the header parser, and the
// whole message (header, JSON-RPC body, peer address) through the router's
// dispatch as the server's socket would deliver it, with no socket behind it
// so replies go nowhere. Input: one byte giving the header frame's length,
// the header frame, one byte choosing the peer address, then the body frame.
#include "wirecore/CMsgRouterImp.h"
#include "wirecore/CZMQMessage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzJsonRPCHandler.h"

using ORLEX::Net::CMsgRouterImp;
using ORLEX::Net::CZMQMessage;
using ORLEX::Net::CZMQMsgHeader;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orlexfuzz::registerEchoHandler();
    CMsgRouterImp::instance()->setClock([] { return static_cast<int64_t>(1000); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 65536) {
        return 0;
    }
    const size_t headLength = std::min<size_t>(data[0], size - 1);
    const char* head = reinterpret_cast<const char*>(data + 1);
    size_t pos = 1 + headLength;

    CZMQMessage msg;
    const bool parsed = msg.parse(head, static_cast<int>(headLength));
    if (parsed != (headLength > 0)) {
        std::abort();
    }
    if (msg.type != CZMQMsgHeader::kNone && msg.type != CZMQMsgHeader::kRequest &&
        msg.type != CZMQMsgHeader::kReply) {
        std::abort();
    }
    // The parser must not read a byte past the frame: parse a copy that ends
    // exactly at the frame so ASan sees any overrun.
    {
        std::vector<char> exact(head, head + headLength);
        CZMQMsgHeader again;
        again.parse(exact.data(), static_cast<int>(exact.size()));
        if (again.type != msg.type || again.id != msg.id) {
            std::abort();
        }
    }

    static const char* const kPeers[] = {"127.0.0.1", "10.0.0.7", "::1", "", "::ffff:127.0.0.1"};
    if (pos < size) {
        msg.peerAddress = kPeers[data[pos] % (sizeof(kPeers) / sizeof(kPeers[0]))];
        ++pos;
    }
    // The socket hands the body over NUL-terminated in its own buffer.
    std::vector<char> body(reinterpret_cast<const char*>(data) + pos,
                           reinterpret_cast<const char*>(data) + size);
    msg.bodyLength = static_cast<int>(body.size());
    body.push_back('\0');
    msg.body = body.data();
    msg.identity = CData("peer-1", 6);
    CMsgRouterImp::instance()->onMessage(msg);
    return 0;
}
