#pragma once

// The nine icons of the configuration tree, in the order of its image list
// (the icon resources 1, 308, 314, 311, 317, 322, 321, 333, 339). They lie as
// PNG files in "tree-icons/" of the module folder (the folder of the library
// that holds this code, where the build installs them). The first call reads
// them once for the process; every window's image list copies them.

#include "browserctl/core/Kq410Export.h"

class CImageList;

namespace pages {

// Appends the nine icons to images (created 16 x 16 by the caller). UI thread.
KQ410_API void AddTreeIcons(CImageList& images);

}  // namespace pages
