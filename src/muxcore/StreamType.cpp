#include "muxcore/StreamType.h"

namespace ORLEX {
namespace Media {

namespace {

struct Row {
    int kind;
    int encode;
    int streamType;
};

// One table serves both directions; the first row of a stream_type wins on
// the way back (0x90 -> 1).
constexpr Row kRows[] = {
    {1, 1, 0x10}, {1, 2, 0x1B}, {1, 3, 0x24}, {1, 4, 0x80},  {2, 1, 0x90},
    {2, 2, 0x90}, {2, 3, 0x92}, {2, 4, 0x93}, {2, 5, 0x99},  {2, 6, 0x9B},
    {2, 7, 0x03}, {2, 8, 0x04}, {2, 9, 0x0F}, {2, 10, 0x81},
};

int encodeOf(int kind, int streamType) {
    for (const Row& r : kRows) {
        if (r.kind == kind && r.streamType == streamType) {
            return r.encode;
        }
    }
    return 0;
}

}  // namespace

int getStreamType(int mediaKind, int encodeType) {
    for (const Row& r : kRows) {
        if (r.kind == mediaKind && r.encode == encodeType) {
            return r.streamType;
        }
    }
    return -1;
}

int getVideoEncodeType(int streamType) {
    return encodeOf(1, streamType);
}

int getAudioEncodeType(int streamType) {
    return encodeOf(2, streamType);
}

}  // namespace Media
}  // namespace ORLEX
