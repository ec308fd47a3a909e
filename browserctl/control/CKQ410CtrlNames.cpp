// Channel names, texts for script keys, the language list and the language
// hooks, and the colour types of a channel's picture settings. UI thread;
// every device read blocks it for its wait.

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/control/CKQ410Ctrl.h"
#include "browserctl/core/CLangIni.h"
#include "browserctl/core/EngineUtils.h"
#include "browserctl/core/LangList.h"
#include "browserctl/core/TextConvert.h"

namespace {

constexpr int kNamesCommand = 103;
constexpr int kNamesSize = 1156;
constexpr int kNameOffset = 8;
constexpr int kNameStride = 36;
constexpr int kNameBytes = 32;
constexpr int kColourTableCommand = 424;
constexpr int kColourTableSize = 196;
constexpr uint32_t kPictureCommand = 0x8000019F;
constexpr int kPictureSize = 116;
constexpr uint32_t kColourTypeCommand = 0x800001A7;
constexpr int kColourTypeSize = 60;
constexpr int kReadWaitMs = 5000;
constexpr int kColourTypes = 6;
constexpr const char* kColourTypeKeys[kColourTypes] = {"Sharp", "Bright", "CStandard",
                                                       "CSoft", "Normal", "strZhidingyi"};
constexpr char kItemMark = 16;
constexpr char kItemSeparator = 9;

struct TranslateRow {
    const char* key;
    int id;
};

constexpr TranslateRow kTranslateRows[] = {
    {"AudioTalk", 599},
    {"W_ACO", 600},
    {"MainStream", 601},
    {"SecondStream", 602},
    {"w_rebootconfirm", 603},
    {"w_rebootfail", 604},
    {"User Name", 605},
    {"Language", 606},
    {"Password", 607},
    {"Save Password", 608},
    {"Login", 609},
    {"Logout", 610},
    {"OpenRec", 611},
    {"Zoom", 612},
    {"Focus", 613},
    {"Iris", 614},
    {"w_Step", 615},
    {"Channel", 616},
    {"PTZControl", 617},
    {"CurrentUser", 1137},
    {"w_SetValue", 618},
    {"Bright", 619},
    {"Cont", 620},
    {"Sat", 621},
    {"Hue", 622},
    {"Reset", 623},
    {"PicturePath", 624},
    {"RecordPath", 625},
    {"SetPicturePath", 626},
    {"SetRecordPath", 627},
    {"Img Config", 628},
    {"Other Config", 629},
    {"Preset", 630},
    {"Auto-Tour", 631},
    {"Auto-Pan", 632},
    {"Auto-Scan", 633},
    {"Pattern", 634},
    {"AUX ON", 635},
    {"AUX OFF", 636},
    {"w_PTZsetting", 637},
    {"W_Burning", 638},
    {"w_ptjrtitle", 639},
    {"w_refresh", 640},
    {"w_trefresh", 641},
    {"w_reboot", 642},
    {"w_reboottitle", 643},
    {"W_ACO_T", 644},
    {"w_recordsize", 660},
    {"w_recordsize_t", 661},
    {"W_P1", 645},
    {"W_P2", 646},
    {"W_P3", 647},
    {"W_P4", 648},
    {"W_P5", 649},
    {"type", 650},
    {"w_muticast", 651},
    {"C_ADVANCED", 652},
    {"StopTalk", 653},
    {"W_ACC", 654},
    {"Stop", 655},
    {"SysConfig", 656},
    {"RecQuery", 657},
    {"w_AlarmConfig", 658},
    {"LogoutOk", 1136},
    {"About", 659},
    {"SetOK", 891},
    {"CallOK", 892},
    {"PresetError", 893},
    {"PresetVL", 894},
    {"W_ACO_T_AS", 912},
    {"W_ACO_AS", 913},
    {"PTZ_LeftUp", 929},
    {"PTZ_LeftDown", 930},
    {"PTZ_RightUp", 927},
    {"PTZ_RightDown", 928},
    {"PTZ_Up", 923},
    {"PTZ_Down", 926},
    {"PTZ_Left", 924},
    {"PTZ_Right", 925},
    {"W_ACO_DIGI", 1069},
    {"W_ACO_T_DIGI", 1070},
    {"AC", 1071},
    {"DC", 1072},
    {"AC_T", 1073},
    {"DC_T", 1074},
    {"PAGE_Title", 1133},
    {"Buttom_Title", 1134},
};
static_assert(sizeof kTranslateRows / sizeof kTranslateRows[0] == 87, "87 script keys");

CString ColourTypeText(int index) {
    return CString(CLangIni::Instance()->GetString(kColourTypeKeys[index]).c_str());
}

// The name of entry i of a channel-name record (ends at the first zero byte
// or after 32 bytes).
std::string ChannelNameOf(const std::vector<uint8_t>& record, int i) {
    const auto* name = reinterpret_cast<const char*>(record.data() + kNameOffset + kNameStride * i);
    return std::string(name, strnlen(name, kNameBytes));
}

}  // namespace

