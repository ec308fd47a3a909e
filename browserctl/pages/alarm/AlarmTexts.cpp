#include "browserctl/pages/alarm/AlarmTexts.h"

#include <string>
#include <unordered_map>

#include "browserctl/core/BuiltinLangTable.h"
#include "browserctl/pages/engine/DescriptionUi.h"

namespace pages::alarm {

int TextIdOfKey(const char* key) {
    // Built once from the fixed table; read-only afterwards (UI thread only anyway).
    static const std::unordered_map<std::string, int> ids = [] {
        std::unordered_map<std::string, int> map;
        const tagBuiltinLangRecord* records = BuiltinLangRecords();
        for (int i = 0; i < kBuiltinLangRecordCount; ++i) {
            map.emplace(records[i].key, static_cast<int>(records[i].id));
        }
        return map;
    }();
    if (key == nullptr) {
        return 0;
    }
    auto found = ids.find(key);
    return found == ids.end() ? 0 : found->second;
}

CString TextOfKey(IPageControl* control, const char* key) {
    int id = TextIdOfKey(key);
    return id > 0 ? PageText(control, id, nullptr) : PageText(control, 0, key);
}

}  // namespace pages::alarm
