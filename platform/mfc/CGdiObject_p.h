#pragma once

// The records behind the GDI handles (private to the layer): what a pen,
// brush or bitmap handle stands for, and the pictures of bitmaps.
// Thread-safe like the table.

#include <QImage>

#include <memory>
#include <string>

#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CResources.h"

namespace mfc {

// What a GDI handle stands for.
struct GdiData {
    enum Kind { Pen, Brush, Bitmap } kind = Brush;
    COLORREF color = 0;
    int style = 0;                  // pen style, or BS_SOLID / BS_NULL for brushes
    int width = 1;                  // pen width
    std::shared_ptr<QImage> image;  // bitmaps (ARGB32 premultiplied)
};

// Enters data into the table; returns its handle.
MFC_API HGDIOBJ NewGdiHandle(std::shared_ptr<GdiData> data);
// The data of a handle (null when it is none or was deleted).
MFC_API std::shared_ptr<GdiData> FindGdiHandle(HGDIOBJ handle);
MFC_API bool DeleteGdiHandle(HGDIOBJ handle);
// Reads a BMP, JPEG or PNG file (by content) as ARGB32; null when it is none.
MFC_API std::shared_ptr<QImage> ReadPicture(const std::string& path);
// The same for a picture of the resources (its carried bytes, else its file).
MFC_API std::shared_ptr<QImage> ReadPicture(const ResourceFile& file);

// The picture of a bitmap handle (null when it is none).
MFC_API std::shared_ptr<QImage> BitmapImage(HGDIOBJ bitmap);
// A new bitmap handle on image.
MFC_API HBITMAP NewBitmapHandle(std::shared_ptr<QImage> image);

}  // namespace mfc