// ---- channel names ----

CString CKQ410Ctrl::ChannelNameItems(int first, int count, bool digital) {
    std::vector<uint8_t> record(kNamesSize, 0);
    int returned = 0;
    const bool read =
        m_engine->GetDevConfig(static_cast<int>(m_iID), kNamesCommand, -1, record.data(),
                               kNamesSize, &returned, nullptr, 0, kReadWaitMs) == 1;
    int last = first + count - 1;
    if (read && digital && last > 31) {
        last = 31;  // names of channels 32 and on are not in the record
    }
    const CString channel = GetLangTextById(128);
    CString out;
    for (int i = first; i <= last; ++i) {
        CString item;
        if (read) {
            StdAnsiToCString(item, std::to_string(i) + kItemMark + ChannelNameOf(record, i));
        } else {
            item.Format("%d%c%s%d", i, kItemMark, channel.GetString(), i + 1);
        }
        out += item;
        if (i != last) {
            out += CString(std::string(1, kItemSeparator).c_str());
        }
    }
    return out;
}

bool CKQ410Ctrl::ChannelCounts(int* analog, int* digital) {
    uint8_t ability[24] = {0};
    int returned = 0;
    const int login = static_cast<int>(m_iID);
    if (m_engine->QueryDevAbility(login, 41, ability, sizeof ability, &returned) != 1 ||
        ability[8] > 1) {
        return false;
    }
    int n = 0;
    if (m_engine->GetChannelCount(login, &n) == -1 || n > 32 || n < 0) {
        return false;
    }
    *analog = n;
    *digital = ORLEX::Bytes::loadLE16(ability);
    return true;
}

CString CKQ410Ctrl::GetChannelName() {
    int analog = 0;
    int digital = 0;
    if (!ChannelCounts(&analog, &digital) || analog == 0) {
        return CString();
    }
    return ChannelNameItems(0, analog, false);
}

CString CKQ410Ctrl::GetChannelNameDigiChan() {
    int analog = 0;
    int digital = 0;
    if (!ChannelCounts(&analog, &digital) || digital == 0) {
        return CString();
    }
    return ChannelNameItems(analog, digital, true);
}

// ---- texts and languages ----

CString CKQ410Ctrl::Translate(const CString& text) {
    const std::string key = text.str();
    for (const TranslateRow& row : kTranslateRows) {
        if (strcasecmp(row.key, key.c_str()) == 0) {
            return GetLangTextById(row.id);
        }
    }
    return CString(CLangIni::Instance()->GetString(key).c_str());
}

CString CKQ410Ctrl::GetSurportLangList() {
    std::string folder;
    if (GetModuleFolder(folder) != 1) {
        folder.clear();
    }
    const std::string wanted = m_sLanguage.str();
    std::vector<const tagLanguageEntry*> list;
    bool matched = false;
    std::error_code ec;
    for (int id = 0; id < kLanguageCount; ++id) {
        const tagLanguageEntry* row = FindLanguage(id);
        if (row == nullptr || !std::filesystem::exists(folder + row->file, ec)) {
            continue;
        }
        if (!matched && strcasecmp(row->code, wanted.c_str()) == 0) {
            matched = true;
            if (list.empty()) {
                list.push_back(row);
            } else {
                list.push_back(list.front());
                list.front() = row;
            }
            continue;
        }
        list.push_back(row);
    }
    CString out;
    for (const tagLanguageEntry* row : list) {
        out += CString(row->name) + ";";  // the names are UTF-8 text
    }
    return out;
}

void CKQ410Ctrl::OnLanguageChanged() {
    m_engine->SetLanguage(m_iLanguage == 1 ? 0 : 1);
    SetModifiedFlag();
}

void CKQ410Ctrl::OnSLanguageChanged() {
    const std::string code = m_sLanguage.str();
    int language = kLanguageEnglish;
    for (int id = 0; id < kLanguageCount - 1; ++id) {
        if (strcasecmp(FindLanguage(id)->code, code.c_str()) == 0) {
            language = id;
            break;
        }
    }
    m_engine->SetLanguage(language);
    SetModifiedFlag();
}

void CKQ410Ctrl::OnSLanguage2Changed() {
    const std::string name = m_sLanguage2.str();
    int language = kLanguageEnglish;
    for (int id = 0; id < kLanguageCount; ++id) {
        if (strcasecmp(FindLanguage(id)->name, name.c_str()) == 0) {
            language = id;
            break;
        }
    }
    m_engine->SetLanguage(language);
    SetModifiedFlag();
}

// ---- colour types ----

bool CKQ410Ctrl::ColourTypes(long login, uint8_t (&ability)[32]) {
    int returned = 0;
    std::memset(ability, 0, sizeof ability);
    return m_engine->QueryDevAbility(static_cast<int>(login), 703, ability, sizeof ability,
                                     &returned) == 1 &&
           ORLEX::Bytes::loadLE16(ability) != 0;
}

