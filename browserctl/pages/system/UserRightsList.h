#pragma once

// The rights list of the user and group dialogs (report view with check boxes,
// one column as wide as the list, no header text) and the texts of its rights:
// the device-log text file's "ugm_authdisp." + right name, else the name. UI
// thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/CListCtrl.h"

namespace userpage {

// The key's text in the device-log text file of the engine's language in folder
// (0 logCn.ini, 1 logEn.ini); empty for another language or a missing key.
KQ410_API std::string LogText(IPageControl* control, const std::string& folder,
                              const std::string& key);

// Check boxes and the one column.
KQ410_API void SetUpRightsList(CListCtrl& list);
// An item for right name (system code page) with id as its data.
KQ410_API void AddRight(CListCtrl& list, IPageControl* control, const std::string& folder,
                        const std::string& name, uint32_t id, bool checked);
// True when every item is checked (an empty list too).
KQ410_API bool AllChecked(CListCtrl& list);
KQ410_API void CheckAll(CListCtrl& list, bool checked);
// The checked items' right ids, in list order.
KQ410_API std::vector<uint32_t> CheckedRights(CListCtrl& list);

}  // namespace userpage
