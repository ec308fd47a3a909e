#pragma once

// Device-format stream bytes (from a device connection or a recorded file) into a playcore
// channel: framesplit slices them into frames, and each video or audio frame is handed to
// the channel with its codec, key flag and a 90 kHz time stamp (the key frame's date, then
// one frame interval per frame). One thread at a time.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "framesplit/DhFrameInfo.h"

class CPlayChannel;

namespace qxplayer {

class FrameFeeder {
public:
    FrameFeeder();
    ~FrameFeeder();
    FrameFeeder(const FrameFeeder&) = delete;
    FrameFeeder& operator=(const FrameFeeder&) = delete;

    // Slices the next bytes; onFrame runs for every whole frame, in stream order (the record
    // is valid during the call).
    void split(const uint8_t* data, size_t length,
               const std::function<void(const DH_FRAME_INFO&)>& onFrame);
    // Hands one frame to channel (waitMs as CPlayChannel::pushVideo). Frames that are not
    // video or audio, or that failed framesplit's checks, are skipped. False when not queued.
    bool push(CPlayChannel& channel, const DH_FRAME_INFO& frame, int waitMs);
    // Forgets partly sliced input and the time base (before reading from another place).
    void reset();

    // Frame rate of the last key frame (25 before one).
    int frameRate() const { return m_fps; }
    // 90 kHz time stamp given to the last video frame.
    uint64_t lastTimeStamp() const { return m_lastTs; }

private:
    void* m_split = nullptr;  // framesplit handle
    int m_fps = 25;
    uint64_t m_keyTs = 0;     // 90 kHz stamp of the last key frame
    uint32_t m_sinceKey = 0;  // video frames since it
    uint64_t m_lastTs = 0;
    int m_audioCodec = -1;  // the audio format the channel was given
    int m_audioRate = 0;
    int m_audioChannels = 0;
};

}  // namespace qxplayer
