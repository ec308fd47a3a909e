#pragma once

// framesplit: splits camera and recorder byte streams (device frames, XM,
// DHAV, SVAC, MPEG-2 program streams with MPEG-4 Visual, AVI) into frames.
//
// Limits a caller can meet:
// - whether a frame is whole is judged by the start code behind it; when a
//   piece ends before that start code is complete the frame passes, so with
//   very small pieces (1 or 7 bytes) frames that were cut can pass as whole;
// - at most 1,638,400 bytes are kept between calls (see YTSP_InputData); a
//   frame announcing 819,200 bytes or more beyond its piece comes with
//   dataLength 0;
// - MPEG-2 program streams: video is MPEG-4 Visual in E0 packets only; a key
//   frame split over packets is reassembled up to 204,800 bytes, a larger one
//   (and each piece of it) comes as type 3 with frameLength 0.
//
// Threads: none of its own. One handle is used by one thread at a time;
// different handles share nothing. Only YTSP_Init takes the library's lock.
// Frame records and the bytes they point to belong to the handle and stay
// valid until the next YTSP_InputData on it (an AVI frame: until the next
// YTSP_GetNextFrame). The caller keeps its input unchanged until then.

#include <stdint.h>

#include "framesplit/DhFrameInfo.h"
#include "framesplit/FramesplitExport.h"

#ifdef __cplusplus
extern "C" {
#endif

// Creates a handle with no format chosen yet; null when memory runs out.
FRAMESPLIT_API void* YTSP_Init(void);

// Feeds the next piece of the stream; frames sliced earlier and not fetched
// are dropped. The bytes are only read. Returns 0, also for input in which no
// format was found and for damaged frames (they come as records), or -1 for
// a piece that was not taken: with the bytes kept from earlier pieces it would
// pass 1,638,400 bytes (so every piece above that size); it is dropped with
// the kept bytes (an unfinished frame among them). Feed such input again in
// smaller pieces.
FRAMESPLIT_API int YTSP_InputData(void* handle, const unsigned char* data, int32_t length);

// Returns the oldest frame sliced so far, or null (none left, no format yet,
// null handle). The record is owned by the handle.
FRAMESPLIT_API DH_FRAME_INFO* YTSP_GetNextFrame(void* handle);

// Destroys the handle with its records and buffers; returns 0 (also for null).
FRAMESPLIT_API int YTSP_Free(void* handle);

#ifdef __cplusplus
}  // extern "C"
#endif
