#include "muxcore/CPSStreamParser.h"

#include <cstring>

#include "bedrock/ByteOrder.h"
#include "bedrock/CDataBuffer.h"
#include "muxcore/BitReader.h"

namespace ORLEX {
namespace Media {

namespace {

bool isPesStreamId(int code) {
    return code == 0xBD || code == 0xBF || (code >= 0xC0 && code <= 0xEF) || code == 0xFD;
}

}  // namespace

void CPSStreamParser::load(const unsigned char* data, int length) {
    m_cursor.set(data, length);
    m_packHeader = PS_Pack_Header();
    m_systemHeader = PS_System_Header();
    m_psm = PSM_Header();
    m_hasPSM = false;
}

int CPSStreamParser::findNextStartCode() {
    const unsigned char* p = m_cursor.currPtr();
    const unsigned char* end = m_cursor.endPtr();
    if (p == nullptr) {
        return -1;
    }
    while (end - p >= 4) {
        if (p[2] > 1) {
            p += 3;
        } else if (p[2] == 1 && p[1] == 0 && p[0] == 0) {
            m_cursor.moveTo(p + 4);
            return p[3];
        } else {
            ++p;
        }
    }
    m_cursor.moveTo(end);
    return -1;
}

int CPSStreamParser::readPESPacket(AV_PES_Pakcet& packet) {
    for (;;) {
        int code = findNextStartCode();
        if (code < 0) {
            return -1;
        }
        if (code == 0xBA) {
            parsePackHeader();
        } else if (code == 0xBB) {
            parseSystemHeader();
        } else if (code == 0xBC) {
            parseProgramStreamMap();
        } else if (code == 0xBE) {
            m_cursor.skipBytes(static_cast<int>(m_cursor.readint(2)));
        } else if (isPesStreamId(code)) {
            packet.stream_id = code;
            int r = readPESPacket(packet, m_cursor.currPtr(), m_cursor.getUnRead());
            if (r == 0 || r == 1) {
                m_cursor.moveForward(packet.PES_header_data_length + packet.payload_length + 5);
                return r;
            }
            // A damaged packet is passed over; the walk goes on behind its start code
            // instead of reporting the end of the buffer.
        }
        // Any other code (also 0) is stepped over.
    }
}

int CPSStreamParser::readPESPacket(AV_PES_Pakcet& packet, const unsigned char* data, int length) {
    packet.optional_fields = nullptr;
    packet.payload = nullptr;
    packet.payload_length = 0;
    packet.expected_payload_length = 0;
    if (data == nullptr || length <= 5) {
        return -1;
    }
    const unsigned char* p = data;
    int n = length;
    if (p[0] == 0 && p[1] == 0 && p[2] == 1) {
        packet.stream_id = p[3];
        p += 4;
        n -= 4;
        if (n <= 5) {
            return -1;
        }
    }
    packet.PES_packet_length = ORLEX::Bytes::loadBE16(p);
    packet.PES_scrambling_control = (p[2] >> 4) & 3;
    packet.PES_priority = (p[2] >> 3) & 1;
    packet.data_alignment_indicator = (p[2] >> 2) & 1;
    packet.copyright = (p[2] >> 1) & 1;
    packet.original_or_copy = p[2] & 1;
    packet.PTS_DTS_flags = p[3] >> 6;
    packet.ESCR_flag = (p[3] >> 5) & 1;
    packet.ES_rate_flag = (p[3] >> 4) & 1;
    packet.DSM_trick_mode_flag = (p[3] >> 3) & 1;
    packet.additional_copy_info_flag = (p[3] >> 2) & 1;
    packet.PES_CRC_flag = (p[3] >> 1) & 1;
    packet.PES_extension_flag = p[3] & 1;
    packet.PES_header_data_length = p[4];
    packet.optional_fields = p + 5;
    int remaining = n - 5;
    if (remaining < packet.PES_header_data_length) {
        return 1;
    }
    packet.payload = p + 5 + packet.PES_header_data_length;
    remaining -= packet.PES_header_data_length;
    if (packet.PES_packet_length == 0) {
        packet.payload_length = remaining;
        return 0;
    }
    int expected = packet.PES_packet_length - packet.PES_header_data_length - 3;
    if (expected <= 0) {
        packet.payload = nullptr;
        return -1;
    }
    packet.expected_payload_length = expected;
    packet.payload_length = expected < remaining ? expected : remaining;
    return packet.payload_length == expected ? 0 : 1;
}

int CPSStreamParser::findStartPrefix(const unsigned char* data, int length) {
    if (data == nullptr) {
        return -1;
    }
    for (int i = 0; i + 4 <= length; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            return i;
        }
    }
    return -1;
}

int CPSStreamParser::readStartCode(const unsigned char* data) {
    if (data == nullptr || data[0] != 0 || data[1] != 0 || data[2] != 1) {
        return -1;
    }
    return data[3];
}

uint64_t CPSStreamParser::readTimeStamp(const unsigned char* p) {
    return (uint64_t((p[0] >> 1) & 7) << 30) | (uint64_t(p[1]) << 22) |
           (uint64_t(p[2] >> 1) << 15) | (uint64_t(p[3]) << 7) | (uint64_t(p[4]) >> 1);
}

int CPSStreamParser::parsePackHeader() {
    if (m_cursor.getUnRead() < 10) {
        return -1;
    }
    readClockReference();
    const unsigned char* p = m_cursor.currPtr();
    m_packHeader.program_mux_rate = (p[0] << 14) | (p[1] << 6) | (p[2] >> 2);
    m_packHeader.pack_stuffing_length = p[3] & 7;
    m_cursor.moveForward(m_packHeader.pack_stuffing_length + 4);
    return 0;
}

uint64_t CPSStreamParser::readClockReference() {
    const unsigned char* b = m_cursor.currPtr();
    uint64_t base = (uint64_t((b[0] >> 3) & 7) << 30) | (uint64_t(b[0] & 3) << 28) |
                    (uint64_t(b[1]) << 20) | (uint64_t((b[2] >> 3) & 0x1F) << 15) |
                    (uint64_t(b[2] & 3) << 13) | (uint64_t(b[3]) << 5) |
                    (uint64_t(b[4] >> 3) & 0x1F);
    m_packHeader.system_clock_reference_base = base;
    m_packHeader.system_clock_reference_extension = ((b[4] & 3) << 7) | (b[5] >> 1);
    m_cursor.skipBytes(6);
    return base;
}

int CPSStreamParser::parseSystemHeader() {
    if (m_cursor.getUnRead() < 11) {
        return -1;
    }
    int headerLength = static_cast<int>(m_cursor.readint(2));
    int avail = headerLength < m_cursor.getUnRead() ? headerLength : m_cursor.getUnRead();
    PS_System_Header& h = m_systemHeader;
    h = PS_System_Header();
    h.header_length = headerLength;
    T_BitReader br;
    bitInit(br, m_cursor.currPtr(), avail);
    skipBits(br, 1);
    h.rate_bound = static_cast<int>(readBits(br, 22));
    skipBits(br, 1);
    h.audio_bound = static_cast<int>(readBits(br, 6));
    h.fixed_flag = static_cast<int>(readBit(br));
    h.CSPS_flag = static_cast<int>(readBit(br));
    h.system_audio_lock_flag = static_cast<int>(readBit(br));
    h.system_video_lock_flag = static_cast<int>(readBit(br));
    skipBits(br, 1);
    h.video_bound = static_cast<int>(readBits(br, 5));
    h.packet_rate_restriction_flag = static_cast<int>(readBit(br));
    skipBits(br, 7);
    while (h.stream_count < 4 && bitsLeft(br) >= 24 && *br.cursor >= 0x80) {
        PS_System_Header_Stream& s = h.streams[h.stream_count];
        s.stream_id = static_cast<int>(readBits(br, 8));
        skipBits(br, 2);
        s.P_STD_buffer_bound_scale = static_cast<int>(readBit(br));
        s.P_STD_buffer_size_bound = static_cast<int>(readBits(br, 13));
        ++h.stream_count;
    }
    m_cursor.moveForward(headerLength);
    return 0;
}

int CPSStreamParser::parseProgramStreamMap() {
    if (m_cursor.getUnRead() <= 11) {
        return -1;
    }
    int mapLength = static_cast<int>(m_cursor.readint(2));
    if (m_cursor.getUnRead() < mapLength) {
        return -1;
    }
    int unread = m_cursor.getUnRead();
    PSM_Header& psm = m_psm;
    psm = PSM_Header();
    psm.program_stream_map_length = mapLength;
    T_BitReader br;
    bitInit(br, m_cursor.currPtr(), mapLength);
    psm.current_next_indicator = static_cast<int>(readBit(br));
    skipBits(br, 2);
    psm.program_stream_map_version = static_cast<int>(readBits(br, 5));
    skipBits(br, 8);
    psm.program_stream_info_length = static_cast<int>(readBits(br, 16));
    if (psm.program_stream_info_length + 6 >= unread) {
        return -1;
    }
    skipBits(br, int64_t(psm.program_stream_info_length) * 8);
    psm.elementary_stream_map_length = static_cast<int>(readBits(br, 16));
    if (unread < psm.program_stream_info_length + psm.elementary_stream_map_length + 12) {
        return -1;
    }
    int mapBytes = psm.elementary_stream_map_length;
    // Entries are read only while their 4 bytes are present in the map.
    while (mapBytes > 0 && psm.entry_count < 4 && bitsLeft(br) >= 32) {
        PSM_Entry& e = psm.entries[psm.entry_count];
        e.stream_type = static_cast<int>(readBits(br, 8));
        e.elementary_stream_id = static_cast<int>(readBits(br, 8));
        e.elementary_stream_info_length = static_cast<int>(readBits(br, 16));
        skipBits(br, int64_t(e.elementary_stream_info_length) * 8);
        mapBytes -= e.elementary_stream_info_length + 4;
        ++psm.entry_count;
    }
    psm.CRC_32 = static_cast<int>(readBits(br, 32));
    m_cursor.moveForward(mapLength);
    m_hasPSM = true;
    return 0;
}

int CPSStreamParser::writePESPacket(const AV_PES_Pakcet& packet, ORLEX::CDataBuffer& buf) {
    if (buf.space() < 9) {
        return -1;
    }
    unsigned char* p = buf.wr_ptr();
    T_BitReader bw;
    bitInitWrite(bw, p, 9);
    writeBits(bw, 24, 1);
    writeBits(bw, 8, static_cast<uint32_t>(packet.stream_id));
    writeBits(bw, 16, static_cast<uint32_t>(packet.PES_packet_length));
    writeBits(bw, 2, static_cast<uint32_t>(packet.marker_bits));
    writeBits(bw, 2, static_cast<uint32_t>(packet.PES_scrambling_control));
    writeBits(bw, 1, static_cast<uint32_t>(packet.PES_priority));
    writeBits(bw, 1, static_cast<uint32_t>(packet.data_alignment_indicator));
    writeBits(bw, 1, static_cast<uint32_t>(packet.copyright));
    writeBits(bw, 1, static_cast<uint32_t>(packet.original_or_copy));
    writeBits(bw, 2, static_cast<uint32_t>(packet.PTS_DTS_flags));
    writeBits(bw, 1, static_cast<uint32_t>(packet.ESCR_flag));
    writeBits(bw, 1, static_cast<uint32_t>(packet.ES_rate_flag));
    writeBits(bw, 1, static_cast<uint32_t>(packet.DSM_trick_mode_flag));
    writeBits(bw, 1, static_cast<uint32_t>(packet.additional_copy_info_flag));
    writeBits(bw, 1, static_cast<uint32_t>(packet.PES_CRC_flag));
    writeBits(bw, 1, static_cast<uint32_t>(packet.PES_extension_flag));
    writeBits(bw, 8, static_cast<uint32_t>(packet.PES_header_data_length));
    buf.wr_ptr(9u);
    return 0;
}

namespace {

void writeStamp(unsigned char* p, unsigned prefix, uint64_t ts) {
    p[0] = static_cast<unsigned char>((prefix << 4) | (((ts >> 30) & 7) << 1) | 1);
    p[1] = static_cast<unsigned char>(ts >> 22);
    p[2] = static_cast<unsigned char>((((ts >> 15) & 0x7F) << 1) | 1);
    p[3] = static_cast<unsigned char>(ts >> 7);
    p[4] = static_cast<unsigned char>(((ts & 0x7F) << 1) | 1);
}

}  // namespace

int CPSStreamParser::writePTSDTS(int flags, uint64_t pts, uint64_t dts, ORLEX::CDataBuffer& buf) {
    if (flags != 2 && flags != 3) {
        return -1;
    }
    unsigned need = flags == 2 ? 5 : 10;
    if (buf.space() < need) {
        return -1;
    }
    unsigned char* p = buf.wr_ptr();
    writeStamp(p, flags == 2 ? 2 : 3, pts);
    if (flags == 3) {
        writeStamp(p + 5, 1, dts);
    }
    buf.wr_ptr(need);
    return 0;
}

}  // namespace Media
}  // namespace ORLEX
