#pragma once

// CIPPacket: one IPv4 packet read from a capture file record, with its header
// fields in host byte order and bounded views of its UDP or TCP header and
// payload. A packet owns its record buffer; one thread uses a packet at a time.

#include <sys/time.h>

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "bedrock/BedrockExport.h"

namespace ORLEX {

// IPv4 header (RFC 791 field order); multi-byte fields in host byte order.
struct ip_header_t {
    uint8_t ver_ihl;  // version (high nibble) and header length in words
    uint8_t tos;      // type of service
    uint16_t tlen;    // total length
    uint16_t identification;
    uint16_t flags_fo;  // flags and fragment offset
    uint8_t ttl;
    uint8_t proto;   // 6 = TCP, 17 = UDP
    uint16_t crc;    // header checksum
    uint32_t saddr;  // source address
    uint32_t daddr;  // destination address
};
static_assert(sizeof(ip_header_t) == 20, "IPv4 header is 20 bytes");

// UDP header, host byte order.
struct udp_header_t {
    uint16_t sport;
    uint16_t dport;
    uint16_t len;
    uint16_t crc;
};
static_assert(sizeof(udp_header_t) == 8, "UDP header is 8 bytes");

// TCP header as held by a packet, host byte order; hlen is the header length
// in bytes (data-offset field times 4).
struct tcp_header_t {
    uint16_t sport;
    uint16_t dport;
    uint32_t seq;
    uint32_t ack;
    uint8_t hlen;
    uint16_t window;
    uint16_t crc;
    uint16_t urp;
};

class BEDROCK_API CIPPacket {
public:
    // Link types a record may carry.
    static constexpr int kLinkEthernet = 1;  // 14-byte Ethernet header first
    static constexpr int kLinkRaw = 101;     // record starts with the IP header
    static constexpr int kLinkIPv4 = 228;    // record starts with the IPv4 header
    // Largest record the packet takes (1 MiB).
    static constexpr unsigned int kMaxRecord = 0x100000;

    CIPPacket();
    virtual ~CIPPacket();
    CIPPacket(const CIPPacket&) = delete;
    CIPPacket& operator=(const CIPPacket&) = delete;

    // True for the link types read() understands (Ethernet, raw IP, IPv4).
    static bool isSupportedLinkType(int linkType);

    // Reads one record of `length` captured bytes from `in`. Returns 0 when
    // the record holds an IPv4 packet. Returns -1 when the length is below 20
    // or above 1 MiB (the bytes stay unread), when the stream fails, for an
    // unsupported link type (the bytes stay unread), and for a record that
    // is read but holds no well-formed IPv4 header (non-IPv4 Ethernet type,
    // version other than 4, header length beyond the record); in that last
    // case the stream stays at the next record and the packet is reset.
    int read(std::istream& in, unsigned int length, int linkType);
    // Forgets the last packet: IP data size 0, IP header zeroed.
    void reset();

    int getProtocolType() const { return m_ipHeader.proto; }
    ip_header_t& getIPHeader() { return m_ipHeader; }
    // Bytes from the IP start to the end of the record.
    unsigned int getIPDataSize() const { return m_ipDataSize; }
    unsigned int getSrcIP() const { return m_ipHeader.saddr; }
    unsigned int getDstIP() const { return m_ipHeader.daddr; }
    // IP header length in bytes (the IHL field times 4).
    unsigned int getIPHeaderLength() const { return (m_ipHeader.ver_ihl & 0x0f) * 4u; }
    const timeval& getTimestamp() const { return m_timestamp; }
    void setTimestamp(const timeval& tv) { m_timestamp = tv; }

    // UDP header behind the IP header; -1 unless the protocol is 17 and the
    // record holds the whole 8-byte header, else 0.
    int readUdpHeader(udp_header_t& out) const;
    // TCP header behind the IP header; -1 unless the protocol is 6 and the
    // record holds the whole header (data offset 5..15 words), else 0.
    int readTcpHeader(tcp_header_t& out) const;
    // The UDP or TCP payload inside this packet's buffer (valid until the next
    // read). Its length is the IP total length less the headers, cut to the
    // captured bytes; null and 0 for other protocols or a malformed header.
    const unsigned char* getData(int& length) const;

private:
    unsigned char* createBuffer(unsigned int size);
    // Payload bounds: bytes available from the IP start, per the total
    // length field but never past the record.
    unsigned int ipBytes() const;

    timeval m_timestamp;
    ip_header_t m_ipHeader;
    std::unique_ptr<unsigned char[]> m_buffer;
    unsigned int m_capacity;
    unsigned int m_ipStart;
    unsigned int m_ipDataSize;
};

}  // namespace ORLEX
