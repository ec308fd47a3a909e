#include "wirecore/CWebSocketFrame.h"

#include "bedrock/ByteOrder.h"
#include "bedrock/SecureRandom.h"

#include <cstring>

namespace ORLEX {
namespace Net {

CWebSocketFrame::CWebSocketFrame() : m_buffer(new char[DEFAULT_CAPACITY + 1]) {
    reset();
}

CWebSocketFrame::~CWebSocketFrame() = default;

void CWebSocketFrame::reset() {
    m_fin = false;
    m_masked = false;
    m_opcode = -1;
    m_payloadLength = 0;
    std::memset(m_key, 0, sizeof(m_key));
}

int CWebSocketFrame::setBufferSize(int n) {
    if (n < 0) {
        n = 0;
    }
    m_buffer.reset(new char[static_cast<size_t>(n) + 1]);
    m_buffer[0] = 0;
    m_capacity = n;
    return 0;
}

bool CWebSocketFrame::lengthField(const unsigned char* d, unsigned len, uint64_t& payload,
                                  unsigned& header) {
    if (len <= 1) {
        return false;
    }
    const unsigned l = d[1] & 0x7F;
    if (l < 126) {
        payload = l;
        header = 2;
        return true;
    }
    if (l == 126) {
        if (len < 4) {
            return false;
        }
        payload = ORLEX::Bytes::loadBE16(d + 2);
        header = 4;
        return true;
    }
    if (len < 10) {
        return false;
    }
    const uint64_t v = ORLEX::Bytes::loadBE64(d + 2);
    if (v >= (static_cast<uint64_t>(1) << 32)) {
        return false;
    }
    payload = v;
    header = 10;
    return true;
}

int CWebSocketFrame::decode(const char* data, int n) {
    if (data == nullptr || n < 2) {
        return -1;
    }
    const unsigned char* d = reinterpret_cast<const unsigned char*>(data);
    m_fin = (d[0] & 0x80) != 0;
    m_opcode = d[0] & 0x0F;
    m_masked = (d[1] & 0x80) != 0;
    uint64_t payload = 0;
    unsigned header = 0;
    if (!lengthField(d, static_cast<unsigned>(n), payload, header)) {
        return -1;
    }
    if (m_masked) {
        if (static_cast<uint64_t>(n) < header + 4u) {
            return -1;
        }
        std::memcpy(m_key, d + header, 4);
        header += 4;
    }
    if (static_cast<uint64_t>(header) + payload != static_cast<uint64_t>(n)) {
        return -1;
    }
    if (payload > static_cast<uint64_t>(m_capacity)) {
        return -1;
    }
    const unsigned char* p = d + header;
    for (uint64_t i = 0; i < payload; ++i) {
        m_buffer[i] = static_cast<char>(p[i] ^ m_key[i & 3]);
    }
    m_payloadLength = static_cast<uint32_t>(payload);
    m_buffer[payload] = 0;
    return 0;
}

int CWebSocketFrame::encodeHeader(char* buf, int size, int opcode, uint64_t length, bool fin,
                                  bool mask) {
    unsigned char out[14];
    int n = 0;
    out[n++] = static_cast<unsigned char>((fin ? 0x80 : 0) | (opcode & 0x0F));
    const unsigned char maskBit = mask ? 0x80 : 0;
    if (length <= 125) {
        out[n++] = static_cast<unsigned char>(maskBit | length);
    } else if (length <= 0xFFFF) {
        out[n++] = static_cast<unsigned char>(maskBit | 126);
        ORLEX::Bytes::storeBE16(out + n, static_cast<uint16_t>(length));
        n += 2;
    } else {
        out[n++] = static_cast<unsigned char>(maskBit | 127);
        ORLEX::Bytes::storeBE64(out + n, length);
        n += 8;
    }
    if (mask) {
        // Masking keys must be unpredictable (RFC 6455 10.3).
        ORLEX::secureRandomBytes(out + n, 4);
        n += 4;
    }
    const int written = size < n ? (size < 0 ? 0 : size) : n;
    if (buf != nullptr && written > 0) {
        std::memcpy(buf, out, static_cast<size_t>(written));
    }
    return written;
}

}  // namespace Net
}  // namespace ORLEX
