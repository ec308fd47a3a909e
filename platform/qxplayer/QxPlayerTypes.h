#pragma once

// Types and codes of the player stand-in that its callers pass along (ports, options, the
// draw callback); the functions are in QxPlayer.h.

#include <stdint.h>

#include "platform/mfc/CommCtrl.h"
#include "platform/mfc/WinUser.h"

#define QXP_MAX_PORT 511

// Options of QXP_SetOption.
#define QXP_OPTION_SOUND 1      // value: pointer to a byte, 1 sound on, 0 off
#define QXP_OPTION_FILE_MODE 2  // value: pointer to a byte (1: a file); accepted
#define QXP_OPTION_LOAD 3       // value: three 32-bit words; accepted, kept
#define QXP_OPTION_NOTIFY 12    // value: four words {0, 0, callback, user}; accepted, kept

// Speed steps of QXP_Fast / QXP_Slow: -4 (1/16) .. 4 (16x), 0 normal.
#define QXP_MAX_SPEED_STEP 4

// Draw callback: port, the paint's device context, user value; the result is ignored.
typedef int (*QXP_DRAWFUN)(int32_t port, HDC dc, void* user);
