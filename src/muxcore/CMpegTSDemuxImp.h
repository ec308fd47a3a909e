#pragma once

#include <cstdint>

#include "muxcore/CDemuxImp.h"
#include "muxcore/CTSStreamParser.h"
#include "muxcore/MuxcoreExport.h"

namespace ORLEX {
namespace Media {

// MPEG-2 transport stream demultiplexer: follows PAT and PMT, picks the first
// video stream and hands each access unit to the owner NAL unit by NAL unit.
// Audio is not delivered. One thread; the owner is called during input/flush.
class MUXCORE_API CMpegTSDemuxImp : public CDemuxImp {
public:
    CMpegTSDemuxImp();

    // One or more whole 188-byte packets; an incomplete last packet is dropped. 0.
    int input(const unsigned char* data, int length) override;
    // Delivers the last gathered access unit (end of stream). 0.
    int flush() override;

private:
    // One packet, sent to its table or stream by PID, as FFmpeg's mpegts
    // handle_packet sends it to the filter of ts->pids[pid].
    void handlePacket(const T_TSPack& pack);
    // PID 0: the program association table replaces the current one.
    void handlePat(const T_TSPack& pack);
    // A PMT PID of the PAT: the current PMT; the first video stream is chosen.
    void handlePmt(const T_TSPack& pack);
    // A stream of the PMT: video is gathered into units, delivered at the next PES start.
    void handlePes(const T_TSPack& pack);
    // PES start on the video PID: the gathered unit goes out, then the new
    // header's time stamp is taken. Points payload at the bytes behind the header.
    void startPes(const T_TSPack& pack, const unsigned char*& payload, int& payloadLength);
    // Stream type of the PID in the current PMT, -1 when it is not listed.
    int streamTypeOf(int pid) const;
    bool isPmtPid(int pid) const;

    CTSStreamParser m_parser;
    T_TSPack m_pack;
    T_TS_PAT m_pat;
    T_TS_PMT m_pmt;
    int m_videoEncodeType = 0;
    int m_videoPid = -1;
    uint64_t m_pts = 0;
    // Set when an access unit did not fit the video buffer: the rest of it is
    // dropped until the next PES starts, so no unit with a gap is delivered.
    bool m_discardUnit = false;
};

}  // namespace Media
}  // namespace ORLEX
