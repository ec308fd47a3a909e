#pragma once

// CPcapReader: reads a classic libpcap capture file (native byte order,
// microsecond time stamps) record by record into CIPPacket objects.
// One thread uses a reader at a time.

#include <cstdint>
#include <fstream>

#include "bedrock/BedrockExport.h"
#include "bedrock/CIPPacket.h"

namespace ORLEX {

// The 24-byte file header, as read (byte order of this machine).
struct pcap_file_header_t {
    uint32_t magic;
    uint16_t version_major;
    uint16_t version_minor;
    int32_t thiszone;
    uint32_t sigfigs;
    uint32_t snaplen;
    uint32_t linktype;
};
static_assert(sizeof(pcap_file_header_t) == 24, "pcap file header is 24 bytes");

// The 16-byte record header in front of every captured record.
struct pcap_record_header_t {
    uint32_t ts_sec;
    uint32_t ts_usec;
    uint32_t caplen;
    uint32_t len;
};
static_assert(sizeof(pcap_record_header_t) == 16, "pcap record header is 16 bytes");

class BEDROCK_API CPcapReader : public std::ifstream {
public:
    // Classic libpcap magic with microsecond time stamps.
    static constexpr uint32_t kMagic = 0xA1B2C3D4;

    CPcapReader();
    ~CPcapReader() override;

    // Opens the capture for binary reading and reads its file header.
    // Returns 0; -1 when the file cannot be opened, is shorter than the
    // header, has another magic (byte-swapped or nanosecond files) or a link
    // type that CIPPacket cannot read; the file is then closed.
    int open(const char* path);
    // Reads the next record into `packet`: 0, or -1 at the end of the file,
    // on a truncated record or when the packet refuses the record (see
    // CIPPacket::read). Callers stop at the first -1.
    int readIPPacket(CIPPacket& packet);
    // Closes the file; the destructor closes it too.
    void close();

    const pcap_file_header_t& fileHeader() const { return m_header; }

private:
    pcap_file_header_t m_header;
};

}  // namespace ORLEX
