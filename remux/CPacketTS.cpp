#include "remux/CPacketTS.h"

#include <cstring>

#include "bedrock/ByteOrder.h"
#include "muxcore/CTSStreamParser.h"
#include "remux/MpegTime.h"

namespace ORLEX {
namespace Media {

namespace {

constexpr int kVideoPesHeader = 19;
constexpr int kAudioPesHeader = 14;
constexpr int kFirstPayload = TS_PACKET_SIZE - 12;  // header, AF with PCR
constexpr int kNextPayload = TS_PACKET_SIZE - 6;    // header, AF flags only
constexpr int kProgramNumber = 1;
constexpr int kTransportStreamId = 1;

// The first four bytes of a packet: sync byte, payload_unit_start_indicator with
// the PID, and the adaptation field control with the continuity counter.
unsigned char* putPacketHeader(unsigned char* p, bool start, uint16_t pid, unsigned control,
                               unsigned cc) {
    p[0] = TS_SYNC_BYTE;
    ORLEX::Bytes::storeBE16(p + 1, static_cast<uint16_t>((start ? 0x4000 : 0) | (pid & 0x1FFF)));
    p[3] = static_cast<unsigned char>(control << 4 | (cc & 0x0F));
    return p + 4;
}

}  // namespace

unsigned char CPacketTS::videoStreamType(int codec) {
    return codec == kVideoH265 ? 0x24 : 0x1B;
}

unsigned char CPacketTS::audioStreamType(int codec) {
    switch (codec) {
        case kAudioG711A:
            return 0x90;
        case kAudioG711U:
            return 0x91;
        case kAudioAac:
            return 0x0F;
        default:
            return 0x06;  // PES private data: no standard type for raw PCM
    }
}

void CPacketTS::updateClock(Stream& s, uint64_t pts) {
    if (s.prevPts == 0) {
        s.prevPts = pts;
        s.clock = pts * 90;
        s.pcr = s.pcrClock.next(s.clock, s.discontinuity);
        return;
    }
    // A jump (backwards or over a second) advances by 40 ms only, keeping the
    // clock monotonic for players.
    int32_t d = static_cast<int32_t>(static_cast<uint32_t>(pts - s.prevPts));
    if (d >= 0 && d <= 1000) {
        s.clock += static_cast<uint64_t>(d) * 90;
    } else {
        s.clock += 3600;
    }
    s.prevPts = pts;
    s.pcr = s.pcrClock.next(s.clock, s.discontinuity);
}

unsigned char* CPacketTS::putPsiPacket(unsigned char* p, uint16_t pid, bool pmt) {
    unsigned char* s = putPacketHeader(p, true, pid, 1, m_psiCc);
    *s++ = 0x00;  // pointer_field
    const int room = static_cast<int>(p + TS_PACKET_SIZE - s);
    int n;
    if (pmt) {
        // Each stream carries the type of its codec; audio is listed only when it was
        // set up, so that readers do not wait for a stream that never comes.
        T_TS_PMT table;
        table.program_number = kProgramNumber;
        table.PCR_PID = kVideoPid;
        table.streams.push_back({videoStreamType(m_videoCodec), kVideoPid, 0});
        if (m_audioCodec != -1) {
            table.streams.push_back({audioStreamType(m_audioCodec), kAudioPid, 0});
        }
        n = CTSStreamParser::writePMT(table, s, room, CTSStreamParser::ReservedBits::Zeros);
    } else {
        T_TS_PAT table;
        table.transport_stream_id = kTransportStreamId;
        table.programs.push_back({kProgramNumber, kPmtPid});
        table.section_length = 13;
        n = CTSStreamParser::writePAT(table, s, room, CTSStreamParser::ReservedBits::Zeros);
    }
    std::memset(s + n, 0xFF, static_cast<size_t>(room - n));
    return p + TS_PACKET_SIZE;
}

int64_t CPacketTS::packetBytes(int pesHeader, int length, bool psi) {
    int64_t packets = 0;
    if (length > 0) {
        int64_t rest = int64_t(pesHeader) + length - kFirstPayload;
        packets = 1 + (rest > 0 ? (rest + kNextPayload - 1) / kNextPayload : 0);
    }
    return (packets + (psi ? 2 : 0)) * TS_PACKET_SIZE;
}

unsigned char* CPacketTS::packetise(unsigned char* p, Stream& s, uint16_t pid,
                                    const unsigned char* pes, int pesLength,
                                    const unsigned char* data, int length, bool random) {
    bool first = true;
    int left = length;
    while (left > 0) {
        int r = left + (first ? pesLength : 0);
        int fixed = first ? 12 : 6;
        putPacketHeader(p, first, pid, 3, s.cc);
        ++s.cc;
        int afl = fixed + r <= 187 ? 183 - r : fixed - 5;
        p[4] = static_cast<unsigned char>(afl);
        unsigned char* q = p + 6;
        if (first) {
            p[5] =
                static_cast<unsigned char>((s.discontinuity ? 0x80 : 0) | (random ? 0x70 : 0x30));
            uint64_t base = s.pcr;
            q[0] = static_cast<unsigned char>(base >> 25);
            q[1] = static_cast<unsigned char>(base >> 17);
            q[2] = static_cast<unsigned char>(base >> 9);
            q[3] = static_cast<unsigned char>(base >> 1);
            q[4] = static_cast<unsigned char>((base & 1) << 7);
            q[5] = 0x00;
            q += 6;
        } else {
            p[5] = 0x20;
        }
        unsigned char* payload = p + 5 + afl;
        memset(q, 0xFF, static_cast<size_t>(payload - q));
        if (first) {
            memcpy(payload, pes, pesLength);
            payload += pesLength;
        }
        int take = static_cast<int>(p + TS_PACKET_SIZE - payload);
        memcpy(payload, data, take);
        data += take;
        left -= take;
        p += TS_PACKET_SIZE;
        first = false;
    }
    return p;
}

int CPacketTS::writeVideo(const unsigned char* data, int length, uint64_t pts, int frameType) {
    if (!m_videoBuffer || length < 0 || (length > 0 && data == nullptr)) {
        return -1;
    }
    bool iframe = frameType == 0;
    if (packetBytes(kVideoPesHeader, length, iframe) > kVideoBufferSize) {
        return -1;
    }
    updateClock(m_video, pts);
    unsigned char* p = m_videoBuffer.get();
    if (iframe) {
        p = putPsiPacket(p, PAT_PID, false);
        p = putPsiPacket(p, kPmtPid, true);
        ++m_psiCc;
    }
    unsigned char pes[kVideoPesHeader] = {0x00, 0x00, 0x01, 0xE0, 0x00, 0x00, 0x80, 0xC0, 0x0A};
    putPesTime(pes + 9, 0x3, m_video.clock + PcrClock::kPtsLead);
    putPesTime(pes + 14, 0x1, m_video.clock + PcrClock::kPtsLead);
    p = packetise(p, m_video, kVideoPid, pes, kVideoPesHeader, data, length, iframe);
    m_videoLength = static_cast<int>(p - m_videoBuffer.get());
    return flush(m_videoBuffer.get(), m_videoLength);
}

int CPacketTS::writeAudio(const unsigned char* data, int length, uint64_t pts) {
    if (!m_audioBuffer || length < 0 || (length > 0 && data == nullptr)) {
        return -1;
    }
    if (packetBytes(kAudioPesHeader, length, false) > kAudioBufferSize) {
        return -1;
    }
    updateClock(m_audio, pts);
    unsigned char pes[kAudioPesHeader] = {0x00, 0x00, 0x01, 0xC0, 0x00, 0x00, 0x80, 0x80, 0x05};
    putPesTime(pes + 9, 0x2, m_audio.clock + PcrClock::kPtsLead);
    unsigned char* p = packetise(m_audioBuffer.get(), m_audio, kAudioPid, pes, kAudioPesHeader,
                                 data, length, false);
    m_audioLength = static_cast<int>(p - m_audioBuffer.get());
    return flush(m_audioBuffer.get(), m_audioLength);
}

int CPacketTS::flush(const unsigned char* data, int length) {
    if (!m_fileOpen) {
        return 0;
    }
    return writeFile(data, static_cast<size_t>(length)) ? 0 : -1;
}

}  // namespace Media
}  // namespace ORLEX
