#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

#include "muxcore/CDemuxImp.h"
#include "muxcore/CTSStreamParser.h"
#include "muxcore/MuxcoreExport.h"

namespace ORLEX {
namespace Media {

// MPEG-2 transport stream demultiplexer: follows PAT and the PMT of each
// program, picks one video stream and hands each access unit to the owner NAL
// unit by NAL unit. Audio is not delivered. One thread; the owner is called
// during input/flush.
//
// Limits a caller can meet:
// - input may be cut anywhere: the bytes of an incomplete packet are kept for
//   the next call; after bytes that are not packets, reading resumes at a sync
//   byte that has another 188 bytes further on;
// - an access unit above 512 KiB (the video buffer's limit) is dropped whole;
// - the video followed is that of the first program in PAT order that has a
//   video stream (or of the program setProgram names), chosen once;
// - the last access unit is delivered by the next PES start or by flush().
class MUXCORE_API CMpegTSDemuxImp : public CDemuxImp {
public:
    CMpegTSDemuxImp();

    // Transport stream bytes, cut anywhere. 0.
    int input(const unsigned char* data, int length) override;
    // Delivers the last gathered access unit (end of stream). 0.
    int flush() override;
    // The program whose video is followed (program_number), 0 for the first
    // program in PAT order with a video stream. Takes effect while none is chosen.
    void setProgram(int programNumber) override { m_program = programNumber; }

private:
    // Whole packets out of input cut anywhere: synchronised, a packet is taken
    // where the previous one ended when it starts with the sync byte; otherwise
    // (at the start and after garbage) at a sync byte with another 188 bytes on.
    void takeCarried(const unsigned char* data, size_t n, size_t& pos);
    void takeInPlace(const unsigned char* data, size_t n, size_t pos);
    void carry(const unsigned char* from, size_t n);

    // One packet, sent to its table or stream by PID, as FFmpeg's mpegts
    // handle_packet sends it to the filter of ts->pids[pid].
    void handlePacket(const unsigned char* packet);
    // PID 0: the program association table replaces the current one.
    void handlePat(const T_TSPack& pack);
    // A PMT PID of the PAT: that program's PMT is kept; the video is chosen.
    void handlePmt(const T_TSPack& pack);
    // The chosen video PID: gathered into units, delivered at the next PES start.
    void handlePes(const T_TSPack& pack);
    // PES start on the video PID: the gathered unit goes out, then the header
    // of the new PES is read, from this packet or gathered over the next ones.
    // Points payload at the bytes behind the header (none while it is gathered).
    void startPes(const unsigned char*& payload, int& payloadLength);
    void gatherPesHeader(const unsigned char*& payload, int& payloadLength);
    // Time stamp of a PES header (the bytes from 00 00 01 on, header included).
    void takePesTime(int ptsDtsFlags, int headerDataLength, const unsigned char* fields,
                     const unsigned char* end);
    void appendVideo(const unsigned char* payload, int payloadLength);
    // Chooses the program and its video stream once their PMTs are known.
    void chooseVideo();
    bool isPmtPid(int pid) const;

    CTSStreamParser m_parser;
    T_TS_PAT m_pat;
    // The PMT of each program (program_number), as last received.
    std::map<int, T_TS_PMT> m_pmts;
    // A PMT came again: every program's PMT that is sent has been seen.
    bool m_pmtCycleSeen = false;
    int m_program = 0;
    int m_chosenProgram = -1;
    int m_videoEncodeType = 0;
    int m_videoPid = -1;
    // The chosen program's current PMT still lists the video PID.
    bool m_videoListed = false;
    uint64_t m_pts = 0;
    // Set when an access unit did not fit the video buffer: the rest of it is
    // dropped until the next PES starts, so no unit with a gap is delivered.
    bool m_discardUnit = false;

    // Packet assembly: bytes of a packet not complete yet (synchronised), or
    // from a candidate sync byte on (searching, up to one packet and the next
    // sync byte).
    bool m_synced = false;
    std::array<unsigned char, TS_PACKET_SIZE + 1> m_carry{};
    size_t m_carried = 0;

    // A PES header that runs over the end of its packet, gathered here
    // (9 fixed bytes and up to 255 bytes of header data).
    std::array<unsigned char, 9 + 255> m_pesHeader{};
    size_t m_pesHeaderBytes = 0;
    bool m_gatheringHeader = false;
};

}  // namespace Media
}  // namespace ORLEX
