#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "muxcore/CMuxImp.h"
#include "muxcore/CPSStreamParser.h"
#include "muxcore/CTSStreamParser.h"
#include "muxcore/MuxcoreExport.h"
#include "muxcore/PcrClock.h"

namespace ORLEX {
namespace Media {

// H.264 into MPEG-2 transport packets: PAT and PMT of one program, one PES
// per frame with an access unit delimiter in front, PCR on the video PID.
// Frame bytes are never copied: each packet is a chain of header buffers
// and a buffer pointing into the caller's frame.
class MUXCORE_API CMpegTSMuxImp : public CMuxImp {
public:
    // PTS runs this far (90 kHz ticks, 200 ms) ahead of the PCR, so that a
    // decoder model has time to receive a picture before showing it. The PCR
    // follows the largest frame time so far (PcrClock): it never goes back
    // when frames come in decode order with B-frames.
    static constexpr uint64_t kPtsDelay = PcrClock::kPtsLead;

    CMpegTSMuxImp();
    ~CMpegTSMuxImp() override;

    // Packets of the frame go to the owner during the call. 0; -1 for an unknown
    // stream, an encode type other than 2 (H.264) or no bytes.
    int input(T_MediaFrameInfo& frame) override;
    // Adds an H.264 video stream (PID 256 + streams before). 0; -1 for any stream
    // kind the multiplexer cannot carry.
    int addMedia(const T_MediaInfo& info) override;

private:
    struct Stream {
        int stream = 0;
        int pid = 0;
        int encodeType = 0;
        int streamType = 0;
        int streamId = 0;
        int cc = 255;  // 255: no packet sent yet
        AV_PES_Pakcet pes;
    };

    void emit(ORLEX::CDataBuffer* first);
    void emitPsi();
    int nextCc(Stream& s);
    // The PCR of a packet and the flags sent with it.
    struct Pcr {
        uint64_t base = 0;
        bool randomAccess = false;
        bool discontinuity = false;
    };

    // Header and adaptation field (afLength counts the bytes after the length byte,
    // -1 for none; pcr null: no PCR) into the header buffer.
    void writeHeader(Stream& s, int pusi, int afLength, const Pcr* pcr);

    T_TSPack m_header;
    T_TS_PAT m_pat;
    T_TS_PMT m_pmt;
    std::unique_ptr<ORLEX::CDataBuffer> m_psiBuf;
    std::unique_ptr<ORLEX::CDataBuffer> m_headerBuf;
    std::unique_ptr<ORLEX::CDataBuffer> m_pesBuf;
    std::unique_ptr<ORLEX::CDataBuffer> m_frameBuf;
    int m_pmtPid = 0x1000;
    int m_firstPid = 0x100;
    int m_psiCc = 0;
    uint64_t m_packetCount = 0;
    PcrClock m_pcrClock;           // of the PCR stream's frames
    bool m_discontinuity = false;  // to be sent with the next PCR
    std::vector<Stream> m_streams;
};

}  // namespace Media
}  // namespace ORLEX
