#pragma once

// Texts the alarm pages name by key but read through the control's numeric
// text ids (CKQ410Ctrl::GetLangTextById): the key's id in the built-in table.
// A key outside the table is read by key (CLangIni); without a control, the
// key itself.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/IPageControl.h"

namespace pages::alarm {

// The built-in text id of key, 0 when the table has none.
KQ410_API int TextIdOfKey(const char* key);
KQ410_API CString TextOfKey(IPageControl* control, const char* key);

}  // namespace pages::alarm
