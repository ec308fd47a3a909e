#pragma once

// framesplit: splits camera and recorder byte streams (device frames, XM,
// DHAV, SVAC, MPEG-2 program streams with MPEG-4 Visual, AVI) into frames.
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
// are dropped. The bytes are only read. Returns 0 in every case.
FRAMESPLIT_API int YTSP_InputData(void* handle, const unsigned char* data, int32_t length);

// Returns the oldest frame sliced so far, or null (none left, no format yet,
// null handle). The record is owned by the handle.
FRAMESPLIT_API DH_FRAME_INFO* YTSP_GetNextFrame(void* handle);

// Destroys the handle with its records and buffers; returns 0 (also for null).
FRAMESPLIT_API int YTSP_Free(void* handle);

#ifdef __cplusplus
}  // extern "C"
#endif
