#pragma once

#include <cstdint>

// Kind of picture in a frame record; 99 covers parameter sets, SEI and
// anything unknown.
enum FrameType : int32_t {
    FRAME_TYPE_I = 0,
    FRAME_TYPE_P = 1,
    FRAME_TYPE_B = 2,
    FRAME_TYPE_AUDIO = 3,
    FRAME_TYPE_OTHER = 99,
};

// One frame or NAL unit handed between producers and consumers. data
// (Annex B start code included) belongs to the producer and is valid only
// during the call that hands the record over.
struct T_MediaFrameInfo {
    FrameType frameType = FRAME_TYPE_OTHER;
    int32_t mediaType = 0;   // 1 video, 2 audio
    int32_t encodeType = 0;  // 2 H.264, 3 H.265
    uint64_t pts = 0;        // 90 kHz ticks for RTP and TS sources
    const unsigned char* data = nullptr;
    int32_t length = 0;
    int32_t nal = -1;    // NAL unit type, -1 unknown
    int32_t stream = 0;  // 1 video, 2 audio
};

// Receiver of frames; may read but not keep the data pointer.
class CIFrameOwner {
public:
    virtual ~CIFrameOwner() = default;
    // Called on the thread that feeds the producer.
    virtual void onMediaFrame(T_MediaFrameInfo& frame) = 0;
};
