// Feeds arbitrary frames through the eight exported functions: every writer
// must reject or write them without touching memory it does not own.
// Input: kind, video codec, audio codec, then records of
// [video/audio flag][frame type][length, 2 bytes big-endian][bytes].

#include <cstddef>
#include <cstdint>

#include "bedrock/ByteOrder.h"
#include "remux/RemuxExport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) {
        return 0;
    }
    const int handle = 42;
    int kind = 1 + data[0] % 3;
    int codec = data[1] & 1 ? 3 : 0;
    int audio = data[2] % 5 - 1;
    if (OpenConvert(handle, kind) != 0) {
        return 0;
    }
    SetVideoInfo(handle, codec, data[1] >> 1, 0, 0);
    if (audio >= 0) {
        SetAudioInfo(handle, audio, 8000, 1 + (data[2] >> 7), 16);
    }
    SetRecordFile(handle, "/dev/null");
    size_t at = 3;
    uint64_t pts = 0;
    while (at + 4 <= size) {
        bool video = data[at] & 1;
        int type = data[at + 1] % 3;
        size_t length = ORLEX::Bytes::loadBE16(data + at + 2);
        at += 4;
        if (length > size - at) {
            length = size - at;
        }
        pts += data[at - 4] >> 1;
        if (video) {
            PushVideoFrame(handle, data + at, int(length), pts, type);
        } else {
            PushAudioFrame(handle, data + at, int(length), pts);
        }
        unsigned char* out = nullptr;
        int outLength = 0;
        GetFrame(handle, &out, &outLength);
        at += length;
    }
    CloseConvert(handle);
    return 0;
}
