#pragma once

// The device's private frame stream, as the media session joins it from
// fragments: every frame starts with 00 00 01 and a kind byte.
//
//   FD  key frame, 16-byte header: byte 5 rate, 6 width/8, 7 height/8, 12..15 length
//   AD  key frame, 20-byte header: byte 5 rate, 16..19 length
//   FC, AC  predicted frame, 8-byte header: 4..7 length
//   A0, F0  audio frame, 8-byte header: 6..7 length (16 bit)
//   FA, FE, AA, AE  not handed over: consume everything available
//
// Pure parsing; the sink decides what a frame becomes.

#include <cstddef>
#include <cstdint>

#include "camclient/CamclientExport.h"

namespace QELSDK {

// Receiver of the frames found by parsePrivateFrames; data valid during the call.
class CAMCLIENT_API CPrivateFrameSink {
public:
    virtual ~CPrivateFrameSink() = default;
    // kind 0 key frame, 1 predicted frame.
    virtual void onVideoFrame(const uint8_t* data, uint32_t length, int kind) = 0;
    virtual void onAudioFrame(const uint8_t* data, uint32_t length) = 0;
    // Every FD key-frame header seen, complete or not.
    virtual void onKeyFrameInfo(int width, int height, int rate, uint32_t frameLength,
                                size_t available) {
        (void)width, (void)height, (void)rate, (void)frameLength, (void)available;
    }
};

// Fragment types of a media message (header byte 10).
enum FragmentAction : int { kFragmentIgnore, kFragmentFirst, kFragmentMiddle, kFragmentLast };
CAMCLIENT_API FragmentAction fragmentAction(uint8_t type);

// Parses the frames of data[0..used) in order and hands the complete ones to
// sink. Returns the bytes consumed: everything up to the first incomplete
// frame (which stays for the next call), bytes before a start code included,
// except up to 3 trailing bytes that may begin a start code.
CAMCLIENT_API size_t parsePrivateFrames(const uint8_t* data, size_t used, CPrivateFrameSink& sink);

}  // namespace QELSDK
