#include "browserctl/dialogs/DialogTexts.h"

#include <cstring>

#include "browserctl/control/CKQ410Ctrl.h"
#include "browserctl/core/BuiltinLangTable.h"

CString ControlText(CKQ410Ctrl* control, int id) {
    return control == nullptr ? CString() : control->GetLangTextById(id);
}

int LangIdOfKey(const char* key) {
    const tagBuiltinLangRecord* records = BuiltinLangRecords();
    for (int i = 0; key != nullptr && i < kBuiltinLangRecordCount; ++i) {
        if (std::strcmp(records[i].key, key) == 0) {
            return static_cast<int>(records[i].id);
        }
    }
    return -1;
}

CString ControlTextOfKey(CKQ410Ctrl* control, const char* key) {
    const int id = LangIdOfKey(key);
    return id < 0 ? CString() : ControlText(control, id);
}
