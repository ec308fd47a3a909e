#pragma once

// The device's alarm configuration in its two wire forms: the full record of
// command 7 (channel lists as 16 bytes, one per channel) with the exception
// record of command 47, and the compact record of commands 54..62 and 0x8036
// (channel lists as 32-bit masks). Plain byte images: little-endian, fields at
// the offsets asserted below, read and written whole through DecodeRecord and
// EncodeRecord. The conversions between the forms are in AlarmConversion.h.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the alarm records are device byte images and need a little-endian host"
#endif

namespace pages::alarm {

constexpr int kPeriodsPerDay = 6;
constexpr int kDays = 7;
constexpr int kPeriods = kDays * kPeriodsPerDay;  // 42 periods of a week schedule
constexpr int kFullChannels = 16;                 // lists and PTZ entries of the full form
constexpr int kCompactChannels = 32;              // masks of the compact form
constexpr int kGridSize = 32;                     // motion grid rows and columns

// Commands and abilities of the alarm pages.
constexpr uint32_t kCmdAlarmAll = 7;             // SDK_ALARM_CFG_ALL, channel -1
constexpr uint32_t kCmdException = 47;           // SDK_EXCEPTION_CFG (exception kind 4)
constexpr uint32_t kCmdAlarmInputs = 54;         // compact, local alarm inputs
constexpr uint32_t kCmdMotion = 55;              // compact, motion detection
constexpr uint32_t kCmdVideoLoss = 56;           // compact, video loss
constexpr uint32_t kCmdBlind = 57;               // compact, video blind
constexpr uint32_t kCmdFirstException = 58;      // compact, exception kind k is 58 + k
constexpr uint32_t kCmdNetAlarmInputs = 0x8036;  // compact, network alarm inputs

// Action flags of SDK_EVENT_HANDLER.
enum ActionFlag : uint32_t {
    kActRecord = 0x2,
    kActPtz = 0x4,
    kActMail = 0x8,
    kActTour = 0x10,
    kActPrompt = 0x20,
    kActOutputs = 0x40,
    kActFtp = 0x80,  // motion, video loss and blind only
    kActBuzzer = 0x100,
    kActSnapshot = 0x400,
};
// The bits that have an action word in the compact form (FTP aside).
constexpr uint32_t kActCompactBits = kActRecord | kActPtz | kActMail | kActTour | kActPrompt |
                                     kActOutputs | kActBuzzer | kActSnapshot;

#pragma pack(push, 4)

struct SDK_TIME_SECT {
    int32_t flags;  // nonzero: period active
    int32_t beginHour;
    int32_t beginMinute;
    int32_t beginSecond;
    int32_t endHour;
    int32_t endMinute;
    int32_t endSecond;
};
static_assert(sizeof(SDK_TIME_SECT) == 28, "SDK_TIME_SECT is 28 bytes");

struct SDK_TIME_SECT_EX {
    uint32_t flags;
    uint8_t beginHour;
    uint8_t beginMinute;
    uint8_t beginSecond;
    uint8_t endHour;
    uint8_t endMinute;
    uint8_t endSecond;
    uint8_t reserved[2];
};
static_assert(sizeof(SDK_TIME_SECT_EX) == 12, "SDK_TIME_SECT_EX is 12 bytes");

// One channel's PTZ action: kind 0 none, 1 preset, 2 tour, 3 pattern.
struct SDK_PTZ_LINK {
    int32_t kind;
    int32_t number;  // 0..255; 0 with kind 0
};
static_assert(sizeof(SDK_PTZ_LINK) == 8, "SDK_PTZ_LINK is 8 bytes");

struct SDK_PTZ_BLOCK {
    SDK_PTZ_LINK links[kFullChannels];  // entry c: channel c + 1
};
static_assert(sizeof(SDK_PTZ_BLOCK) == 128, "the PTZ block is 128 bytes");

struct SDK_EVENT_HANDLER {
    uint32_t reserved0;
    uint32_t flags;                  // ActionFlag bits; the others are kept as read
    uint8_t outputs[kFullChannels];  // byte k nonzero: drive output k + 1
    int32_t outputDelay;             // seconds, 10..300
    uint8_t records[kFullChannels];  // byte k nonzero: record channel k + 1
    int32_t recordDelay;             // seconds, 10..300
    uint8_t snapshots[kFullChannels];
    uint8_t tours[kFullChannels];
    SDK_PTZ_BLOCK ptz;
    int32_t debounce;  // seconds, 0..600
    uint8_t reserved212[16];
    uint8_t byte228;  // carried through the conversions, shown nowhere
    uint8_t reserved229[111];
};
static_assert(sizeof(SDK_EVENT_HANDLER) == 340, "SDK_EVENT_HANDLER is 340 bytes");
static_assert(offsetof(SDK_EVENT_HANDLER, outputDelay) == 24, "output delay at 24");
static_assert(offsetof(SDK_EVENT_HANDLER, recordDelay) == 44, "record delay at 44");
static_assert(offsetof(SDK_EVENT_HANDLER, tours) == 64, "tours at 64");
static_assert(offsetof(SDK_EVENT_HANDLER, ptz) == 80, "PTZ block at 80");
static_assert(offsetof(SDK_EVENT_HANDLER, debounce) == 208, "debounce at 208");
static_assert(offsetof(SDK_EVENT_HANDLER, byte228) == 228, "the carried byte at 228");

struct SDK_EVENT_HANDLER_EX {
    uint32_t recordMask;  // bit k: channel k + 1
    int32_t recordDelay;
    uint32_t tourMask;
    uint32_t snapshotMask;
    uint32_t outputMask;  // bit k: output k + 1
    int32_t outputDelay;
    SDK_PTZ_BLOCK ptz;
    int32_t record;  // action words, 0 or 1
    int32_t tour;
    int32_t snapshot;
    int32_t outputs;
    int32_t ptzLink;
    int32_t prompt;
    int32_t mail;
    uint32_t reserved180;
    int32_t buzzer;
    uint32_t reserved188;
    int32_t ftp;
    uint8_t reserved196[16];
    int32_t debounce;
    uint32_t word216;  // byte 228 of SDK_EVENT_HANDLER
    uint8_t reserved220[24];
};
static_assert(sizeof(SDK_EVENT_HANDLER_EX) == 244, "SDK_EVENT_HANDLER_EX is 244 bytes");
static_assert(offsetof(SDK_EVENT_HANDLER_EX, ptz) == 24, "PTZ block at 24");
static_assert(offsetof(SDK_EVENT_HANDLER_EX, record) == 152, "record word at 152");
static_assert(offsetof(SDK_EVENT_HANDLER_EX, buzzer) == 184, "buzzer at 184");
static_assert(offsetof(SDK_EVENT_HANDLER_EX, ftp) == 192, "FTP upload at 192");
static_assert(offsetof(SDK_EVENT_HANDLER_EX, debounce) == 212, "debounce at 212");
static_assert(offsetof(SDK_EVENT_HANDLER_EX, word216) == 216, "carried word at 216");

// Alarm input, video loss, video blind and the exceptions 0..2 of the full form.
struct SDK_ALARM_IN_CFG {
    uint8_t byte0;  // alarm input: sensor type; others: enable
    uint8_t byte1;  // alarm input: enable; blind: sensitivity; disk space: lower limit
    uint8_t reserved2[2];
    SDK_TIME_SECT schedule[kPeriods];  // day d, period p at d * 6 + p
    SDK_EVENT_HANDLER handler;
};
static_assert(sizeof(SDK_ALARM_IN_CFG) == 1520, "SDK_ALARM_IN_CFG is 1520 bytes");
static_assert(offsetof(SDK_ALARM_IN_CFG, handler) == 1180, "handler at 1180");

struct SDK_MOTION_CFG {
    uint8_t enable;
    uint8_t reserved1;
    uint16_t sensitivity;  // 1..6
    uint16_t rows;
    uint16_t columns;
    uint8_t grid[kGridSize][kGridSize];  // [row][column], nonzero: detect
    SDK_TIME_SECT schedule[kPeriods];
    SDK_EVENT_HANDLER handler;
};
static_assert(sizeof(SDK_MOTION_CFG) == 2548, "SDK_MOTION_CFG is 2548 bytes");
static_assert(offsetof(SDK_MOTION_CFG, schedule) == 1032, "schedule at 1032");
static_assert(offsetof(SDK_MOTION_CFG, handler) == 2208, "handler at 2208");

// Exception kind 3 of the full form: no schedule.
struct SDK_EXCEPTION_ENTRY {
    int32_t enable;
    SDK_EVENT_HANDLER handler;
};
static_assert(sizeof(SDK_EXCEPTION_ENTRY) == 344, "exception kind 3 is 344 bytes");

struct SDK_ALARM_CFG_ALL {
    uint32_t reserved0;
    SDK_ALARM_IN_CFG inputs[32];  // the pages use 0..15
    SDK_MOTION_CFG motion[kFullChannels];
    SDK_ALARM_IN_CFG videoLoss[kFullChannels];
    SDK_ALARM_IN_CFG blind[kFullChannels];
    SDK_ALARM_IN_CFG exception0;  // kind 0
    SDK_ALARM_IN_CFG exception2;  // kind 2, disk space (byte 1: lower limit)
    SDK_ALARM_IN_CFG exception1;  // kind 1
    SDK_EXCEPTION_ENTRY exception3;
};
static_assert(sizeof(SDK_ALARM_CFG_ALL) == 142956, "SDK_ALARM_CFG_ALL is 142956 bytes");
static_assert(offsetof(SDK_ALARM_CFG_ALL, motion) == 48644, "motion at 48644");
static_assert(offsetof(SDK_ALARM_CFG_ALL, videoLoss) == 89412, "video loss at 89412");
static_assert(offsetof(SDK_ALARM_CFG_ALL, blind) == 113732, "blind at 113732");
static_assert(offsetof(SDK_ALARM_CFG_ALL, exception0) == 138052, "exception 0 at 138052");
static_assert(offsetof(SDK_ALARM_CFG_ALL, exception2) == 139572, "exception 2 at 139572");
static_assert(offsetof(SDK_ALARM_CFG_ALL, exception1) == 141092, "exception 1 at 141092");
static_assert(offsetof(SDK_ALARM_CFG_ALL, exception3) == 142612, "exception 3 at 142612");

// Command 47: exception kind 4 of older devices.
struct SDK_EXCEPTION_CFG {
    uint32_t reserved0;
    int32_t enable;
    SDK_EVENT_HANDLER handler;
};
static_assert(sizeof(SDK_EXCEPTION_CFG) == 348, "SDK_EXCEPTION_CFG is 348 bytes");

struct SDK_ALARM_IN_CFG_EX {
    uint32_t reserved0;
    int32_t enable;
    int32_t level;    // alarm input: sensor type; blind: sensitivity; disk space: limit
    uint32_t word12;  // zero after a conversion
    SDK_TIME_SECT_EX schedule[kPeriods];
    SDK_EVENT_HANDLER_EX handler;
};
static_assert(sizeof(SDK_ALARM_IN_CFG_EX) == 764, "SDK_ALARM_IN_CFG_EX is 764 bytes");
static_assert(offsetof(SDK_ALARM_IN_CFG_EX, handler) == 520, "handler at 520");

struct SDK_MOTION_CFG_EX {
    uint32_t reserved0;
    int32_t enable;
    int32_t sensitivity;
    int32_t rows;
    int32_t columns;
    uint8_t grid[kGridSize][kGridSize];
    uint32_t word1044;  // zero after a conversion
    SDK_TIME_SECT_EX schedule[kPeriods];
    SDK_EVENT_HANDLER_EX handler;
};
static_assert(sizeof(SDK_MOTION_CFG_EX) == 1796, "SDK_MOTION_CFG_EX is 1796 bytes");
static_assert(offsetof(SDK_MOTION_CFG_EX, word1044) == 1044, "word at 1044");
static_assert(offsetof(SDK_MOTION_CFG_EX, schedule) == 1048, "schedule at 1048");
static_assert(offsetof(SDK_MOTION_CFG_EX, handler) == 1552, "handler at 1552");

constexpr int kExceptionKinds = 5;

struct SDK_ALARM_CFG_EX {
    SDK_ALARM_IN_CFG_EX inputs[kCompactChannels];  // local (54) or network (0x8036) inputs
    SDK_MOTION_CFG_EX motion[kCompactChannels];
    SDK_ALARM_IN_CFG_EX videoLoss[kCompactChannels];
    SDK_ALARM_IN_CFG_EX blind[kCompactChannels];
    SDK_ALARM_IN_CFG_EX exceptions[kExceptionKinds];  // kinds 0..4
    uint32_t reserved134636;
};
static_assert(sizeof(SDK_ALARM_CFG_EX) == 134640, "SDK_ALARM_CFG_EX is 134640 bytes");
static_assert(offsetof(SDK_ALARM_CFG_EX, motion) == 24448, "motion at 24448");
static_assert(offsetof(SDK_ALARM_CFG_EX, videoLoss) == 81920, "video loss at 81920");
static_assert(offsetof(SDK_ALARM_CFG_EX, blind) == 106368, "blind at 106368");
static_assert(offsetof(SDK_ALARM_CFG_EX, exceptions) == 130816, "exceptions at 130816");

#pragma pack(pop)

// The one codec of the alarm records: a byte image of at least the record's
// size into the record (false, record untouched, when it is shorter), and the
// record into a buffer of at least its size (false when it is shorter).
template <class Record>
bool DecodeRecord(const void* data, size_t size, Record& out) {
    if (data == nullptr || size < sizeof(Record)) {
        return false;
    }
    std::memcpy(&out, data, sizeof(Record));
    return true;
}

template <class Record>
bool EncodeRecord(const Record& record, void* data, size_t size) {
    if (data == nullptr || size < sizeof(Record)) {
        return false;
    }
    std::memcpy(data, &record, sizeof(Record));
    return true;
}

}  // namespace pages::alarm
