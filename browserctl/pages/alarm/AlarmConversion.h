#pragma once

// The conversions between the full and the compact alarm record, entry by
// entry. Each page converts only the arrays it edits; everything else in the
// target stays as it was.
//
// Compact to full comes in two forms. Rebuild is the device's own rule: the
// flag word starts from zero, so a full record built from a zeroed one holds
// only the bits the compact form has words for, and never the FTP bit. Merge
// converts into a full record as last read: the flag bits the compact form
// cannot hold stay, and for motion, video-loss and blind entries bit 7 comes
// from the FTP word. A page that writes a full record uses Merge.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/alarm/AlarmRecords.h"

namespace pages::alarm {

enum class FlagWord { Rebuild, Merge };

// The roles of an SDK_ALARM_IN_CFG entry: which of bytes 0 and 1 go where.
enum class InRole {
    AlarmInput,  // enable = byte 1, level (sensor type) = byte 0
    VideoLoss,   // enable = byte 0
    Blind,       // enable = byte 0, level (sensitivity) = byte 1
    Exception,   // kinds 0 and 1: enable = byte 0
    DiskSpace,   // kind 2: enable = byte 0, level (lower limit) = byte 1
};

// Schedules: flags copied, each time field stored into its byte (low 8 bits),
// and widened back.
KQ410_API void ScheduleToCompact(const SDK_TIME_SECT (&full)[kPeriods],
                                 SDK_TIME_SECT_EX (&compact)[kPeriods]);
KQ410_API void ScheduleToFull(const SDK_TIME_SECT_EX (&compact)[kPeriods],
                              SDK_TIME_SECT (&full)[kPeriods]);

// Handlers. carriesFtp: motion, video-loss and blind entries (bit 7 <-> word).
KQ410_API void HandlerToCompact(const SDK_EVENT_HANDLER& full, SDK_EVENT_HANDLER_EX& compact,
                                bool carriesFtp);
KQ410_API void HandlerToFull(const SDK_EVENT_HANDLER_EX& compact, SDK_EVENT_HANDLER& full,
                             bool carriesFtp, FlagWord form);

// Entries.
KQ410_API void InEntryToCompact(const SDK_ALARM_IN_CFG& full, SDK_ALARM_IN_CFG_EX& compact,
                                InRole role);
KQ410_API void InEntryToFull(const SDK_ALARM_IN_CFG_EX& compact, SDK_ALARM_IN_CFG& full,
                             InRole role, FlagWord form);
KQ410_API void MotionToCompact(const SDK_MOTION_CFG& full, SDK_MOTION_CFG_EX& compact);
KQ410_API void MotionToFull(const SDK_MOTION_CFG_EX& compact, SDK_MOTION_CFG& full, FlagWord form);

// Whole arrays: entries 0..15 of the array in both forms (the alarm inputs:
// entries 0..entries-1, at most 32; both forms have 32 input entries).
KQ410_API void AlarmInputsToCompact(const SDK_ALARM_CFG_ALL& full, SDK_ALARM_CFG_EX& compact,
                                    int entries = kFullChannels);
KQ410_API void AlarmInputsToFull(const SDK_ALARM_CFG_EX& compact, SDK_ALARM_CFG_ALL& full,
                                 FlagWord form, int entries = kFullChannels);
// Motion, video loss and blind, entries 0..15 of each.
KQ410_API void DetectionToCompact(const SDK_ALARM_CFG_ALL& full, SDK_ALARM_CFG_EX& compact);
KQ410_API void DetectionToFull(const SDK_ALARM_CFG_EX& compact, SDK_ALARM_CFG_ALL& full,
                               FlagWord form);
// The five exceptions, kind 4 from or to command 47's record. Kinds 3 and 4
// carry enable and handler only; their compact schedule and word 12 stay.
// One exception kind (0..4; another kind converts nothing).
KQ410_API void ExceptionToCompact(const SDK_ALARM_CFG_ALL& full, const SDK_EXCEPTION_CFG& kind4,
                                  int kind, SDK_ALARM_CFG_EX& compact);
KQ410_API void ExceptionToFull(const SDK_ALARM_CFG_EX& compact, int kind, SDK_ALARM_CFG_ALL& full,
                               SDK_EXCEPTION_CFG& kind4, FlagWord form);
KQ410_API void ExceptionsToCompact(const SDK_ALARM_CFG_ALL& full, const SDK_EXCEPTION_CFG& kind4,
                                   SDK_ALARM_CFG_EX& compact);
KQ410_API void ExceptionsToFull(const SDK_ALARM_CFG_EX& compact, SDK_ALARM_CFG_ALL& full,
                                SDK_EXCEPTION_CFG& kind4, FlagWord form);

}  // namespace pages::alarm
