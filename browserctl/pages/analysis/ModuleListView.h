#pragma once

// The found-module list of the search dialogs: four columns of a quarter of
// the list's width ("IP" + address, mask, gateway, "MAC" + address) and one
// row per module, the last found first. UI thread only.

#include "browserctl/pages/analysis/TorelSearch.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/Mfc.h"

namespace pages::analysis {

void SetUpModuleList(CListCtrl& list, IPageControl* control);
void FillModuleList(CListCtrl& list, const TorelModuleList& modules);

}  // namespace pages::analysis
