#pragma once

#include <cstdint>
#include <vector>

#include "muxcore/CAVIOBuffer.h"
#include "muxcore/MuxcoreExport.h"
#include "muxcore/TsConstants.h"

namespace ORLEX {
class CDataBuffer;

namespace Media {

// One 188-byte transport packet as read; pointers point into the loaded buffer.
struct T_TSPack {
    int sync_byte = TS_SYNC_BYTE;
    int transport_error_indicator = 0;
    int payload_unit_start_indicator = 0;
    int transport_priority = 0;
    int PID = 0;
    int transport_scrambling_control = 0;
    int adaptation_field_control = 0;
    int continuity_counter = 0;
    int adaptation_field_length = 0;
    const unsigned char* adaptation_field = nullptr;  // byte after the length byte
    const unsigned char* payload = nullptr;
    int payload_length = 0;
};

struct T_TS_PAT_Program {
    int program_number = 0;
    int PID = 0;
};

struct T_TS_PAT {
    int table_id = 0;
    int section_syntax_indicator = 1;
    int section_length = 0;
    int transport_stream_id = 0;
    int version_number = 0;
    int current_next_indicator = 1;
    int section_number = 0;
    int last_section_number = 0;
    std::vector<T_TS_PAT_Program> programs;
    uint32_t CRC_32 = 0;
};

struct T_TS_PMT_Stream {
    int stream_type = 0;
    int elementary_PID = 0;
    int ES_info_length = 0;
};

struct T_TS_PMT {
    int table_id = 2;
    int section_syntax_indicator = 1;
    int section_length = 0;
    int program_number = 0;
    int version_number = 0;
    int current_next_indicator = 1;
    int section_number = 0;
    int last_section_number = 0;
    int PCR_PID = 0;
    int program_info_length = 0;
    std::vector<T_TS_PMT_Stream> streams;
    uint32_t CRC_32 = 0;
};

struct T_Adaptation_Field {
    int adaptation_field_length = 0;
    int discontinuity_indicator = 0;
    int random_access_indicator = 0;
    int elementary_stream_priority_indicator = 0;
    int PCR_flag = 0;
    int OPCR_flag = 0;
    int splicing_point_flag = 0;
    int transport_private_data_flag = 0;
    int adaptation_field_extension_flag = 0;
};

// Reads transport packets from a loaded buffer and reads/writes the packet
// header, PAT and PMT sections. Section CRCs are stored, not verified. Not
// thread safe; the buffer belongs to the caller.
class MUXCORE_API CTSStreamParser {
public:
    CTSStreamParser() = default;
    virtual ~CTSStreamParser() = default;

    void load(const unsigned char* data, int length) { m_cursor.set(data, length); }
    void load(const CAVIOBuffer& cursor) { m_cursor = cursor; }
    bool eof() const { return m_cursor.eof(); }

    // Next packet from the next 0x47 byte: 0 read; 1 fewer than 188 bytes left (cursor
    // stays on the sync byte); -1 at the end, or on an adaptation field length above
    // 183 (the cursor then moves one byte past that sync byte so the next call resyncs).
    int readTSPack(T_TSPack& pack);

    // PAT section of a PID 0 packet into pat (reset first). 0 or -1.
    static int parseTSPAT(const T_TSPack& pack, T_TS_PAT& pat);
    // PMT section of the packet (the caller matched the PID) into pmt. 0 or -1.
    static int parseTSPMT(const T_TSPack& pack, T_TS_PMT& pmt);
    // Length and the eight flags of the packet's adaptation field. 0 or -1.
    static int parseAdaptationField(const T_TSPack& pack, T_Adaptation_Field& af);

    // How the section writers fill the reserved bits: with ones, as the standard
    // asks, or with zeros (the layout of remux's transport-stream recordings).
    enum class ReservedBits { Ones, Zeros };

    // Writes the 4-byte packet header at the buffer's write position. 0, -1 no room.
    static int writePackHeader(const T_TSPack& pack, ORLEX::CDataBuffer& buf);
    // Writes the PAT section (no pointer_field) with its CRC. 0, -1 bad length or no room.
    static int writePAT(const T_TS_PAT& pat, ORLEX::CDataBuffer& buf);
    // Writes the PMT section (no descriptors) with its CRC; sets pmt.section_length.
    static int writePMT(T_TS_PMT& pmt, ORLEX::CDataBuffer& buf);
    // The same two into length bytes at data: the section's size (section_length + 3),
    // or -1 with nothing written.
    static int writePAT(const T_TS_PAT& pat, unsigned char* data, int length,
                        ReservedBits reserved = ReservedBits::Ones);
    static int writePMT(T_TS_PMT& pmt, unsigned char* data, int length,
                        ReservedBits reserved = ReservedBits::Ones);

    static void resetPAT(T_TS_PAT& pat);
    static void resetPMT(T_TS_PMT& pmt);

private:
    CAVIOBuffer m_cursor;
};

}  // namespace Media
}  // namespace ORLEX
