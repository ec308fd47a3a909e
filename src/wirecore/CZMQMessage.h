#pragma once

// Message-queue wire format: a ZeroMQ multipart message of [peer identity]
// (ROUTER side only), a header frame ("t=req\r\ni=<id>\r\n" or "t=rep...")
// and a JSON-RPC body.

#include <string>

#include "bedrock/CData.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

class CZMQSocketBase;

class WIRECORE_API CZMQMsgHeader {
public:
    enum { kNone = 0, kRequest = 1, kReply = 2 };
    virtual ~CZMQMsgHeader() = default;

    // Reads the type ("t=" line, lower-cased: req 1, rep 2, else 0) and the
    // id (every digit of the "i" line); false only for null data or length 0.
    bool parse(const char* data, int length);

    int type = kNone;
    int id = 0;
};

class WIRECORE_API CZMQMessage : public CZMQMsgHeader {
public:
    // The body points into the receiving socket's buffer: valid only during
    // the handler call (NUL-terminated).
    const char* body = nullptr;
    int bodyLength = 0;
    CData identity;           // empty on a DEALER socket
    std::string peerAddress;  // the peer's IP address as ZeroMQ reports it
    CZMQSocketBase* socket = nullptr;

    // Replies on the receiving socket with this message's identity and id.
    int reply(const char* text, int length) const;
};

// Sends a reply (header "t=rep", the id, the body) on socket: directly on
// the socket's poll thread, otherwise through its queue. A ROUTER reply is
// addressed by identity; a DEALER reply has no identity frame. Returns the
// body's byte count when sent or queued, 0 when a direct send would block,
// -1 for a null socket or another error, -2 when the queue is full.
WIRECORE_API int sendMQResponse(CZMQSocketBase* socket, const CData& identity, int id,
                                const char* text, int length);

}  // namespace Net
}  // namespace ORLEX
