#pragma once

// The debug log the alarm dispatcher writes: opt-in (setting "debug.log",
// default off), file "log1.txt" in the data folder (ControlPaths.h), one line
// per call, "year-month-day hour:minute:second:millisecond : text" with each
// number in plain decimal (2024-3-2 9:5:3:7 : text). A file that reached
// 1 MiB becomes "log1.txt.1" (replacing the older one) before the next line.
// When the file cannot be opened, "open File Failed." goes to the standard
// output instead. Never fails its caller. Any thread.

#include <functional>
#include <string>

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CommCtrl.h"

constexpr const char* kDebugLogSetting = "debug.log";
constexpr const char* kDebugLogFile = "log1.txt";
constexpr long kDebugLogRotateBytes = 1024L * 1024L;

// Appends one line (when the setting is on).
KQ410_API void WriteDebugLog(const std::string& text);
// The line (with its line end) that WriteDebugLog writes for text at time.
KQ410_API std::string FormatDebugLogLine(const SYSTEMTIME& time, const std::string& text);
// The clock of the lines: the local time unless a test set another (an
// empty function restores the local time).
KQ410_API void SetDebugLogClock(std::function<SYSTEMTIME()> clock);
