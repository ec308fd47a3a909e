#pragma once

// The image list of the device pages' trees (configuration, engineering and
// preview pages): 32 x 32, the device icon (resource 135) as image 0. UI thread.

#include "platform/mfc/Mfc.h"

namespace QCHELPER {

// Makes images (32-bit colour, room for 4 growing by 1), adds icon 135 and
// gives the list to tree as its normal image list. images must outlive the
// tree's use of it.
void InitDeviceTreeImageList(CImageList& images, CTreeCtrl& tree);

}  // namespace QCHELPER
