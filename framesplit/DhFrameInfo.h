#pragma once

// The frame record that framesplit hands to its callers.
//
// Layout: 23 fields in this order; every field after the two pointers is a
// 4-byte little-endian integer. With 4-byte pointers the record is 92 bytes
// (frameLength at 8, iFrameByte at 88). On 64-bit Linux the pointers are 8
// bytes: header 0, data 8, frameLength 16, dataLength 20, type 24, subType 28,
// encode 32, year 36, month 40, day 44, hour 48, minute 52, second 56,
// timeStamp 60, frameRate 64, width 68, height 72, reserved 76, channels 80,
// bitsPerSample 84, samplesPerSecond 88, videoMode 92, iFrameByte 96;
// 100 bytes, padded to 104 for pointer alignment.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct DH_FRAME_INFO {
    unsigned char* header;  // first byte of the frame (its start code) or of our copy
    unsigned char* data;    // first payload byte behind all headers
    uint32_t frameLength;   // bytes from header to the end of the frame; 0: not a frame
    uint32_t dataLength;    // payload bytes; 0: the frame failed its next-start-code check
    int32_t type;           // 1 video, 2 audio, 3 other
    int32_t subType;        // video: 0 key, 1 P, 2 B; DHAV type 3: 5 text, 6 auxiliary
    int32_t encode;         // codec code as the source format gives it
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t timeStamp;  // local seconds since 1970 (low 32 bits); PS: seconds since midnight
    int32_t frameRate;
    int32_t width;
    int32_t height;
    int32_t reserved;  // never written
    int32_t channels;
    int32_t bitsPerSample;
    int32_t samplesPerSecond;
    int32_t videoMode;
    int32_t iFrameByte;
} DH_FRAME_INFO;

#ifdef __cplusplus
}  // extern "C"

static_assert(offsetof(DH_FRAME_INFO, data) == sizeof(void*), "data follows header");
static_assert(offsetof(DH_FRAME_INFO, frameLength) == 2 * sizeof(void*), "ints follow pointers");
static_assert(offsetof(DH_FRAME_INFO, iFrameByte) == 2 * sizeof(void*) + 20 * 4, "21 ints");
static_assert(sizeof(void*) != 8 || sizeof(DH_FRAME_INFO) == 104, "64-bit record size");
static_assert(sizeof(void*) != 8 || offsetof(DH_FRAME_INFO, type) == 24, "64-bit type offset");
static_assert(sizeof(void*) != 8 || offsetof(DH_FRAME_INFO, timeStamp) == 60, "64-bit timeStamp");
static_assert(sizeof(void*) != 8 || offsetof(DH_FRAME_INFO, iFrameByte) == 96, "64-bit iFrameByte");
static_assert(sizeof(void*) != 4 || sizeof(DH_FRAME_INFO) == 92, "32-bit record size");
#endif
