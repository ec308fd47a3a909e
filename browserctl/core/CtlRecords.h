#pragma once

// Records the device engine keeps per pane and per device and hands to its
// control. In-memory records of the original's layout (sizes asserted), so
// later parts may keep reading them by offset.

#include <cstddef>
#include <cstdint>

#include "platform/mfc/CommCtrl.h"

// One device-library message queued per engine (filled on SDK threads).
struct tagSDKMessage {
    uint32_t type;    // message type (0x2101 ...)
    int32_t login;    // login handle
    uint32_t value;   // channel mask, the single payload byte, or 0
    SYSTEMTIME time;  // local time when it was queued
};
static_assert(sizeof(tagSDKMessage) == 28, "tagSDKMessage is 28 bytes");

// The alarm record handed to the control's alarm handler.
struct tagAlarmEventForDVR {
    SYSTEMTIME time;
    char address[20];  // the device entry's address text; the last byte is 0
    int32_t login;
    uint32_t type;
    int32_t state;  // 0 started or still active, 2 ended
    int32_t channel;
};
static_assert(sizeof(tagAlarmEventForDVR) == 52, "tagAlarmEventForDVR is 52 bytes");

// A snapshot, recording or alarm notice queued for the script events.
struct tagEventNotice {
    int32_t kind;  // 1..4 alarms, 101 snapshot, 102 recording, 701 offline, 702 online
    int32_t login;
    int32_t channel;
    int32_t value;
    int32_t parameter;
    char text1[260];  // ANSI code page
    char text2[260];  // ANSI code page
};
static_assert(sizeof(tagEventNotice) == 540, "tagEventNotice is 540 bytes");

// The control's video decryption record of a device channel.
struct tagVideoPassword {
    uint32_t reserved;     // 0 when the control writes it
    uint8_t password[16];  // UTF-8, zero padded, not necessarily terminated
    int32_t viewType;      // the view type chosen in the dialog
};
static_assert(sizeof(tagVideoPassword) == 24, "tagVideoPassword is 24 bytes");

// The 16-byte PTZ record of a pane.
struct tagPanePtz {
    int32_t mode;        // PTZ mode (CCtl::PTZControlAdv)
    int32_t userValue;   // the stream user value of the live view
    int32_t third;       // kept for the live view
    int32_t notifySent;  // the pane's notification was sent
};
static_assert(sizeof(tagPanePtz) == 16, "tagPanePtz is 16 bytes");

// What a pane shows (80 bytes).
struct tagPaneInfo {
    int32_t state;  // what the pane shows (the live view writes 0)
    int32_t channel;
    int32_t login;
    int32_t streamType;
    int32_t userValue;
    uint8_t reserved[60];
};
static_assert(sizeof(tagPaneInfo) == 80, "tagPaneInfo is 80 bytes");

// The alarm bookkeeping, client actions and picture values of one channel of
// a device entry (80 bytes).
struct tagChannelAlarm {
    uint32_t motionEndPending;
    uint32_t motionEndCount;
    uint32_t motionRepeatCount;
    uint32_t blindEndPending;
    uint32_t blindEndCount;
    uint32_t lossEndPending;
    uint32_t lossEndCount;
    uint32_t decoderEndPending;
    uint32_t decoderEndCount;
    uint32_t stateBits;   // 0x02 motion, 0x04 loss, 0x08 blind, 0x20 encoder, 0x40 decoder ...
    uint32_t actions[5];  // ACTSNA, ACTREC, ACTRP, ACTALE, ACTPSF
    int32_t picture[4];   // picture values, 50 each by default
    uint32_t reserved;
};
static_assert(sizeof(tagChannelAlarm) == 80, "tagChannelAlarm is 80 bytes");
