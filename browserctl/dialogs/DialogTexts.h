#pragma once

// Texts of the control's own dialogs: UI texts of the control's engine in
// the current language, by id or by the key of a built-in record.

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CString.h"

class CKQ410Ctrl;

// The text of id (empty without a control or for an unknown id).
KQ410_API CString ControlText(CKQ410Ctrl* control, int id);
// The text of the built-in record whose key is key (empty when none has it).
KQ410_API CString ControlTextOfKey(CKQ410Ctrl* control, const char* key);
// The id of the built-in record with key, or -1.
KQ410_API int LangIdOfKey(const char* key);
