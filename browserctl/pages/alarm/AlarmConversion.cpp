#include "browserctl/pages/alarm/AlarmConversion.h"

#include <algorithm>
#include <cstring>

namespace pages::alarm {

namespace {

// Bits 0..15 from the 16 bytes of a list; bits 16..31 stay zero.
uint32_t ListToMask(const uint8_t (&list)[kFullChannels]) {
    uint32_t mask = 0;
    for (int k = 0; k < kFullChannels; ++k) {
        if (list[k] != 0) {
            mask |= 1u << k;
        }
    }
    return mask;
}

// Bits 16..31 have no byte in the full form and are dropped.
void MaskToList(uint32_t mask, uint8_t (&list)[kFullChannels]) {
    for (int k = 0; k < kFullChannels; ++k) {
        list[k] = (mask >> k) & 1u;
    }
}

int32_t Word(uint32_t flags, uint32_t bit) {
    return (flags & bit) != 0 ? 1 : 0;
}

// Grid dimensions limited to the 32 x 32 cells before any copy.
int Cells(int dimension) {
    return std::clamp(dimension, 0, kGridSize);
}

void CopyGrid(const uint8_t (&from)[kGridSize][kGridSize], int rows, int columns,
              uint8_t (&to)[kGridSize][kGridSize]) {
    std::memset(to, 0, sizeof(to));
    for (int r = 0; r < Cells(rows); ++r) {
        for (int c = 0; c < Cells(columns); ++c) {
            to[r][c] = from[r][c];
        }
    }
}

}  // namespace

void ScheduleToCompact(const SDK_TIME_SECT (&full)[kPeriods],
                       SDK_TIME_SECT_EX (&compact)[kPeriods]) {
    for (int i = 0; i < kPeriods; ++i) {
        const SDK_TIME_SECT& f = full[i];
        SDK_TIME_SECT_EX& c = compact[i];
        c.flags = static_cast<uint32_t>(f.flags);
        c.beginHour = static_cast<uint8_t>(f.beginHour);
        c.beginMinute = static_cast<uint8_t>(f.beginMinute);
        c.beginSecond = static_cast<uint8_t>(f.beginSecond);
        c.endHour = static_cast<uint8_t>(f.endHour);
        c.endMinute = static_cast<uint8_t>(f.endMinute);
        c.endSecond = static_cast<uint8_t>(f.endSecond);
    }
}

void ScheduleToFull(const SDK_TIME_SECT_EX (&compact)[kPeriods], SDK_TIME_SECT (&full)[kPeriods]) {
    for (int i = 0; i < kPeriods; ++i) {
        const SDK_TIME_SECT_EX& c = compact[i];
        full[i] = SDK_TIME_SECT{static_cast<int32_t>(c.flags),
                                c.beginHour,
                                c.beginMinute,
                                c.beginSecond,
                                c.endHour,
                                c.endMinute,
                                c.endSecond};
    }
}

void HandlerToCompact(const SDK_EVENT_HANDLER& full, SDK_EVENT_HANDLER_EX& compact,
                      bool carriesFtp) {
    compact.outputMask = ListToMask(full.outputs);
    compact.recordMask = ListToMask(full.records);
    compact.snapshotMask = ListToMask(full.snapshots);
    compact.tourMask = ListToMask(full.tours);
    compact.outputDelay = full.outputDelay;
    compact.recordDelay = full.recordDelay;
    compact.debounce = full.debounce;
    compact.ptz = full.ptz;
    compact.word216 = full.byte228;
    uint32_t flags = full.flags;
    compact.record = Word(flags, kActRecord);
    compact.ptzLink = Word(flags, kActPtz);
    compact.mail = Word(flags, kActMail);
    compact.tour = Word(flags, kActTour);
    compact.prompt = Word(flags, kActPrompt);
    compact.outputs = Word(flags, kActOutputs);
    compact.buzzer = Word(flags, kActBuzzer);
    compact.snapshot = Word(flags, kActSnapshot);
    if (carriesFtp) {
        compact.ftp = Word(flags, kActFtp);
    }
}

void HandlerToFull(const SDK_EVENT_HANDLER_EX& compact, SDK_EVENT_HANDLER& full, bool carriesFtp,
                   FlagWord form) {
    MaskToList(compact.outputMask, full.outputs);
    MaskToList(compact.recordMask, full.records);
    MaskToList(compact.snapshotMask, full.snapshots);
    MaskToList(compact.tourMask, full.tours);
    full.outputDelay = compact.outputDelay;
    full.recordDelay = compact.recordDelay;
    full.debounce = compact.debounce;
    full.ptz = compact.ptz;
    full.byte228 = static_cast<uint8_t>(compact.word216);
    uint32_t flags = 0;
    if (form == FlagWord::Merge) {
        flags = full.flags & ~kActCompactBits;
        if (carriesFtp) {
            flags = (flags & ~kActFtp) | (compact.ftp != 0 ? kActFtp : 0u);
        }
    }
    struct WordBit {
        int32_t word;
        uint32_t bit;
    };
    const WordBit words[] = {{compact.record, kActRecord}, {compact.ptzLink, kActPtz},
                             {compact.mail, kActMail},     {compact.tour, kActTour},
                             {compact.prompt, kActPrompt}, {compact.outputs, kActOutputs},
                             {compact.buzzer, kActBuzzer}, {compact.snapshot, kActSnapshot}};
    for (const WordBit& w : words) {
        if (w.word != 0) {
            flags |= w.bit;
        }
    }
    full.flags = flags;
}

void InEntryToCompact(const SDK_ALARM_IN_CFG& full, SDK_ALARM_IN_CFG_EX& compact, InRole role) {
    switch (role) {
        case InRole::AlarmInput:
            compact.enable = full.byte1;
            compact.level = full.byte0;
            break;
        case InRole::Blind:
        case InRole::DiskSpace:
            compact.enable = full.byte0;
            compact.level = full.byte1;
            break;
        case InRole::VideoLoss:
        case InRole::Exception:
            compact.enable = full.byte0;
            break;
    }
    compact.word12 = 0;
    ScheduleToCompact(full.schedule, compact.schedule);
    bool detection = role == InRole::VideoLoss || role == InRole::Blind;
    HandlerToCompact(full.handler, compact.handler, detection);
}

void InEntryToFull(const SDK_ALARM_IN_CFG_EX& compact, SDK_ALARM_IN_CFG& full, InRole role,
                   FlagWord form) {
    switch (role) {
        case InRole::AlarmInput:
            full.byte1 = static_cast<uint8_t>(compact.enable);
            full.byte0 = static_cast<uint8_t>(compact.level);
            break;
        case InRole::Blind:
        case InRole::DiskSpace:
            full.byte0 = static_cast<uint8_t>(compact.enable);
            full.byte1 = static_cast<uint8_t>(compact.level);
            break;
        case InRole::VideoLoss:
        case InRole::Exception:
            full.byte0 = static_cast<uint8_t>(compact.enable);
            break;
    }
    ScheduleToFull(compact.schedule, full.schedule);
    bool detection = role == InRole::VideoLoss || role == InRole::Blind;
    HandlerToFull(compact.handler, full.handler, detection, form);
}

void MotionToCompact(const SDK_MOTION_CFG& full, SDK_MOTION_CFG_EX& compact) {
    compact.enable = full.enable;
    compact.sensitivity = full.sensitivity;
    compact.rows = full.rows;
    compact.columns = full.columns;
    CopyGrid(full.grid, full.rows, full.columns, compact.grid);
    compact.word1044 = 0;
    ScheduleToCompact(full.schedule, compact.schedule);
    HandlerToCompact(full.handler, compact.handler, true);
}

void MotionToFull(const SDK_MOTION_CFG_EX& compact, SDK_MOTION_CFG& full, FlagWord form) {
    full.enable = static_cast<uint8_t>(compact.enable);
    full.sensitivity = static_cast<uint16_t>(compact.sensitivity);
    full.rows = static_cast<uint16_t>(compact.rows);
    full.columns = static_cast<uint16_t>(compact.columns);
    CopyGrid(compact.grid, compact.rows, compact.columns, full.grid);
    ScheduleToFull(compact.schedule, full.schedule);
    HandlerToFull(compact.handler, full.handler, true, form);
}

void AlarmInputsToCompact(const SDK_ALARM_CFG_ALL& full, SDK_ALARM_CFG_EX& compact, int entries) {
    for (int i = 0; i < std::clamp(entries, 0, kCompactChannels); ++i) {
        InEntryToCompact(full.inputs[i], compact.inputs[i], InRole::AlarmInput);
    }
}

void AlarmInputsToFull(const SDK_ALARM_CFG_EX& compact, SDK_ALARM_CFG_ALL& full, FlagWord form,
                       int entries) {
    for (int i = 0; i < std::clamp(entries, 0, kCompactChannels); ++i) {
        InEntryToFull(compact.inputs[i], full.inputs[i], InRole::AlarmInput, form);
    }
}

void DetectionToCompact(const SDK_ALARM_CFG_ALL& full, SDK_ALARM_CFG_EX& compact) {
    for (int c = 0; c < kFullChannels; ++c) {
        MotionToCompact(full.motion[c], compact.motion[c]);
        InEntryToCompact(full.videoLoss[c], compact.videoLoss[c], InRole::VideoLoss);
        InEntryToCompact(full.blind[c], compact.blind[c], InRole::Blind);
    }
}

void DetectionToFull(const SDK_ALARM_CFG_EX& compact, SDK_ALARM_CFG_ALL& full, FlagWord form) {
    for (int c = 0; c < kFullChannels; ++c) {
        MotionToFull(compact.motion[c], full.motion[c], form);
        InEntryToFull(compact.videoLoss[c], full.videoLoss[c], InRole::VideoLoss, form);
        InEntryToFull(compact.blind[c], full.blind[c], InRole::Blind, form);
    }
}

void ExceptionToCompact(const SDK_ALARM_CFG_ALL& full, const SDK_EXCEPTION_CFG& kind4, int kind,
                        SDK_ALARM_CFG_EX& compact) {
    switch (kind) {
        case 0:
            InEntryToCompact(full.exception0, compact.exceptions[0], InRole::Exception);
            break;
        case 1:
            InEntryToCompact(full.exception1, compact.exceptions[1], InRole::Exception);
            break;
        case 2:
            InEntryToCompact(full.exception2, compact.exceptions[2], InRole::DiskSpace);
            break;
        case 3:
            compact.exceptions[3].enable = full.exception3.enable;
            HandlerToCompact(full.exception3.handler, compact.exceptions[3].handler, false);
            break;
        case 4:
            compact.exceptions[4].enable = kind4.enable;
            HandlerToCompact(kind4.handler, compact.exceptions[4].handler, false);
            break;
        default:
            break;
    }
}

void ExceptionToFull(const SDK_ALARM_CFG_EX& compact, int kind, SDK_ALARM_CFG_ALL& full,
                     SDK_EXCEPTION_CFG& kind4, FlagWord form) {
    switch (kind) {
        case 0:
            InEntryToFull(compact.exceptions[0], full.exception0, InRole::Exception, form);
            break;
        case 1:
            InEntryToFull(compact.exceptions[1], full.exception1, InRole::Exception, form);
            break;
        case 2:
            InEntryToFull(compact.exceptions[2], full.exception2, InRole::DiskSpace, form);
            break;
        case 3:
            full.exception3.enable = compact.exceptions[3].enable;
            HandlerToFull(compact.exceptions[3].handler, full.exception3.handler, false, form);
            break;
        case 4:
            kind4.enable = compact.exceptions[4].enable;
            HandlerToFull(compact.exceptions[4].handler, kind4.handler, false, form);
            break;
        default:
            break;
    }
}

void ExceptionsToCompact(const SDK_ALARM_CFG_ALL& full, const SDK_EXCEPTION_CFG& kind4,
                         SDK_ALARM_CFG_EX& compact) {
    for (int kind = 0; kind < kExceptionKinds; ++kind) {
        ExceptionToCompact(full, kind4, kind, compact);
    }
}

void ExceptionsToFull(const SDK_ALARM_CFG_EX& compact, SDK_ALARM_CFG_ALL& full,
                      SDK_EXCEPTION_CFG& kind4, FlagWord form) {
    for (int kind = 0; kind < kExceptionKinds; ++kind) {
        ExceptionToFull(compact, kind, full, kind4, form);
    }
}

}  // namespace pages::alarm
