// Pictures: CImage over a bitmap of the GDI table, and the pictures of
// icon and bitmap handles that controls show.

#include <QImage>

#include <cstdint>

#include "platform/mfc/CDC_p.h"
#include "platform/mfc/CGdiObject_p.h"
#include "platform/mfc/CResources.h"

namespace mfc {

QImage IconImage(HICON icon, int size) {
    auto id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(icon));
    auto file = CResources::Instance().FindIconFile(id);
    auto img = file ? ReadPicture(*file) : nullptr;
    if (!img) {
        return QImage();
    }
    return img->scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage HandleImage(HBITMAP bitmap, HICON icon) {
    if (bitmap) {
        auto img = BitmapImage(bitmap);
        return img ? *img : QImage();
    }
    return icon ? IconImage(icon, 32) : QImage();
}

}  // namespace mfc

// ---- CImage ---------------------------------------------------------------------------

CImage::CImage() = default;
CImage::~CImage() = default;

long CImage::Load(LPCTSTR path) {
    return path && m_bitmap.LoadFromFile(path) ? 0 : static_cast<long>(0x80004005L);
}

long CImage::LoadFromMemory(const void* data, size_t size) {
    return m_bitmap.LoadFromMemory(data, size) ? 0 : static_cast<long>(0x80004005L);
}

void CImage::Destroy() {
    m_bitmap.DeleteObject();
}

bool CImage::IsNull() const {
    return !mfc::BitmapImage(m_bitmap.m_hObject);
}

int CImage::GetWidth() const {
    auto img = mfc::BitmapImage(m_bitmap.m_hObject);
    return img ? img->width() : 0;
}

int CImage::GetHeight() const {
    auto img = mfc::BitmapImage(m_bitmap.m_hObject);
    return img ? img->height() : 0;
}

BOOL CImage::Draw(HDC hdc, const RECT& dest) const {
    auto img = mfc::BitmapImage(m_bitmap.m_hObject);
    CDC* dc = CDC::FromHandle(hdc);
    if (!img || !dc) {
        return FALSE;
    }
    mfc::DrawImage(*dc, *img, dest);
    return TRUE;
}

BOOL CImage::Draw(HDC hdc, int x, int y) const {
    RECT r{x, y, x + GetWidth(), y + GetHeight()};
    return Draw(hdc, r);
}

BOOL CImage::StretchBlt(HDC hdc, int x, int y, int w, int h, DWORD) const {
    RECT r{x, y, x + w, y + h};
    return Draw(hdc, r);
}

COLORREF CImage::GetPixel(int x, int y) const {
    auto img = mfc::BitmapImage(m_bitmap.m_hObject);
    if (!img || !img->valid(x, y)) {
        return CLR_INVALID;
    }
    const QRgb p = img->pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

CImage::operator HBITMAP() const {
    return m_bitmap;
}
