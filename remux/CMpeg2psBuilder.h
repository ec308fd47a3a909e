#pragma once

#include "remux/CISource.h"

namespace ORLEX {
namespace Media {

// Writer of kind 1: each frame becomes one MPEG-2 program-stream pack (pack
// header; on video I frames system header and PSM; then the frame's PES
// packets), built in the 2 MB video buffer and written with one file write.
class CMpeg2psBuilder : public CISource {
public:
    // Largest video payload of one PES packet.
    static constexpr int kMaxVideoChunk = 65407;
    // Largest audio frame: PES_packet_length is 16 bits.
    static constexpr int kMaxAudioFrame = 65527;

    CMpeg2psBuilder() = default;

    // Builds the pack of a video frame. 0; -1 for a frame that does not fit the
    // buffer, bad arguments or a failed file write.
    int writeVideo(const unsigned char* data, int length, uint64_t pts, int frameType) override;
    // Builds a pack with one audio PES packet. 0; -1 as writeVideo, and for
    // frames above kMaxAudioFrame.
    int writeAudio(const unsigned char* data, int length, uint64_t pts) override;
    // -1 when the buffer holds nothing, else its address and filled length
    // (then cleared); 0.
    int getFrame(unsigned char** data, int* length) override;

    // Current value of the process-wide PSM version counter (0..31).
    static unsigned psmVersion();

private:
    unsigned char* putPackHeader(unsigned char* p) const;
    static unsigned char* putSystemHeader(unsigned char* p);
    unsigned char* putPsm(unsigned char* p) const;
    int flush();

    uint64_t m_clock = 0;  // 90 kHz time of the current frame
    unsigned m_scrExt = 0;
};

}  // namespace Media
}  // namespace ORLEX
