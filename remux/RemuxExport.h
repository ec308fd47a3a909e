#ifndef REMUX_REMUXEXPORT_H
#define REMUX_REMUXEXPORT_H

/*
 * remux: recording converter. Eight plain C functions address a writer by a
 * caller-chosen non-zero handle (at most 64 open at a time) and write its
 * frames as an MPEG-2 program stream (kind 1), an MPEG-2 transport stream
 * (kind 2) or an AVI file (kind 3). Results: 0 success, -1 failure (unknown
 * handle included). No locks: callers serialise their calls.
 *
 * Video codecs: 0 H.264, 3 H.265. Audio codecs (SetAudioInfo): 0 PCM,
 * 1 G.711 A-law, 2 G.711 mu-law, 3 AAC. Frame type 0 is an I frame.
 * Usual order: OpenConvert, SetVideoInfo / SetAudioInfo, SetRecordFile,
 * frames, CloseConvert.
 *
 * Limits a caller can meet:
 * - PS (kind 1): a frame's pack must fit 2 MB (about 2 MB of video; audio
 *   frames up to 65,527 bytes); DTS is written equal to PTS and
 *   program_mux_rate as 0;
 * - TS (kind 2): a video frame's packets must fit 2 MB, an audio frame's 64 KB;
 *   PTS/DTS lead the PCR by 200 ms; a pts step back or of more than a second
 *   advances the clock by 40 ms;
 * - AVI (kind 3): video waits for the first SPS (it gives the picture size);
 *   the file stays below 2 GiB.
 * Larger frames are refused with -1, never cut.
 */

#include <stdint.h>

#define REMUX_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Creates a writer of kind 1, 2 or 3 for handle; an open writer of the same
 * handle is closed first (its file flushed). -1 for handle 0, another kind or
 * when all 64 slots are taken. */
REMUX_API int OpenConvert(int handle, int kind);

/* Opens the output file (path NUL-terminated, not kept). A second call keeps the
 * first file and returns 0. -1 for an unknown handle or when the file cannot
 * be created. */
REMUX_API int SetRecordFile(int handle, const char* path);

/* Stores the video codec (0 H.264, 3 H.265), a frame rate value (frames per
 * second, 0 unknown), width and height. Unknown handles are ignored. */
REMUX_API void SetVideoInfo(int handle, int codec, int value, int width, int height);

/* Stores the audio codec, sample rate, channel count and bits per sample.
 * Unknown handles are ignored. */
REMUX_API void SetAudioInfo(int handle, int codec, int sampleRate, int channels, int bitsPerSample);

/* Writes one encoded video frame (Annex B, pts in milliseconds). The bytes
 * stay the caller's. 0, or -1 for an unknown handle or a refused frame. */
REMUX_API int PushVideoFrame(int handle, const unsigned char* data, int length, uint64_t pts,
                             int frameType);

/* Writes one audio frame (pts in milliseconds). 0, or -1 for an unknown handle
 * or a refused frame. */
REMUX_API int PushAudioFrame(int handle, const unsigned char* data, int length, uint64_t pts);

/* Hands out the output of the last frame of a writer without file (PS and TS
 * only): *data stays valid until the next call on the handle. 0 or -1. */
REMUX_API int GetFrame(int handle, unsigned char** data, int* length);

/* Closes the handle's writer (flushing its file) and frees the slot. */
REMUX_API void CloseConvert(int handle);

#ifdef __cplusplus
}
#endif

#endif /* REMUX_REMUXEXPORT_H */
