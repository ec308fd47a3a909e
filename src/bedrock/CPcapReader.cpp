#include "bedrock/CPcapReader.h"

namespace ORLEX {

CPcapReader::CPcapReader() : m_header{} {}

CPcapReader::~CPcapReader() {
    close();
}

int CPcapReader::open(const char* path) {
    if (path == nullptr) {
        return -1;
    }
    if (is_open()) {
        close();
    }
    clear();
    std::ifstream::open(path, std::ios::in | std::ios::binary);
    if (!is_open()) {
        return -1;
    }
    m_header = pcap_file_header_t{};
    if (!std::ifstream::read(reinterpret_cast<char*>(&m_header), sizeof m_header) ||
        m_header.magic != kMagic ||
        !CIPPacket::isSupportedLinkType(static_cast<int>(m_header.linktype))) {
        close();
        return -1;
    }
    return 0;
}

int CPcapReader::readIPPacket(CIPPacket& packet) {
    if (!is_open() || fail()) {
        return -1;
    }
    pcap_record_header_t record;
    if (!std::ifstream::read(reinterpret_cast<char*>(&record), sizeof record)) {
        return -1;
    }
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(record.ts_sec);
    tv.tv_usec = static_cast<suseconds_t>(record.ts_usec);
    packet.setTimestamp(tv);
    return packet.read(*this, record.caplen, static_cast<int>(m_header.linktype));
}

void CPcapReader::close() {
    if (is_open()) {
        std::ifstream::close();
    }
}

}  // namespace ORLEX
