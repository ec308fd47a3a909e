#pragma once

#include "browserctl/core/Kq410Export.h"

// The nine icons of the configuration tree (resource ids 1, 308, 314, 311,
// 317, 322, 321, 333, 339). They lie as PNG files in "tree-icons/" of the
// module folder (the folder of the library that holds this code, where the
// build installs them); the first call registers them as icon resources.

namespace pages {

KQ410_API void EnsureTreeIcons();

}  // namespace pages
