#include "muxcore/CMpegTSMuxImp.h"

#include <cstring>

#include "bedrock/CDataBuffer.h"
#include "bedrock/Logging.h"
#include "muxcore/StreamType.h"

namespace ORLEX {
namespace Media {

namespace {

constexpr int kPesBytes = 20;  // PES header with PTS (14) + access unit delimiter (6)
constexpr uint64_t kPtsMask = (uint64_t(1) << 33) - 1;
const unsigned char kAud[6] = {0x00, 0x00, 0x00, 0x01, 0x09, 0xF0};

}  // namespace

CMpegTSMuxImp::CMpegTSMuxImp()
    : m_psiBuf(new ORLEX::CDataBuffer(TS_PACKET_SIZE)),
      m_headerBuf(new ORLEX::CDataBuffer(TS_PACKET_SIZE)),
      m_pesBuf(new ORLEX::CDataBuffer(TS_PACKET_SIZE)),
      m_frameBuf(new ORLEX::CDataBuffer()) {
    m_header.sync_byte = TS_SYNC_BYTE;
    m_pat.transport_stream_id = 1;
    m_pat.version_number = 0;
    m_pat.current_next_indicator = 1;
    m_pat.programs.push_back({1, m_pmtPid});
    m_pat.section_length = 13;
    m_pmt.table_id = 2;
    m_pmt.program_number = 1;
    m_pmt.PCR_PID = m_firstPid;
    m_pmt.version_number = 0;
    m_pmt.current_next_indicator = 1;
    m_pmt.program_info_length = 0;
}

CMpegTSMuxImp::~CMpegTSMuxImp() = default;

int CMpegTSMuxImp::addMedia(const T_MediaInfo& info) {
    int streamType = getStreamType(info.mediaType, info.encodeType);
    // input() carries H.264 only: any other kind would be announced in the PMT
    // and never get a packet, which players report as a broken stream.
    if (streamType == -1 || info.mediaType != 1 || info.encodeType != 2) {
        ORLEX_LOG_DEBUG("unsupported media encode,mediaType=" << info.mediaType
                                                              << " encodeType=" << info.encodeType);
        return -1;
    }
    Stream s;
    s.stream = info.stream;
    s.pid = m_firstPid + static_cast<int>(m_streams.size());
    s.encodeType = info.encodeType;
    s.streamType = streamType;
    s.streamId = info.mediaType == 1 ? 0xE0 : 0xC0;
    s.pes.stream_id = s.streamId;
    s.pes.marker_bits = 2;
    s.pes.PTS_DTS_flags = 2;
    s.pes.PES_header_data_length = 5;
    m_streams.push_back(s);
    m_pmt.streams.push_back({streamType, s.pid, 0});
    return 0;
}

int CMpegTSMuxImp::nextCc(Stream& s) {
    if (s.cc == 255) {
        s.cc = 0;
    }
    int cc = s.cc;
    s.cc = (s.cc + 1) & 0x0F;
    return cc;
}

void CMpegTSMuxImp::writeHeader(Stream& s, int pusi, int afLength, const Pcr* pcr) {
    m_header.payload_unit_start_indicator = pusi;
    m_header.PID = s.pid;
    m_header.adaptation_field_control = afLength >= 0 ? 3 : 1;
    m_header.continuity_counter = nextCc(s);
    CTSStreamParser::writePackHeader(m_header, *m_headerBuf);
    if (afLength < 0) {
        return;
    }
    unsigned char* p = m_headerBuf->wr_ptr();
    p[0] = static_cast<unsigned char>(afLength);
    if (afLength > 0) {
        p[1] = 0;
        int used = 1;
        if (pcr != nullptr) {
            p[1] = static_cast<unsigned char>((pcr->discontinuity ? 0x80 : 0) |
                                              (pcr->randomAccess ? 0x40 : 0) | 0x10);
            // base 33 bits, 6 reserved bits (all ones), extension 0
            const uint64_t base = pcr->base;
            p[2] = static_cast<unsigned char>(base >> 25);
            p[3] = static_cast<unsigned char>(base >> 17);
            p[4] = static_cast<unsigned char>(base >> 9);
            p[5] = static_cast<unsigned char>(base >> 1);
            p[6] = static_cast<unsigned char>(((base & 1) << 7) | 0x7E);
            p[7] = 0x00;
            used += 6;
        }
        if (afLength > used) {
            std::memset(p + 1 + used, 0xFF, static_cast<size_t>(afLength - used));
        }
    }
    m_headerBuf->wr_ptr(static_cast<unsigned>(afLength + 1));
}

void CMpegTSMuxImp::emitPsi() {
    int cc = m_psiCc;
    m_psiCc = (m_psiCc + 1) & 0x0F;
    for (int table = 0; table < 2; ++table) {
        m_psiBuf->reset();
        T_TSPack h;
        h.payload_unit_start_indicator = 1;
        h.PID = table == 0 ? PAT_PID : m_pmtPid;
        h.adaptation_field_control = 1;
        h.continuity_counter = cc;
        CTSStreamParser::writePackHeader(h, *m_psiBuf);
        m_psiBuf->write(static_cast<unsigned char>(0));  // pointer_field
        if (table == 0) {
            m_pat.section_length = 4 * static_cast<int>(m_pat.programs.size()) + 9;
            CTSStreamParser::writePAT(m_pat, *m_psiBuf);
        } else {
            CTSStreamParser::writePMT(m_pmt, *m_psiBuf);
        }
        m_psiBuf->write_n(0xFF, m_psiBuf->space());
        m_psiBuf->setNext(nullptr);
        if (m_owner) {
            m_owner->onMuxPacket(m_psiBuf.get());
        }
    }
}

void CMpegTSMuxImp::emit(ORLEX::CDataBuffer* first) {
    if (m_packetCount % 40 == 0) {
        emitPsi();
    }
    ++m_packetCount;
    if (m_owner) {
        m_owner->onMuxPacket(first);
    }
    m_headerBuf->reset();
    m_headerBuf->setNext(nullptr);
    if (m_pesBuf->next() != nullptr) {  // only the first packet of a frame has it
        m_pesBuf->reset();
        m_pesBuf->setNext(nullptr);
    }
    m_frameBuf->setNext(nullptr);  // re-pointed (offsets 0) by set() for each packet
}

int CMpegTSMuxImp::input(T_MediaFrameInfo& frame) {
    Stream* s = nullptr;
    for (Stream& c : m_streams) {
        if (c.stream == frame.stream) {
            s = &c;
            break;
        }
    }
    if (s == nullptr || frame.encodeType != 2 || frame.data == nullptr || frame.length <= 0) {
        return -1;
    }
    const int nal = frame.nal;
    // The chain only reads the frame; CDataBuffer wants a mutable pointer.
    unsigned char* data = const_cast<unsigned char*>(frame.data);
    int left = frame.length;
    if (nal == 5) {
        m_packetCount = 0;
    }
    const uint64_t pts = (frame.pts + kPtsDelay) & kPtsMask;
    Pcr clock;
    if (s->pid == m_pmt.PCR_PID) {
        bool restarted = false;
        clock.base = m_pcrClock.next(frame.pts, restarted);
        m_discontinuity = m_discontinuity || restarted;
    }

    CPSStreamParser::writePESPacket(s->pes, *m_pesBuf);
    CPSStreamParser::writePTSDTS(2, pts, 0, *m_pesBuf);
    m_pesBuf->write(kAud, sizeof(kAud));

    // First packet.
    bool vcl = nal >= 1 && nal <= 5;
    bool pcr = vcl && s->pid == m_pmt.PCR_PID;
    int chunk;
    if (pcr) {
        const int room = TS_PAYLOAD_SIZE - 8 - kPesBytes;  // 8: adaptation field with PCR
        chunk = left < room ? left : room;
        clock.randomAccess = nal == 5;
        clock.discontinuity = m_discontinuity;
        m_discontinuity = false;
        writeHeader(*s, 1, 7 + (room - chunk), &clock);
    } else if (kPesBytes + left >= TS_PAYLOAD_SIZE) {
        chunk = TS_PAYLOAD_SIZE - kPesBytes;
        writeHeader(*s, 1, -1, nullptr);
    } else {
        chunk = left;
        writeHeader(*s, 1, TS_PAYLOAD_SIZE - 1 - (kPesBytes + left), nullptr);
    }
    m_frameBuf->set(data, static_cast<unsigned>(chunk), false);
    m_frameBuf->wr_ptr(static_cast<unsigned>(chunk));
    m_headerBuf->setNext(m_pesBuf.get());
    m_pesBuf->setNext(m_frameBuf.get());
    emit(m_headerBuf.get());
    data += chunk;
    left -= chunk;

    while (left > 0) {
        chunk = left < TS_PAYLOAD_SIZE ? left : TS_PAYLOAD_SIZE;
        writeHeader(*s, 0, chunk == TS_PAYLOAD_SIZE ? -1 : TS_PAYLOAD_SIZE - 1 - chunk, nullptr);
        m_frameBuf->set(data, static_cast<unsigned>(chunk), false);
        m_frameBuf->wr_ptr(static_cast<unsigned>(chunk));
        m_headerBuf->setNext(m_frameBuf.get());
        emit(m_headerBuf.get());
        data += chunk;
        left -= chunk;
    }
    return 0;
}

}  // namespace Media
}  // namespace ORLEX
