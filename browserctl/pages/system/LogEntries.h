#pragma once

// The device log as the log page shows it: the 16-byte entries the device
// answers, the event table that names each code's text key and how its line is
// made, the packed entry times, the placeholder filler for the templates of
// the device-log text files and the choice of that file by language. Pure
// functions; any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "browserctl/core/Kq410Export.h"

namespace logpage {

constexpr size_t kEntrySize = 16;
constexpr size_t kAnswerBytes = 32768;      // one query's buffer
constexpr size_t kNameBytes = 7;            // of the 8 name bytes, the page reads 7
constexpr int kTypeCount = 9;               // log types 0 (all) .. 8
constexpr const char* kMissingText = "12";  // a missing file or key

// A packed entry time: second bits 0-5, minute 6-11, hour 12-16, day 17-21,
// month 22-25, year - 2000 bits 26-31 (the field, without 2000).
struct PackedTime {
    int yearField, month, day, hour, minute, second;
};
KQ410_API PackedTime UnpackTime(uint32_t packed);
KQ410_API uint32_t PackTime(const PackedTime& t);
// "%04d-%02d-%02d %02d:%02d:%02d" with the year 2000 + field (the list's time column).
KQ410_API std::string EntryTimeText(uint32_t packed);

// How an event's line is made from its template.
enum class Compose { AsIs, Number, Name, NumberName, Backup, Literal };

struct EventRow {
    uint16_t code;
    const char* key;  // the text file's key, or the literal itself
    Compose compose;
    int type;  // the log type whose view lists it besides type 0; 0: type 0 only
};
// Every row of the event table, in the table's order.
KQ410_API const std::vector<EventRow>& EventTable();
// The row of code that the view of log type `type` lists, or null.
KQ410_API const EventRow* FindEvent(uint16_t code, int type);

// The log type texts of the type box (439 .. 447) and the type of an item's data
// (440 gives 1, ..., 447 gives 8; anything else 0).
constexpr int kFirstTypeText = 439;
KQ410_API int TypeOfTextId(int textId);

// A template argument: a number for %d / %u, a text for %s.
struct TemplateArg {
    bool isText;
    int number;
    std::string text;
};
// Fills the template: each "%d", "%u" or "%s" takes the next argument when that
// argument is of its kind; "%%" is one "%". Any other conversion (flags, widths,
// %x, %n, ...), a conversion whose argument is of the other kind and a conversion
// beyond the arguments are shown as written. The template is never handed to printf.
KQ410_API std::string FillTemplate(const std::string& templ, const std::vector<TemplateArg>& args);

// Reads a key's template (the page reads the device-log text file).
using TemplateLookup = std::function<std::string(const char* key)>;

// The text of one 16-byte entry in the view of log type `type`: empty for a code
// the view does not list.
KQ410_API std::string EntryText(const uint8_t* entry, int type, const TemplateLookup& lookup);

// One list row: the running index, the time text and the event text.
struct LogRow {
    int index;
    std::string time;
    std::string text;
};
// The rows of an answer of `bytes` bytes (whole entries only, at most one buffer),
// walked from the last entry to the first; entries with an empty text are skipped
// but still take their index.
KQ410_API std::vector<LogRow> RowsOfAnswer(const uint8_t* answer, size_t bytes, int type,
                                           const TemplateLookup& lookup);

// The device-log text file of language number `language`: 0 "logCn.ini",
// 1 and every number outside 2..24 "logEn.ini", else "log" + that language's file
// name without ".ini" in the list, then ".ini".
KQ410_API std::string LogTextFileName(int language);

// The Backup file name rule: ".log" appended unless the path ends in it (any case).
KQ410_API std::string BackupPath(const std::string& chosen);

}  // namespace logpage
