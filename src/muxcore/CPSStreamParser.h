#pragma once

#include <cstdint>

#include "muxcore/CAVIOBuffer.h"
#include "muxcore/MuxcoreExport.h"

namespace ORLEX {
class CDataBuffer;

namespace Media {

// One PES header as read or to be written; pointers point into the caller's buffer.
struct AV_PES_Pakcet {
    int stream_id = 0;
    int PES_packet_length = 0;  // 0 = unbounded
    int marker_bits = 0;        // written before the scrambling control (2 = '10')
    int PES_scrambling_control = 0;
    int PES_priority = 0;
    int data_alignment_indicator = 0;
    int copyright = 0;
    int original_or_copy = 0;
    int PTS_DTS_flags = 0;  // 2 PTS, 3 PTS and DTS
    int ESCR_flag = 0;
    int ES_rate_flag = 0;
    int DSM_trick_mode_flag = 0;
    int additional_copy_info_flag = 0;
    int PES_CRC_flag = 0;
    int PES_extension_flag = 0;
    int PES_header_data_length = 0;
    const unsigned char* optional_fields = nullptr;  // after the header-length byte
    const unsigned char* payload = nullptr;
    int expected_payload_length = 0;  // set when PES_packet_length is not 0
    int payload_length = 0;           // payload bytes present
};

struct PS_Pack_Header {
    uint64_t system_clock_reference_base = 0;
    int system_clock_reference_extension = 0;
    int program_mux_rate = 0;
    int pack_stuffing_length = 0;
};

struct PS_System_Header_Stream {
    int stream_id = 0;
    int P_STD_buffer_bound_scale = 0;
    int P_STD_buffer_size_bound = 0;
};

struct PS_System_Header {
    int header_length = 0;
    int rate_bound = 0;
    int audio_bound = 0;
    int fixed_flag = 0;
    int CSPS_flag = 0;
    int system_audio_lock_flag = 0;
    int system_video_lock_flag = 0;
    int video_bound = 0;
    int packet_rate_restriction_flag = 0;
    PS_System_Header_Stream streams[4];
    int stream_count = 0;
};

struct PSM_Entry {
    int stream_type = 0;
    int elementary_stream_id = 0;
    int elementary_stream_info_length = 0;
};

struct PSM_Header {
    int program_stream_map_length = 0;
    int current_next_indicator = 0;
    int program_stream_map_version = 0;
    int program_stream_info_length = 0;
    int elementary_stream_map_length = 0;
    PSM_Entry entries[4];
    int CRC_32 = 0;
    int entry_count = 0;
};

// Walks an MPEG-2 program stream in one loaded buffer and returns its PES
// packets one by one, remembering the last pack header, system header and
// PSM. The buffer belongs to the caller and must outlive the walk. Not
// thread safe.
class MUXCORE_API CPSStreamParser {
public:
    CPSStreamParser() = default;
    CPSStreamParser(const unsigned char* data, int length) : m_cursor(data, length) {}
    virtual ~CPSStreamParser() = default;
    CPSStreamParser(const CPSStreamParser&) = default;
    CPSStreamParser& operator=(const CPSStreamParser&) = default;

    // Points at a new buffer and forgets the headers and PSM of the previous one.
    void load(const unsigned char* data, int length);
    PS_Pack_Header& getPackHeader() { return m_packHeader; }
    PS_System_Header& getSystemHeader() { return m_systemHeader; }
    PSM_Header& getPSMHeader() { return m_psm; }
    bool hasPSM() const { return m_hasPSM; }

    // Next PES packet: 0 whole, 1 cut short by the buffer end (the part present),
    // -1 no further packet.
    int readPESPacket(AV_PES_Pakcet& packet);
    // One PES header from bytes that start at the length field (or at 00 00 01 id).
    // 0 whole payload present, 1 cut short, -1 unreadable.
    static int readPESPacket(AV_PES_Pakcet& packet, const unsigned char* data, int length);
    // First offset of 00 00 01 with a byte after it, -1 when none.
    static int findStartPrefix(const unsigned char* data, int length);
    // The fourth byte when data begins with 00 00 01, else -1 (data holds 4 bytes).
    static int readStartCode(const unsigned char* data);
    // Writes the 9-byte PES header at the write position. 0, -1 no room.
    static int writePESPacket(const AV_PES_Pakcet& packet, ORLEX::CDataBuffer& buf);
    // Writes the PTS (flags 2) or PTS and DTS (flags 3). 0, -1 other flags or no room.
    static int writePTSDTS(int flags, uint64_t pts, uint64_t dts, ORLEX::CDataBuffer& buf);
    // 33-bit time stamp of a 5-byte PES time field.
    static uint64_t readTimeStamp(const unsigned char* p);

protected:
    int parsePackHeader();
    int parseSystemHeader();
    int parseProgramStreamMap();
    uint64_t readClockReference();

private:
    int findNextStartCode();

    CAVIOBuffer m_cursor;
    PS_Pack_Header m_packHeader;
    PS_System_Header m_systemHeader;
    PSM_Header m_psm;
    bool m_hasPSM = false;
};

}  // namespace Media
}  // namespace ORLEX
