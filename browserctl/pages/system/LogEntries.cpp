#include "browserctl/pages/system/LogEntries.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/LangList.h"

namespace logpage {

namespace {

using C = Compose;

const std::vector<EventRow> kEvents = {
    {0x0000, "info_log.logReboot", C::AsIs, 1},
    {0x0001, "info_log.logShut", C::Number, 1},
    {0x0008, "LOG_TYPE_NR", C::Literal, 0},
    {0x0100, "info_log.logConfSave", C::AsIs, 2},
    {0x0101, "info_log.logConfLoad", C::Name, 2},
    {0x0200, "info_log.logFSError", C::AsIs, 3},
    {0x0201, "info_log.logHddWrite", C::Number, 3},
    {0x0202, "info_log.logHddRead", C::Number, 3},
    {0x0203, "info_log.logHddType", C::Number, 3},
    {0x0204, "info_log.logHddFormat", C::Number, 3},
    {0x0205, "info_log.logHddNoSpace", C::Number, 3},
    {0x0206, "info_log.logHddTypeRW", C::Number, 3},
    {0x0207, "info_log.logHddTypeRO", C::Number, 3},
    {0x0208, "info_log.logHddTypeRE", C::Number, 3},
    {0x0209, "titles.nohdd", C::AsIs, 3},
    {0x020A, "titles.hdderror", C::AsIs, 3},
    {0x0300, "info_log.logAlarm", C::Number, 4},
    {0x0301, "info_log.logNetAlarm", C::NumberName, 4},
    {0x0302, "info_log.logAlarmEnd", C::Number, 4},
    {0x0303, "info_log.logLossIn", C::Number, 4},
    {0x0304, "info_log.logLossEnd", C::Number, 4},
    {0x0305, "info_log.logMotionIn", C::Number, 4},
    {0x0306, "info_log.logMotionEnd", C::Number, 4},
    {0x0307, "LOG_ALM_BOSHI", C::Literal, 4},
    {0x0308, "info_log_net_abort", C::AsIs, 4},
    {0x0309, "info_log_net_resume", C::AsIs, 4},
    {0x030A, "LOG_CODER_BREAKDOWN", C::Literal, 4},
    {0x030B, "LOG_CODER_BREAKDOWN_RESUME", C::Literal, 4},
    {0x030C, "info_alarm.ipconflict", C::AsIs, 4},
    {0x030D, "info_log.logBlindIn", C::Number, 4},
    {0x030E, "info_log.logBlindEnd", C::Number, 4},
    {0x0400, "info_log.logAutomaticRecord", C::AsIs, 5},
    {0x0401, "info_log.logManualRecord", C::AsIs, 5},
    {0x0402, "info_log.logClosedRecord", C::AsIs, 5},
    {0x0500, "info_log.logLogin", C::Name, 6},
    {0x0501, "info_log.logLogout", C::Name, 6},
    {0x0502, "info_log.logAddUser", C::Name, 6},
    {0x0503, "info_log.logDeleteUser", C::Name, 6},
    {0x0504, "info_log.logModifyUser", C::Name, 6},
    {0x0505, "info_log.logAddGroup", C::Name, 6},
    {0x0506, "info_log.logDeleteGroup", C::Name, 6},
    {0x0507, "info_log.logModifyGroup", C::Name, 6},
    {0x0508, "info_log.logModifyPassword", C::Name, 0},
    {0x0509, "info_log.logLockUser", C::Name, 0},
    {0x050A, "info_log.logIllegalAccess", C::Name, 0},
    {0x0600, "info_log.logClear", C::AsIs, 7},
    {0x0601, "LOG_SEARCHLOG", C::Literal, 7},
    {0x0700, "info_log.search", C::AsIs, 8},
    {0x0701, "info_log.logRecDownload", C::AsIs, 8},
    {0x0702, "info_log.logRecPlayback", C::AsIs, 8},
    {0x0703, "info_log.logBackup", C::Backup, 8},
    {0x0704, "info_log.logBackupError", C::AsIs, 8},
};

constexpr uint16_t kReboot = 0x0000;

std::string Printf2(const char* format, int a, int b, int c, int d, int e, int f) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c, d, e, f);
    return text;
}

}  // namespace

PackedTime UnpackTime(uint32_t p) {
    return PackedTime{static_cast<int>(p >> 26),          static_cast<int>((p >> 22) & 0xF),
                      static_cast<int>((p >> 17) & 0x1F), static_cast<int>((p >> 12) & 0x1F),
                      static_cast<int>((p >> 6) & 0x3F),  static_cast<int>(p & 0x3F)};
}

uint32_t PackTime(const PackedTime& t) {
    return (static_cast<uint32_t>(t.yearField & 0x3F) << 26) |
           (static_cast<uint32_t>(t.month & 0xF) << 22) |
           (static_cast<uint32_t>(t.day & 0x1F) << 17) |
           (static_cast<uint32_t>(t.hour & 0x1F) << 12) |
           (static_cast<uint32_t>(t.minute & 0x3F) << 6) | static_cast<uint32_t>(t.second & 0x3F);
}

