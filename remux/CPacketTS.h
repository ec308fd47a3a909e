#pragma once

#include "muxcore/PcrClock.h"
#include "muxcore/TsConstants.h"
#include "remux/CISource.h"

namespace ORLEX {
namespace Media {

// Writer of kind 2: 188-byte MPEG-2 transport packets of one program (PAT,
// PMT on PID 0x62, video on PID 0x65, audio on PID 0x84). Video packets are
// built in the 2 MB buffer, audio packets in the 64 KB buffer. PTS and DTS run
// 200 ms ahead of the PCR, which never goes back (PcrClock). A frame whose
// packets would not fit its buffer is refused.
class CPacketTS : public CISource {
public:
    static constexpr uint16_t kPmtPid = 0x62;
    static constexpr uint16_t kVideoPid = 0x65;
    static constexpr uint16_t kAudioPid = 0x84;

    CPacketTS() = default;

    // Packetises a video frame (an I frame, type 0, gets PAT and PMT first). 0;
    // -1 when it does not fit the buffer, for bad arguments or a failed write.
    int writeVideo(const unsigned char* data, int length, uint64_t pts, int frameType) override;
    // Packetises an audio frame. 0; -1 as writeVideo.
    int writeAudio(const unsigned char* data, int length, uint64_t pts) override;

    // PMT stream_type of the video codec and of the audio codec.
    static unsigned char videoStreamType(int codec);
    static unsigned char audioStreamType(int codec);

private:
    struct Stream {
        uint64_t prevPts = 0;
        uint64_t clock = 0;  // the frame's time; written kPtsLead ahead as PTS/DTS
        PcrClock pcrClock;
        uint64_t pcr = 0;  // sent with the frame
        bool discontinuity = false;
        uint16_t cc = 0;
    };

    // The stream's clock and PCR for a frame at pts (ms).
    static void updateClock(Stream& s, uint64_t pts);
    // One PSI packet (PAT or PMT) with the PSI counter.
    unsigned char* putPsiPacket(unsigned char* p, uint16_t pid, bool pmt);
    unsigned char* packetise(unsigned char* p, Stream& s, uint16_t pid, const unsigned char* pes,
                             int pesLength, const unsigned char* data, int length, bool random);
    static int64_t packetBytes(int pesHeader, int length, bool psi);
    int flush(const unsigned char* data, int length);

    Stream m_video;
    Stream m_audio;
    uint16_t m_psiCc = 0;
};

}  // namespace Media
}  // namespace ORLEX
