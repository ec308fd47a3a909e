#pragma once

// playcore's exported functions as the device client library calls them.
// Channels are looked up by handle under the manager lock; an unknown handle
// is ignored (or -1). Data passed in belongs to the caller and is used only
// during the call. Any thread.

#include "playcore/PlaycoreExport.h"

extern "C" {

// Sets up audio decoding of the channel from the format word (codec bits
// 24..31, sample rate bits 4..23, channels bits 0..3); the channel's result,
// -1 when no channel has that handle.
PLAYCORE_API int initAudioDecode(int handle, unsigned int format);
// Hands one audio frame to the channel's audio input.
PLAYCORE_API void pushAudioData(int handle, const void* data, int length);
// Hands one video frame (90 kHz time stamp; kind 0 key frame, 1 predicted).
PLAYCORE_API void pushFrameData(int handle, const void* data, int length, unsigned int timeStamp,
                                int kind);
// Closes the channel (decoding, display and audio stop); unknown handles do nothing.
PLAYCORE_API void closeStream(int handle);

}  // extern "C"
