#pragma once

// qxplayer stand-in: the player SDK that plays recorded files of the device format (the
// .dav files the browser control records) into a window, through framesplit and playcore.
// A port is a number the caller chooses (0..QXP_MAX_PORT); each port plays one file.
//
// Threads: every function may be called from any thread. Each playing port has a reader
// thread of its own that reads and paces the file; decoding and display run on playcore's
// channel thread; the draw callback runs on the UI thread at each paint of the window; the
// file-end message is posted to the given window.
//
// Results: 1 for success, 0 for failure, unless a line says otherwise.

#include <stdint.h>

#include "platform/qxplayer/QxPlayerExport.h"
#include "platform/qxplayer/QxPlayerTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Takes the library for window (null allowed); counted, released by QXP_Free.
QXPLAYER_API int32_t QXP_Init(HWND window);
// Releases one QXP_Init; the last one closes every port.
QXPLAYER_API int32_t QXP_Free(void);
// Opens a file of the device format on port. 0 when the port is busy or bad, the file
// cannot be read or holds no video frame of the format.
QXPLAYER_API int32_t QXP_OpenFile(int32_t port, const char* path);
// Stops and closes the port's file.
QXPLAYER_API int32_t QXP_CloseFile(int32_t port);
// Starts (or resumes at normal speed) playing into window (null: decoded, not shown).
QXPLAYER_API int32_t QXP_Play(int32_t port, HWND window);
// Stops playing; the file stays open and plays from its start on the next QXP_Play.
QXPLAYER_API int32_t QXP_Stop(int32_t port);
// Pauses (pause 1) or resumes (0).
QXPLAYER_API int32_t QXP_Pause(int32_t port, int32_t pause);
// One speed step faster / slower; 0 beyond the last step.
QXPLAYER_API int32_t QXP_Fast(int32_t port);
QXPLAYER_API int32_t QXP_Slow(int32_t port);
// Pauses and shows the next video frame.
QXPLAYER_API int32_t QXP_OneByOne(int32_t port);
// Goes to a fraction 0..1 of the file's frames (playing on from the key frame at or before).
QXPLAYER_API int32_t QXP_SetPlayPos(int32_t port, float position);
// The fraction 0..1 of the file's video frames played; 0 for a port without a file.
QXPLAYER_API float QXP_GetPlayPos(int32_t port);
// Seconds the file covers, from its frames' time stamps; 0 without a file.
QXPLAYER_API int32_t QXP_GetFileTime(int32_t port);
// Posts message (wParam = port, lParam 0) to window when the file has played to its end.
QXPLAYER_API int32_t QXP_SetFileEndMsg(int32_t port, HWND window, uint32_t message);
// Sound of port on; any other port's sound goes off.
QXPLAYER_API int32_t QXP_PlaySound(int32_t port);
// Sound off.
QXPLAYER_API int32_t QXP_StopSound(void);
// Writes the picture shown now to path: JPEG when the name ends in .jpg or .jpeg, else BMP.
QXPLAYER_API int32_t QXP_CapturePicture(int32_t port, const char* path);
// Picture colour of region 0: brightness, contrast, saturation, hue, each 0..128 (64 normal).
QXPLAYER_API int32_t QXP_GetColor(int32_t port, uint32_t region, int32_t* brightness,
                                  int32_t* contrast, int32_t* saturation, int32_t* hue);
QXPLAYER_API int32_t QXP_SetColor(int32_t port, uint32_t region, int32_t brightness,
                                  int32_t contrast, int32_t saturation, int32_t hue);
// Sets an option (QXP_OPTION_*) from value; 1 known and taken, 0 otherwise.
QXPLAYER_API int32_t QXP_SetOption(int32_t port, int32_t option, void* value);
// Sets (null clears) the draw callback of port.
QXPLAYER_API int32_t QXP_SetDrawCallBack(int32_t port, QXP_DRAWFUN callback, void* user);
// Shows only rect (picture pixels) of region 0 when enable is 1 and rect is not null; the
// whole picture otherwise. reserved is ignored.
QXPLAYER_API int32_t QXP_SetDisplayRegion(int32_t port, uint32_t region, void* reserved,
                                          const RECT* rect, int32_t enable);
// Shows the last picture again.
QXPLAYER_API int32_t QXP_Refresh(int32_t port);
// Library version, 0xMMmmpppp.
QXPLAYER_API uint32_t QXP_GetVersion(void);
// The ordinal-40 export: width and height of the port's last picture.
QXPLAYER_API int32_t QXP_GetPictureSize(int32_t port, int32_t* width, int32_t* height);

// ---- stand-in extensions ----

// "call.journal": "1" records every exported call (see platform/qxplayer/CallJournal.h), "0"
// stops and forgets. 1 ok, 0 unknown key.
QXPLAYER_API int32_t QXPLAYER_SetOption(const char* key, const char* value);
// The oldest journalled call not yet read, NUL-terminated (cut to size - 1); its length, 0
// when none.
QXPLAYER_API int32_t QXPLAYER_NextCall(char* line, uint32_t size);

#ifdef __cplusplus
}
#endif
