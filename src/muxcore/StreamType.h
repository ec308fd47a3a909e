#pragma once

#include "muxcore/MuxcoreExport.h"

namespace ORLEX {
namespace Media {

// stream_type of a (media kind: 1 video, 2 audio; encode type) pair, -1 for
// a pair without one.
MUXCORE_API int getStreamType(int mediaKind, int encodeType);
// Encode type of a video stream_type (0x1B -> 2, 0x24 -> 3, ...), 0 when the
// type is not a listed video type.
MUXCORE_API int getVideoEncodeType(int streamType);
// Encode type of an audio stream_type (0x90 -> 1, ...), 0 when not listed.
MUXCORE_API int getAudioEncodeType(int streamType);

}  // namespace Media
}  // namespace ORLEX
