#pragma once

// The tour list the screen division and tour pages share: a list view of one
// row per group of the tour rules (mode text, channel list; item data the
// code), and the deletion of a row, which rebuilds its rule from the other
// rows of the same code.

#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/decoder/SplitRecords.h"
#include "platform/mfc/Mfc.h"

namespace pages::decoder {

// Columns: mode (half the client width) and channels (the rest).
KQ410_API void SetupTourColumns(CListCtrl& list, const CString& modeTitle,
                                const CString& channelsTitle);
// byPaneOrder: each row goes before the first row whose code comes later in
// the order table; otherwise rows follow the rules and their groups.
KQ410_API void RebuildTourList(CListCtrl& list, const std::vector<SplitRule>& rules,
                               const SplitTexts& texts, bool byPaneOrder);
// Rebuilds the first rule of row's code from the list's other rows of that
// code (the rule stays, also without groups). False without such a row or rule.
KQ410_API bool DeleteTourGroup(std::vector<SplitRule>& rules, CListCtrl& list, int row);

}  // namespace pages::decoder
