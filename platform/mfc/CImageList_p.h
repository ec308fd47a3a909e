#pragma once

// The pictures of an image list (private to the layer).

#include <QImage>

#include <vector>

#include "platform/mfc/CImageList.h"

namespace mfc {

struct ImageListImages {
    std::vector<QImage> images;  // ARGB32 premultiplied, each of the list's size

    // The image at index of list (null when out of range).
    MFC_API static const QImage* Of(const CImageList& list, int index);
};

}  // namespace mfc