std::string EntryTimeText(uint32_t packed) {
    const PackedTime t = UnpackTime(packed);
    return Printf2("%04d-%02d-%02d %02d:%02d:%02d", 2000 + t.yearField, t.month, t.day, t.hour,
                   t.minute, t.second);
}

const std::vector<EventRow>& EventTable() {
    return kEvents;
}

const EventRow* FindEvent(uint16_t code, int type) {
    for (const EventRow& row : kEvents) {
        if (row.code == code) {
            return type == 0 || row.type == type ? &row : nullptr;
        }
    }
    return nullptr;
}

int TypeOfTextId(int textId) {
    const int type = textId - kFirstTypeText;
    return type >= 1 && type < kTypeCount ? type : 0;
}

std::string FillTemplate(const std::string& templ, const std::vector<TemplateArg>& args) {
    std::string out;
    out.reserve(templ.size());
    size_t next = 0;
    for (size_t i = 0; i < templ.size(); ++i) {
        if (templ[i] != '%' || i + 1 >= templ.size()) {
            out += templ[i];
            continue;
        }
        const char conversion = templ[i + 1];
        if (conversion == '%') {
            out += '%';
            ++i;
            continue;
        }
        const bool wantsText = conversion == 's';
        const bool known = wantsText || conversion == 'd' || conversion == 'u';
        if (!known || next >= args.size() || args[next].isText != wantsText) {
            out += '%';  // shown as written; the next character follows as text
            continue;
        }
        const TemplateArg& arg = args[next++];
        if (wantsText) {
            out += arg.text;
        } else if (conversion == 'u') {
            out += std::to_string(static_cast<unsigned>(arg.number));
        } else {
            out += std::to_string(arg.number);
        }
        ++i;
    }
    return out;
}

std::string EntryText(const uint8_t* entry, int type, const TemplateLookup& lookup) {
    const uint16_t code = ORLEX::Bytes::loadLE16(entry + 4);
    const EventRow* row = FindEvent(code, type);
    if (!row) {
        return std::string();
    }
    if (row->compose == Compose::Literal) {
        return row->key;
    }
    const std::string templ = lookup ? lookup(row->key) : std::string(kMissingText);
    const int number = entry[7];
    const char* nameBytes = reinterpret_cast<const char*>(entry + 8);
    const std::string name(nameBytes, std::find(nameBytes, nameBytes + kNameBytes, '\0'));
    switch (row->compose) {
        case Compose::AsIs:
            // The system view shows the reboot's number too.
            return code == kReboot && type == 1 ? FillTemplate(templ, {{false, number, {}}})
                                                : templ;
        case Compose::Number:
            return FillTemplate(templ, {{false, number, {}}});
        case Compose::Name:
            return FillTemplate(templ, {{true, 0, name}});
        case Compose::NumberName:
            return FillTemplate(templ, {{false, number, {}}, {true, 0, name}});
        case Compose::Backup: {
            const PackedTime t = UnpackTime(ORLEX::Bytes::loadLE32(entry + 8));
            const std::string when = Printf2("%02d-%02d-%02d %02d:%02d:%02d", t.yearField, t.month,
                                             t.day, t.hour, t.minute, t.second);
            return FillTemplate(templ, {{false, entry[12], {}}, {true, 0, when}});
        }
        case Compose::Literal:
            break;
    }
    return row->key;
}

std::vector<LogRow> RowsOfAnswer(const uint8_t* answer, size_t bytes, int type,
                                 const TemplateLookup& lookup) {
    std::vector<LogRow> rows;
    const size_t entries = std::min(bytes, kAnswerBytes) / kEntrySize;
    if (!answer) {
        return rows;
    }
    for (size_t i = 0; i < entries; ++i) {
        const uint8_t* entry = answer + (entries - 1 - i) * kEntrySize;
        std::string text = EntryText(entry, type, lookup);
        if (!text.empty()) {
            rows.push_back(LogRow{static_cast<int>(i), EntryTimeText(ORLEX::Bytes::loadLE32(entry)),
                                  std::move(text)});
        }
    }
    return rows;
}

std::string LogTextFileName(int language) {
    if (language == kLanguageChinese) {
        return "logCn.ini";
    }
    const tagLanguageEntry* entry = language >= 2 ? FindLanguage(language) : nullptr;
    return entry ? std::string("log") + entry->file : std::string("logEn.ini");
}

std::string BackupPath(const std::string& chosen) {
    static const char kExtension[] = ".log";
    if (chosen.size() < 5) {
        return chosen + kExtension;
    }
    std::string tail = chosen.substr(chosen.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == kExtension ? chosen : chosen + kExtension;
}

}  // namespace logpage
