#include "bedrock/CIPPacket.h"

#include <istream>

#include "bedrock/ByteOrder.h"

namespace ORLEX {

namespace {

using Bytes::loadBE16;
using Bytes::loadBE32;

constexpr unsigned int kInitialBuffer = 2048;
constexpr unsigned int kEthernetHeader = 14;
constexpr uint16_t kEtherTypeIPv4 = 0x0800;
constexpr unsigned int kMinIPHeader = 20;
constexpr unsigned int kUdpHeader = 8;

}  // namespace

CIPPacket::CIPPacket()
    : m_timestamp{},
      m_ipHeader{},
      m_buffer(new unsigned char[kInitialBuffer]),
      m_capacity(kInitialBuffer),
      m_ipStart(0),
      m_ipDataSize(0) {}

CIPPacket::~CIPPacket() = default;

bool CIPPacket::isSupportedLinkType(int linkType) {
    return linkType == kLinkEthernet || linkType == kLinkRaw || linkType == kLinkIPv4;
}

unsigned char* CIPPacket::createBuffer(unsigned int size) {
    if (size > kMaxRecord) {
        return nullptr;
    }
    if (size > m_capacity) {
        m_buffer.reset(new unsigned char[size]);
        m_capacity = size;
    }
    return m_buffer.get();
}

void CIPPacket::reset() {
    m_ipDataSize = 0;
    m_ipStart = 0;
    m_ipHeader = ip_header_t{};
}

int CIPPacket::read(std::istream& in, unsigned int length, int linkType) {
    if (length < kMinIPHeader || !isSupportedLinkType(linkType)) {
        return -1;
    }
    unsigned char* buf = createBuffer(length);
    if (buf == nullptr) {
        return -1;
    }
    reset();
    if (!in.read(reinterpret_cast<char*>(buf), static_cast<std::streamsize>(length))) {
        return -1;
    }

    unsigned int start = 0;
    if (linkType == kLinkEthernet) {
        // Anything but untagged IPv4 would be misread as an IP header.
        if (length < kEthernetHeader + kMinIPHeader || loadBE16(buf + 12) != kEtherTypeIPv4) {
            return -1;
        }
        start = kEthernetHeader;
    }
    const unsigned char* ip = buf + start;
    const unsigned int available = length - start;
    const unsigned int headerLength = (ip[0] & 0x0fu) * 4u;
    if ((ip[0] >> 4) != 4 || headerLength < kMinIPHeader || headerLength > available) {
        return -1;
    }

    m_ipStart = start;
    m_ipDataSize = available;
    m_ipHeader.ver_ihl = ip[0];
    m_ipHeader.tos = ip[1];
    m_ipHeader.tlen = loadBE16(ip + 2);
    m_ipHeader.identification = loadBE16(ip + 4);
    m_ipHeader.flags_fo = loadBE16(ip + 6);
    m_ipHeader.ttl = ip[8];
    m_ipHeader.proto = ip[9];
    m_ipHeader.crc = loadBE16(ip + 10);
    m_ipHeader.saddr = loadBE32(ip + 12);
    m_ipHeader.daddr = loadBE32(ip + 16);
    return 0;
}

unsigned int CIPPacket::ipBytes() const {
    // A total length that claims more than was captured (snap length, or a
    // forged field) is cut to the record.
    return m_ipHeader.tlen < m_ipDataSize ? m_ipHeader.tlen : m_ipDataSize;
}

int CIPPacket::readUdpHeader(udp_header_t& out) const {
    if (m_ipHeader.proto != 17 || m_ipDataSize == 0) {
        return -1;
    }
    const unsigned int offset = getIPHeaderLength();
    if (offset + kUdpHeader > m_ipDataSize) {
        return -1;
    }
    const unsigned char* p = m_buffer.get() + m_ipStart + offset;
    out.sport = loadBE16(p);
    out.dport = loadBE16(p + 2);
    out.len = loadBE16(p + 4);
    out.crc = loadBE16(p + 6);
    return 0;
}

int CIPPacket::readTcpHeader(tcp_header_t& out) const {
    if (m_ipHeader.proto != 6 || m_ipDataSize == 0) {
        return -1;
    }
    const unsigned int offset = getIPHeaderLength();
    if (offset + 20 > m_ipDataSize) {
        return -1;
    }
    const unsigned char* p = m_buffer.get() + m_ipStart + offset;
    const unsigned int hlen = (p[12] >> 4) * 4u;
    if (hlen < 20 || offset + hlen > m_ipDataSize) {
        return -1;
    }
    out.sport = loadBE16(p);
    out.dport = loadBE16(p + 2);
    out.seq = loadBE32(p + 4);
    out.ack = loadBE32(p + 8);
    out.hlen = static_cast<uint8_t>(hlen);
    out.window = loadBE16(p + 14);
    out.crc = loadBE16(p + 16);
    out.urp = loadBE16(p + 18);
    return 0;
}

const unsigned char* CIPPacket::getData(int& length) const {
    length = 0;
    unsigned int headers = 0;
    if (m_ipHeader.proto == 17) {
        udp_header_t udp;
        if (readUdpHeader(udp) != 0) {
            return nullptr;
        }
        headers = getIPHeaderLength() + kUdpHeader;
    } else if (m_ipHeader.proto == 6) {
        tcp_header_t tcp;
        if (readTcpHeader(tcp) != 0) {
            return nullptr;
        }
        headers = getIPHeaderLength() + tcp.hlen;
    } else {
        return nullptr;
    }
    const unsigned int end = ipBytes();
    length = end > headers ? static_cast<int>(end - headers) : 0;
    return m_buffer.get() + m_ipStart + headers;
}

}  // namespace ORLEX
