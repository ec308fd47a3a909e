#pragma once

// RFC 6455 frames: CWebSocketFrame decodes one complete received frame into
// its fields and payload buffer and writes frame headers for sending. One
// codec per session, used on that session's event-loop thread only.

#include "wirecore/WirecoreExport.h"

#include <cstdint>
#include <memory>

namespace ORLEX {
namespace Net {

class WIRECORE_API CWebSocketFrame {
public:
    enum Opcode { CONTINUATION = 0, TEXT = 1, BINARY = 2, CLOSE = 8, PING = 9, PONG = 10 };
    static const int DEFAULT_CAPACITY = 8192;

    // Capacity 8192, then reset.
    CWebSocketFrame();
    virtual ~CWebSocketFrame();
    CWebSocketFrame(const CWebSocketFrame&) = delete;
    CWebSocketFrame& operator=(const CWebSocketFrame&) = delete;

    // fin and masked false, opcode -1, length 0, key zero.
    void reset();
    // Largest payload accepted becomes n (a buffer of n + 1 bytes); 0.
    int setBufferSize(int n);
    // Decodes exactly one frame of n bytes: 0, or -1 when it is cut short,
    // has trailing bytes, a 64-bit length of 2^32 or more, or a payload
    // above the capacity. The payload is unmasked and followed by a zero byte.
    int decode(const char* data, int n);

    // Writes a frame header (FIN, opcode, MASK bit, length in the shortest
    // form, a masking key from the secure random source when mask is set)
    // into buf, stopping at size; the number of header bytes (2, 4 or 10,
    // plus 4 with a key). The payload follows unchanged.
    static int encodeHeader(char* buf, int size, int opcode, uint64_t length, bool fin, bool mask);

    // Payload length and header size (up to the key) of the frame that
    // starts at data (len bytes present): false when bytes are missing or
    // the length is not acceptable.
    static bool lengthField(const unsigned char* data, unsigned len, uint64_t& payload,
                            unsigned& header);

    bool fin() const { return m_fin; }
    bool masked() const { return m_masked; }
    int opcode() const { return m_opcode; }
    const char* payload() const { return m_buffer.get(); }
    uint32_t payloadLength() const { return m_payloadLength; }
    int capacity() const { return m_capacity; }

private:
    bool m_fin = false;
    bool m_masked = false;
    int m_opcode = -1;
    unsigned char m_key[4] = {0, 0, 0, 0};
    std::unique_ptr<char[]> m_buffer;
    int m_capacity = DEFAULT_CAPACITY;
    uint32_t m_payloadLength = 0;
};

}  // namespace Net
}  // namespace ORLEX
