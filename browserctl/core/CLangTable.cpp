#include "browserctl/core/CLangTable.h"

#include <sys/stat.h>

#include "browserctl/core/BuiltinLangTable.h"
#include "browserctl/core/CLangIni.h"
#include "browserctl/core/LangList.h"
#include "platform/mfc/CString.h"
#include "platform/win32/CIniFile.h"

namespace {

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

void CLangTable::EnterBuiltins() {
    const tagBuiltinLangRecord* records = BuiltinLangRecords();
    for (int i = 0; i < kBuiltinLangRecordCount; ++i) {
        m_map[records[i].id] = tagLangString{records[i].key, records[i].text};
    }
}

bool CLangTable::Load(const std::string& folder, int language) {
    const tagLanguageEntry* entry = FindLanguage(language);
    if (entry == nullptr) {
        return false;
    }
    if (language == kLanguageChinese) {
        EnterBuiltins();
    }
    std::string path = folder + entry->file;
    if (!FileExists(path)) {
        path = folder + kFallbackLanguageFile;
    }
    CLangIni::Instance()->SetFile(path);
    LoadTexts(path);
    return true;
}

bool CLangTable::LoadTexts(const std::string& path) {
    win32::CIniFile file;
    if (!file.Load(path)) {
        return false;
    }
    for (auto& record : m_map) {
        std::optional<std::string> text = file.Get(kLangSection, record.second.key);
        if (text && !text->empty()) {
            record.second.text = CString(*text).Left(kLangTableChars).str();
        }
    }
    return true;
}

bool CLangTable::Lookup(tagLangStringID id, tagLangString* out) const {
    if (out == nullptr) {
        return false;
    }
    out->key.clear();
    out->text.clear();
    auto it = m_map.find(id);
    if (it == m_map.end()) {
        return false;
    }
    *out = it->second;
    return true;
}
