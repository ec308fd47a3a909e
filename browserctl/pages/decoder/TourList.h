#pragma once

// What the screen division and tour pages share: their texts, the run of the
// channel combination dialog, and the tour list, a list view of one row per
// group of the tour rules (mode text, channel list; item data the code) whose
// row deletion rebuilds its rule from the other rows of the same code.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/decoder/SplitRecords.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/Mfc.h"

class CDlgConfig;

namespace pages::decoder {

// Mode texts by the window's GetSplitModeText, the others by id.
KQ410_API SplitTexts PageSplitTexts(CDlgConfig* owner, IPageControl* control);
// Runs the combination dialog over ability 47 (caller kind 1 or 2, g in and
// out); true on OK.
KQ410_API bool PickCombination(CWnd* parent, IPageControl* control, const uint8_t* ability,
                               size_t size, int callerKind, int code, int panes, int channels,
                               ChannelGroup& g);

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
