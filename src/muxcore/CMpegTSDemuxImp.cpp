#include "muxcore/CMpegTSDemuxImp.h"

#include <cstring>
#include <utility>

#include "bedrock/CDataBuffer.h"
#include "muxcore/CAVIOBuffer.h"
#include "muxcore/CPSStreamParser.h"
#include "muxcore/StreamType.h"

namespace ORLEX {
namespace Media {

namespace {

constexpr size_t kPacket = TS_PACKET_SIZE;
// Start code, stream_id, PES_packet_length, two flag bytes, PES_header_data_length.
constexpr size_t kPesFixed = 9;

bool startsLikePes(const unsigned char* p, size_t n) {
    static const unsigned char kPrefix[3] = {0x00, 0x00, 0x01};
    for (size_t i = 0; i < n && i < 3; ++i) {
        if (p[i] != kPrefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

CMpegTSDemuxImp::CMpegTSDemuxImp() {
    CTSStreamParser::resetPAT(m_pat);
    // Video before the first PES start is the tail of a unit whose beginning
    // was never seen: it is not delivered.
    m_discardUnit = true;
}

int CMpegTSDemuxImp::input(const unsigned char* data, int length) {
    if (data == nullptr || length <= 0) {
        return 0;
    }
    const size_t n = static_cast<size_t>(length);
    size_t pos = 0;
    takeCarried(data, n, pos);
    if (m_carried == 0) {
        takeInPlace(data, n, pos);
    }
    return 0;
}

void CMpegTSDemuxImp::takeCarried(const unsigned char* data, size_t n, size_t& pos) {
    while (m_carried > 0 && pos < n) {
        const size_t want = (m_synced ? kPacket : kPacket + 1) - m_carried;
        const size_t take = want < n - pos ? want : n - pos;
        std::memcpy(m_carry.data() + m_carried, data + pos, take);
        m_carried += take;
        pos += take;
        if (m_synced) {
            if (m_carried == kPacket) {
                m_carried = 0;
                handlePacket(m_carry.data());
            }
            continue;
        }
        if (m_carried < kPacket + 1) {
            return;  // the input ran out before the candidate could be checked
        }
        if (m_carry[kPacket] == TS_SYNC_BYTE) {
            m_synced = true;
            handlePacket(m_carry.data());
            m_carry[0] = TS_SYNC_BYTE;  // the next packet has begun
            m_carried = 1;
            continue;
        }
        // Not a packet start: the next candidate among the carried bytes.
        const void* next = std::memchr(m_carry.data() + 1, TS_SYNC_BYTE, m_carried - 1);
        if (next == nullptr) {
            m_carried = 0;
            return;
        }
        const size_t at =
            static_cast<size_t>(static_cast<const unsigned char*>(next) - m_carry.data());
        std::memmove(m_carry.data(), m_carry.data() + at, m_carried - at);
        m_carried -= at;
    }
}

void CMpegTSDemuxImp::takeInPlace(const unsigned char* data, size_t n, size_t pos) {
    while (pos < n) {
        if (m_synced) {
            if (data[pos] != TS_SYNC_BYTE) {
                m_synced = false;  // garbage or a cut: search again
                continue;
            }
            if (n - pos < kPacket) {
                carry(data + pos, n - pos);
                return;
            }
            handlePacket(data + pos);
            pos += kPacket;
            continue;
        }
        const void* hit = std::memchr(data + pos, TS_SYNC_BYTE, n - pos);
        if (hit == nullptr) {
            return;
        }
        const size_t at = static_cast<size_t>(static_cast<const unsigned char*>(hit) - data);
        if (n - at > kPacket) {
            if (data[at + kPacket] == TS_SYNC_BYTE) {
                m_synced = true;
                pos = at;
            } else {
                pos = at + 1;
            }
            continue;
        }
        if (at == 0 && n == kPacket) {
            // A call of exactly one packet: taken without a second sync byte.
            m_synced = true;
            pos = at;
            continue;
        }
        carry(data + at, n - at);
        return;
    }
}

void CMpegTSDemuxImp::carry(const unsigned char* from, size_t n) {
    std::memcpy(m_carry.data(), from, n);
    m_carried = n;
}

void CMpegTSDemuxImp::handlePacket(const unsigned char* packet) {
    T_TSPack pack;  // built in place: a copy of a fresh record costs more than the rest
    m_parser.load(packet, static_cast<int>(kPacket));
    if (m_parser.readTSPack(pack) != 0) {
        return;  // bad adaptation field length: the packet is skipped
    }
    if (pack.PID == PAT_PID) {
        handlePat(pack);
    } else if (pack.PID == m_videoPid && m_videoListed) {
        handlePes(pack);
    } else if (isPmtPid(pack.PID)) {
        handlePmt(pack);
    }
}

bool CMpegTSDemuxImp::isPmtPid(int pid) const {
    for (const T_TS_PAT_Program& p : m_pat.programs) {
        if (p.PID == pid && p.program_number != 0) {
            return true;
        }
    }
    return false;
}

void CMpegTSDemuxImp::handlePat(const T_TSPack& pack) {
    CTSStreamParser::parseTSPAT(pack, m_pat);
}

void CMpegTSDemuxImp::handlePmt(const T_TSPack& pack) {
    // Sections are read from the packet that starts them; the PMT is kept
    // only for a program that the PAT lists on this PID.
    if (pack.payload_unit_start_indicator != 1) {
        return;
    }
    T_TS_PMT pmt;
    if (CTSStreamParser::parseTSPMT(pack, pmt) != 0) {
        return;
    }
    bool listed = false;
    for (const T_TS_PAT_Program& p : m_pat.programs) {
        listed = listed || (p.program_number == pmt.program_number && p.PID == pack.PID);
    }
    if (!listed) {
        return;
    }
    const int program = pmt.program_number;
    if (!m_pmts.insert_or_assign(program, std::move(pmt)).second) {
        m_pmtCycleSeen = true;
    }
    if (program == m_chosenProgram) {
        m_videoListed = false;
        for (const T_TS_PMT_Stream& s : m_pmts[program].streams) {
            m_videoListed = m_videoListed || s.elementary_PID == m_videoPid;
        }
    }
    chooseVideo();
}

void CMpegTSDemuxImp::chooseVideo() {
    if (m_videoEncodeType != 0) {
        return;  // chosen once, for the life of the demultiplexer
    }
    for (const T_TS_PAT_Program& p : m_pat.programs) {
        if (p.program_number == 0 || (m_program != 0 && p.program_number != m_program)) {
            continue;  // the network PID, or not the program asked for
        }
        auto it = m_pmts.find(p.program_number);
        if (it == m_pmts.end()) {
            if (!m_pmtCycleSeen) {
                return;  // this program's PMT may still come
            }
            continue;
        }
        for (const T_TS_PMT_Stream& s : it->second.streams) {
            int enc = getVideoEncodeType(s.stream_type);
            if (enc != 0) {
                m_chosenProgram = p.program_number;
                m_videoEncodeType = enc;
                m_videoPid = s.elementary_PID;
                m_videoListed = true;
                return;
            }
        }
    }
}

void CMpegTSDemuxImp::handlePes(const T_TSPack& pack) {
    const unsigned char* payload = pack.payload;
    int payloadLength = pack.payload_length;
    if (pack.payload_unit_start_indicator == 1) {
        startPes(payload, payloadLength);
    } else if (m_gatheringHeader) {
        gatherPesHeader(payload, payloadLength);
    }
    appendVideo(payload, payloadLength);
}

void CMpegTSDemuxImp::startPes(const unsigned char*& payload, int& payloadLength) {
    handleFrame(m_videoEncodeType, m_pts, -1);
    m_discardUnit = false;
    m_gatheringHeader = false;
    m_pesHeaderBytes = 0;
    const size_t n = payloadLength > 0 ? static_cast<size_t>(payloadLength) : 0;
    if (n > 0 && startsLikePes(payload, n) && (n < kPesFixed || n < kPesFixed + payload[8])) {
        // The header goes on in the next packet(s) of the PID.
        m_gatheringHeader = true;
        gatherPesHeader(payload, payloadLength);
        return;
    }
    AV_PES_Pakcet pes;
    const unsigned char* end = payload + n;
    int r = CPSStreamParser::readPESPacket(pes, payload, payloadLength);
    if (r != 0 && r != 1) {
        return;  // not a readable PES header: the bytes are taken as they are
    }
    payload = pes.payload;
    payloadLength = pes.payload_length;
    takePesTime(pes.PTS_DTS_flags, pes.PES_header_data_length, pes.optional_fields, end);
}

void CMpegTSDemuxImp::gatherPesHeader(const unsigned char*& payload, int& payloadLength) {
    for (;;) {
        const size_t need = m_pesHeaderBytes < kPesFixed ? kPesFixed : kPesFixed + m_pesHeader[8];
        if (m_pesHeaderBytes == kPesFixed && !startsLikePes(m_pesHeader.data(), 3)) {
            // Not a PES header after all: its bytes are taken as they are.
            m_gatheringHeader = false;
            appendVideo(m_pesHeader.data(), static_cast<int>(kPesFixed));
            return;
        }
        if (m_pesHeaderBytes >= kPesFixed && m_pesHeaderBytes == need) {
            m_gatheringHeader = false;
            takePesTime(m_pesHeader[7] >> 6, m_pesHeader[8], m_pesHeader.data() + kPesFixed,
                        m_pesHeader.data() + need);
            return;
        }
        if (payload == nullptr || payloadLength <= 0) {
            payload = nullptr;
            payloadLength = 0;
            return;
        }
        size_t take = need - m_pesHeaderBytes;
        if (take > static_cast<size_t>(payloadLength)) {
            take = static_cast<size_t>(payloadLength);
        }
        std::memcpy(m_pesHeader.data() + m_pesHeaderBytes, payload, take);
        m_pesHeaderBytes += take;
        payload += take;
        payloadLength -= static_cast<int>(take);
    }
}

void CMpegTSDemuxImp::takePesTime(int ptsDtsFlags, int headerDataLength,
                                  const unsigned char* fields, const unsigned char* end) {
    // Time stamps only when their bytes are present.
    if (fields == nullptr) {
        return;
    }
    if (ptsDtsFlags == 2 && headerDataLength > 4 && end - fields >= 5) {
        m_pts = CPSStreamParser::readTimeStamp(fields);
    } else if (ptsDtsFlags == 3 && headerDataLength > 9 && end - fields >= 10) {
        m_pts = CPSStreamParser::readTimeStamp(fields);
    }
}

void CMpegTSDemuxImp::appendVideo(const unsigned char* payload, int payloadLength) {
    if (payload == nullptr || payloadLength <= 0 || m_discardUnit) {
        return;
    }
    if (copyToVideoBuf(reinterpret_cast<const char*>(payload),
                       static_cast<unsigned>(payloadLength)) != 0) {
        m_videoBuf->reset();
        m_discardUnit = true;
    }
}

int CMpegTSDemuxImp::flush() {
    if (!m_synced && m_carried == kPacket) {
        handlePacket(m_carry.data());  // a last packet that no sync byte followed
    }
    m_carried = 0;
    m_synced = false;
    m_gatheringHeader = false;
    if (!m_discardUnit) {
        handleFrame(m_videoEncodeType, m_pts, -1);
    }
    m_videoBuf->reset();
    m_discardUnit = true;
    return 0;
}

}  // namespace Media
}  // namespace ORLEX
