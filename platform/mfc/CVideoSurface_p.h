#pragma once

// The video surfaces' pictures for the layer and its tests (private).

#include <QImage>

#include "platform/mfc/CVideoSurface.h"

namespace mfc {

// A copy of the picture the surface of hwnd shows now (null image when none). Any thread.
MFC_API QImage VideoSnapshot(HWND hwnd);

}  // namespace mfc