CString CKQ410Ctrl::GetColorTypeTable(long login, long channel) {
    uint8_t ability[32];
    if (login == 0 || channel < 0 || channel > 31 || !ColourTypes(login, ability)) {
        return CString();
    }
    uint8_t table[kColourTableSize] = {0};
    int returned = 0;
    // A failed read leaves every value 0.
    m_engine->GetDevConfig(static_cast<int>(login), kColourTableCommand, -1, table, sizeof table,
                           &returned, nullptr, 0, kReadWaitMs);
    CString out;
    out.Format("%d;", ability[2]);
    const unsigned types = ORLEX::Bytes::loadLE16(ability);
    for (int i = 0; i < kColourTypes; ++i) {
        if ((types & (1U << i)) == 0) {
            continue;
        }
        const uint8_t* v = table + 4 + 12 * i + 2;
        CString entry;
        entry.Format("%s:%d,%d,%d,%d,%d;", ColourTypeText(i).GetString(), v[0], v[1], v[2], v[3],
                     v[4]);
        out += entry;
    }
    return out;
}

CString CKQ410Ctrl::GetColorTypeCfg(long login, long channel) {
    if (login == 0 || channel < 0 || channel > 31) {
        return CString();
    }
    uint8_t picture[kPictureSize] = {0};
    ORLEX::Bytes::storeLE32(picture, static_cast<uint32_t>(channel));
    int returned = 0;
    if (m_engine->GetDevConfig(static_cast<int>(login), static_cast<int>(kPictureCommand),
                               static_cast<int>(channel), picture, sizeof picture, &returned,
                               nullptr, 0, kReadWaitMs) != 1) {
        return CString();
    }
    auto word = [&picture](size_t offset) {
        return static_cast<int32_t>(ORLEX::Bytes::loadLE32(picture + offset));
    };
    const uint32_t gain = ORLEX::Bytes::loadLE32(picture + 48);
    CString out;
    out.Format("%d,%d,%d,%d,%d,%d,%d", word(32), word(36), word(40), word(44), (gain >> 7) & 1U,
               gain & 0x7FU, word(52));
    uint8_t ability[32];
    if (!ColourTypes(login, ability)) {
        return out;
    }
    uint8_t type[kColourTypeSize] = {0};
    ORLEX::Bytes::storeLE32(type, static_cast<uint32_t>(channel));
    const int r = m_engine->GetDevConfig(
        static_cast<int>(login), static_cast<int>(kColourTypeCommand), static_cast<int>(channel),
        type, sizeof type, &returned, nullptr, 0, kReadWaitMs);
    if (r == -1) {
        return CString();
    }
    if (r == 1) {
        int32_t index = static_cast<int32_t>(ORLEX::Bytes::loadLE32(type + 8));
        if (index < 0 || index >= kColourTypes) {
            index = 0;
        }
        CString tail;
        tail.Format(",%d,%s", static_cast<int32_t>(ORLEX::Bytes::loadLE32(type + 4)),
                    ColourTypeText(index).GetString());
        out += tail;
    }
    return out;
}

long CKQ410Ctrl::SetColortypeCfg(long login, long channel, const CString& type, long brightness,
                                 long contrast, long saturation, long hue, long gainEnable,
                                 long gain, long sharpness, long value) {
    if (login == 0 || channel < 0 || channel > 31) {
        return 0;
    }
    uint8_t picture[kPictureSize] = {0};
    const auto put = [&picture](size_t offset, long v) {
        ORLEX::Bytes::storeLE32(picture + offset, static_cast<uint32_t>(v));
    };
    put(0, channel);
    put(20, 24);
    put(32, brightness);
    put(36, contrast);
    put(40, saturation);
    put(44, hue);
    put(48, gainEnable != 0 ? (gain | 0x80) : gain);
    put(52, sharpness);
    put(56, 1);
    const int r = m_engine->SetDevConfig(static_cast<int>(login), static_cast<int>(kPictureCommand),
                                         static_cast<int>(channel), picture, sizeof picture);
    uint8_t ability[32];
    if (!ColourTypes(login, ability)) {
        return r;
    }
    const std::string wanted = type.str();
    int index = 0;
    for (int i = 0; i < kColourTypes; ++i) {
        if (strcasecmp(ColourTypeText(i).GetString(), wanted.c_str()) == 0) {
            index = i;
            break;
        }
    }
    uint8_t record[kColourTypeSize] = {0};
    ORLEX::Bytes::storeLE32(record, static_cast<uint32_t>(channel));
    ORLEX::Bytes::storeLE32(record + 4, static_cast<uint32_t>(value));
    ORLEX::Bytes::storeLE32(record + 8, static_cast<uint32_t>(index));
    const int r2 =
        m_engine->SetDevConfig(static_cast<int>(login), static_cast<int>(kColourTypeCommand),
                               static_cast<int>(channel), record, sizeof record);
    return r == 1 && r2 == 1 ? 1 : -1;
}
