#include "muxcore/CTSStreamParser.h"

#include "bedrock/ByteOrder.h"
#include "bedrock/CDataBuffer.h"
#include "muxcore/BitReader.h"
#include "muxcore/TsCrc32.h"

namespace ORLEX {
namespace Media {

namespace {

// Longest section a PAT or PMT may declare.
constexpr int kMaxSectionLength = 1021;

// Bit reader over the section of a packet: pointer_field skipped when the
// packet starts a section.
void sectionReader(const T_TSPack& pack, T_BitReader& br) {
    bitInit(br, pack.payload, pack.payload_length);
    if (pack.payload_unit_start_indicator == 1) {
        skipBits(br, int64_t(readBits(br, 8)) * 8);
    }
}

// The eight header bytes PAT and PMT share; the 16-bit table id extension
// (transport_stream_id or program_number) is handed back apart.
template <class Section>
void readSectionHeader(T_BitReader& br, Section& sec, int& tableIdExtension) {
    sec.table_id = static_cast<int>(readBits(br, 8));
    sec.section_syntax_indicator = static_cast<int>(readBits(br, 1));
    skipBits(br, 3);
    sec.section_length = static_cast<int>(readBits(br, 12));
    tableIdExtension = static_cast<int>(readBits(br, 16));
    skipBits(br, 2);
    sec.version_number = static_cast<int>(readBits(br, 5));
    sec.current_next_indicator = static_cast<int>(readBits(br, 1));
    sec.section_number = static_cast<int>(readBits(br, 8));
    sec.last_section_number = static_cast<int>(readBits(br, 8));
}

template <class Section>
void clearSectionHeader(Section& sec) {
    sec.table_id = 0;
    sec.section_syntax_indicator = 0;
    sec.section_length = 0;
    sec.version_number = 0;
    sec.current_next_indicator = 0;
    sec.section_number = 0;
    sec.last_section_number = 0;
}

// n reserved bits: all ones, or zeros.
void writeReserved(T_BitReader& bw, int n, CTSStreamParser::ReservedBits reserved) {
    writeBits(bw, n, reserved == CTSStreamParser::ReservedBits::Ones ? (1u << n) - 1 : 0u);
}

template <class Section>
void writeSectionHeader(T_BitReader& bw, int tableId, const Section& sec, int length,
                        int tableIdExtension, CTSStreamParser::ReservedBits reserved) {
    writeBits(bw, 8, static_cast<uint32_t>(tableId));
    writeBits(bw, 1, static_cast<uint32_t>(sec.section_syntax_indicator));
    writeBits(bw, 1, 0);
    writeReserved(bw, 2, reserved);
    writeBits(bw, 12, static_cast<uint32_t>(length));
    writeBits(bw, 16, static_cast<uint32_t>(tableIdExtension));
    writeReserved(bw, 2, reserved);
    writeBits(bw, 5, static_cast<uint32_t>(sec.version_number));
    writeBits(bw, 1, static_cast<uint32_t>(sec.current_next_indicator));
    writeBits(bw, 8, static_cast<uint32_t>(sec.section_number));
    writeBits(bw, 8, static_cast<uint32_t>(sec.last_section_number));
}

// Puts the CRC over the section written at start (its last four bytes); the
// section's size, section_length + 3.
int finishSection(unsigned char* start, int length) {
    ORLEX::Bytes::storeBE32(start + length - 1, tsCrc32(start, length - 1));
    return length + 3;
}

// A raw-buffer section writer at the buffer's write position, which advances.
template <class Write>
int writeAt(ORLEX::CDataBuffer& buf, Write write) {
    int n = write(buf.wr_ptr(), static_cast<int>(buf.space()));
    if (n < 0) {
        return -1;
    }
    buf.wr_ptr(static_cast<unsigned>(n));
    return 0;
}

}  // namespace

int CTSStreamParser::readTSPack(T_TSPack& pack) {
    if (m_cursor.eof()) {
        return -1;
    }
    if (m_cursor.findNextByte(TS_SYNC_BYTE) != 0) {
        return -1;
    }
    if (m_cursor.getUnRead() < TS_PACKET_SIZE) {
        return 1;
    }
    const unsigned char* p = m_cursor.currPtr();
    pack.sync_byte = p[0];
    pack.transport_error_indicator = p[1] >> 7;
    pack.payload_unit_start_indicator = (p[1] >> 6) & 1;
    pack.transport_priority = (p[1] >> 5) & 1;
    pack.PID = ORLEX::Bytes::loadBE16(p + 1) & 0x1FFF;
    pack.transport_scrambling_control = p[3] >> 6;
    pack.adaptation_field_control = (p[3] >> 4) & 3;
    pack.continuity_counter = p[3] & 0x0F;
    int header = 4;
    if (pack.adaptation_field_control == 2 || pack.adaptation_field_control == 3) {
        pack.adaptation_field_length = p[4];
        if (pack.adaptation_field_length > 183) {
            m_cursor.moveNext();
            return -1;
        }
        pack.adaptation_field = p + 5;
        header = pack.adaptation_field_length + 5;
    }
    pack.payload = p + header;
    pack.payload_length = TS_PACKET_SIZE - header;
    m_cursor.skipBytes(TS_PACKET_SIZE);
    return 0;
}

int CTSStreamParser::parseTSPAT(const T_TSPack& pack, T_TS_PAT& pat) {
    if (pack.PID != PAT_PID) {
        return -1;
    }
    resetPAT(pat);
    T_BitReader br;
    sectionReader(pack, br);
    readSectionHeader(br, pat, pat.transport_stream_id);
    if (pat.section_length > kMaxSectionLength || pat.section_length <= 12) {
        return -1;
    }
    int entries = (pat.section_length - 9) / 4;
    // Only entries whose bytes are really present in the packet are taken.
    for (int i = 0; i < entries && bitsLeft(br) >= 32; ++i) {
        T_TS_PAT_Program prog;
        prog.program_number = static_cast<int>(readBits(br, 16));
        skipBits(br, 3);
        prog.PID = static_cast<int>(readBits(br, 13));
        pat.programs.push_back(prog);
    }
    pat.CRC_32 = readBits(br, 32);
    return 0;
}

int CTSStreamParser::parseTSPMT(const T_TSPack& pack, T_TS_PMT& pmt) {
    resetPMT(pmt);
    T_BitReader br;
    sectionReader(pack, br);
    readSectionHeader(br, pmt, pmt.program_number);
    skipBits(br, 3);
    pmt.PCR_PID = static_cast<int>(readBits(br, 13));
    skipBits(br, 4);
    pmt.program_info_length = static_cast<int>(readBits(br, 12));
    skipBits(br, int64_t(pmt.program_info_length) * 8);
    if (pmt.section_length > kMaxSectionLength) {
        return -1;
    }
    int remaining = pmt.section_length - pmt.program_info_length - 9;
    while (remaining > 4 && bitsLeft(br) >= 40) {
        T_TS_PMT_Stream s;
        s.stream_type = static_cast<int>(readBits(br, 8));
        skipBits(br, 3);
        s.elementary_PID = static_cast<int>(readBits(br, 13));
        skipBits(br, 4);
        s.ES_info_length = static_cast<int>(readBits(br, 12));
        skipBits(br, int64_t(s.ES_info_length) * 8);
        remaining -= s.ES_info_length + 5;
        pmt.streams.push_back(s);
    }
    pmt.CRC_32 = readBits(br, 32);
    return 0;
}

int CTSStreamParser::parseAdaptationField(const T_TSPack& pack, T_Adaptation_Field& af) {
    if (pack.adaptation_field_control != 2 && pack.adaptation_field_control != 3) {
        return -1;
    }
    af.adaptation_field_length = pack.adaptation_field_length;
    unsigned flags = 0;
    if (pack.adaptation_field_length > 0 && pack.adaptation_field != nullptr) {
        flags = pack.adaptation_field[0];
    }
    af.discontinuity_indicator = (flags >> 7) & 1;
    af.random_access_indicator = (flags >> 6) & 1;
    af.elementary_stream_priority_indicator = (flags >> 5) & 1;
    af.PCR_flag = (flags >> 4) & 1;
    af.OPCR_flag = (flags >> 3) & 1;
    af.splicing_point_flag = (flags >> 2) & 1;
    af.transport_private_data_flag = (flags >> 1) & 1;
    af.adaptation_field_extension_flag = flags & 1;
    return 0;
}

int CTSStreamParser::writePackHeader(const T_TSPack& pack, ORLEX::CDataBuffer& buf) {
    if (buf.space() < 4) {
        return -1;
    }
    unsigned char* p = buf.wr_ptr();
    p[0] = static_cast<unsigned char>(pack.sync_byte);
    ORLEX::Bytes::storeBE16(
        p + 1, static_cast<uint16_t>(((pack.transport_error_indicator & 1) << 15) |
                                     ((pack.payload_unit_start_indicator & 1) << 14) |
                                     ((pack.transport_priority & 1) << 13) | (pack.PID & 0x1FFF)));
    p[3] = static_cast<unsigned char>(((pack.transport_scrambling_control & 3) << 6) |
                                      ((pack.adaptation_field_control & 3) << 4) |
                                      (pack.continuity_counter & 0x0F));
    buf.wr_ptr(4u);
    return 0;
}

int CTSStreamParser::writePAT(const T_TS_PAT& pat, ORLEX::CDataBuffer& buf) {
    return writeAt(buf, [&pat](unsigned char* p, int n) { return writePAT(pat, p, n); });
}

int CTSStreamParser::writePMT(T_TS_PMT& pmt, ORLEX::CDataBuffer& buf) {
    return writeAt(buf, [&pmt](unsigned char* p, int n) { return writePMT(pmt, p, n); });
}

int CTSStreamParser::writePAT(const T_TS_PAT& pat, unsigned char* data, int length,
                              ReservedBits reserved) {
    int len = pat.section_length;
    if (len <= 12 || len > kMaxSectionLength || data == nullptr || length < len + 3) {
        return -1;
    }
    T_BitReader bw;
    bitInitWrite(bw, data, len + 3);
    writeSectionHeader(bw, 0, pat, len, pat.transport_stream_id, reserved);
    // Programs beyond the declared length are not written: the section stays
    // exactly section_length + 3 bytes.
    size_t room = static_cast<size_t>(len - 9) / 4;
    for (size_t i = 0; i < pat.programs.size() && i < room; ++i) {
        writeBits(bw, 16, static_cast<uint32_t>(pat.programs[i].program_number));
        writeReserved(bw, 3, reserved);
        writeBits(bw, 13, static_cast<uint32_t>(pat.programs[i].PID));
    }
    return finishSection(data, len);
}

int CTSStreamParser::writePMT(T_TS_PMT& pmt, unsigned char* data, int length,
                              ReservedBits reserved) {
    int len = pmt.program_info_length + 13;
    for (const T_TS_PMT_Stream& s : pmt.streams) {
        len += s.ES_info_length + 5;
    }
    pmt.section_length = len;
    if (len > kMaxSectionLength || data == nullptr || length < len + 3) {
        return -1;
    }
    T_BitReader bw;
    bitInitWrite(bw, data, len + 3);
    writeSectionHeader(bw, pmt.table_id, pmt, len, pmt.program_number, reserved);
    writeReserved(bw, 3, reserved);
    writeBits(bw, 13, static_cast<uint32_t>(pmt.PCR_PID));
    writeReserved(bw, 4, reserved);
    writeBits(bw, 12, static_cast<uint32_t>(pmt.program_info_length));
    // Descriptor bytes are not written (callers give lengths of 0); a non-zero
    // length gets 0xFF filler so the section still has the declared size.
    for (int i = 0; i < pmt.program_info_length; ++i) {
        writeBits(bw, 8, 0xFF);
    }
    for (const T_TS_PMT_Stream& s : pmt.streams) {
        writeBits(bw, 8, static_cast<uint32_t>(s.stream_type));
        writeReserved(bw, 3, reserved);
        writeBits(bw, 13, static_cast<uint32_t>(s.elementary_PID));
        writeReserved(bw, 4, reserved);
        writeBits(bw, 12, static_cast<uint32_t>(s.ES_info_length));
        for (int i = 0; i < s.ES_info_length; ++i) {
            writeBits(bw, 8, 0xFF);
        }
    }
    return finishSection(data, len);
}

void CTSStreamParser::resetPAT(T_TS_PAT& pat) {
    clearSectionHeader(pat);
    pat.transport_stream_id = 0;
    pat.programs.clear();
    pat.CRC_32 = 0;
}

void CTSStreamParser::resetPMT(T_TS_PMT& pmt) {
    clearSectionHeader(pmt);
    pmt.program_number = 0;
    pmt.PCR_PID = 0;
    pmt.program_info_length = 0;
    pmt.streams.clear();
    pmt.CRC_32 = 0;
}

}  // namespace Media
}  // namespace ORLEX
