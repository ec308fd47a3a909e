#include "platform/mfc/CImageList.h"

#include <QImage>
#include <QPainter>

#include "platform/mfc/CDC.h"

CImageList::CImageList() = default;
CImageList::~CImageList() = default;

BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
    if (cx <= 0 || cy <= 0 || cx > 1024 || cy > 1024) {
        return FALSE;
    }
    m_images.clear();
    m_cx = cx;
    m_cy = cy;
    m_hImageList = reinterpret_cast<HIMAGELIST>(this);
    return TRUE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF maskColor) {
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(bitmapId)) {
        return FALSE;
    }
    auto img = bitmap.Image();
    if (!img || !Create(cx, img->height(), 0, 0, grow)) {
        return FALSE;
    }
    return Add(&bitmap, maskColor) >= 0;
}

BOOL CImageList::DeleteImageList() {
    m_images.clear();
    m_hImageList = nullptr;
    return TRUE;
}

int CImageList::AddStrip(const QImage& strip, const QImage* mask, COLORREF maskColor) {
    if (!m_hImageList || strip.isNull()) {
        return -1;
    }
    int first = GetImageCount();
    int count = std::max(1, strip.width() / m_cx);
    QImage src = strip.convertToFormat(QImage::Format_ARGB32);
    for (int i = 0; i < count; ++i) {
        QImage part = src.copy(i * m_cx, 0, m_cx, std::min(m_cy, src.height()));
        if (part.height() != m_cy) {
            part = part.scaled(m_cx, m_cy);
        }
        for (int y = 0; y < part.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(part.scanLine(y));
            for (int x = 0; x < part.width(); ++x) {
                bool clear = false;
                if (mask) {
                    // Mask bitmaps are white where the image is transparent.
                    int mx = i * m_cx + x;
                    clear = mask->valid(mx, y) && qGray(mask->pixel(mx, y)) > 127;
                } else if (maskColor != CLR_NONE) {
                    clear =
                        RGB(qRed(row[x]), qGreen(row[x]), qBlue(row[x])) == (maskColor & 0xFFFFFF);
                }
                if (clear) {
                    row[x] = qRgba(0, 0, 0, 0);
                }
            }
        }
        m_images.push_back(
            std::make_unique<QImage>(part.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
    }
    return first;
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask) {
    auto img = bitmap ? bitmap->Image() : nullptr;
    if (!img) {
        return -1;
    }
    auto m = mask ? mask->Image() : nullptr;
    return AddStrip(*img, m.get(), CLR_NONE);
}

int CImageList::Add(CBitmap* bitmap, COLORREF maskColor) {
    auto img = bitmap ? bitmap->Image() : nullptr;
    return img ? AddStrip(*img, nullptr, maskColor) : -1;
}

int CImageList::Add(HICON icon) {
    if (!m_hImageList) {
        return -1;
    }
    QImage img = mfc::IconImage(icon, std::max(m_cx, m_cy));
    if (img.isNull()) {
        return -1;
    }
    m_images.push_back(std::make_unique<QImage>(
        img.scaled(m_cx, m_cy).convertToFormat(QImage::Format_ARGB32_Premultiplied)));
    return GetImageCount() - 1;
}

int CImageList::Replace(int index, HICON icon) {
    if (index < 0) {
        return Add(icon);
    }
    if (index >= GetImageCount()) {
        return -1;
    }
    QImage img = mfc::IconImage(icon, std::max(m_cx, m_cy));
    if (img.isNull()) {
        return -1;
    }
    *m_images[static_cast<std::size_t>(index)] =
        img.scaled(m_cx, m_cy).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return index;
}

BOOL CImageList::Remove(int index) {
    if (index == -1) {
        m_images.clear();
        return TRUE;
    }
    if (index < 0 || index >= GetImageCount()) {
        return FALSE;
    }
    m_images.erase(m_images.begin() + index);
    return TRUE;
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const {
    if (!m_hImageList) {
        return FALSE;
    }
    if (cx) {
        *cx = m_cx;
    }
    if (cy) {
        *cy = m_cy;
    }
    return TRUE;
}

const QImage* CImageList::Image(int index) const {
    if (index < 0 || index >= GetImageCount()) {
        return nullptr;
    }
    return m_images[static_cast<std::size_t>(index)].get();
}

BOOL CImageList::Draw(CDC* dc, int index, POINT at, UINT) const {
    const QImage* img = Image(index);
    if (!dc || !img) {
        return FALSE;
    }
    dc->DrawImage(*img, RECT{at.x, at.y, at.x + m_cx, at.y + m_cy});
    return TRUE;
}
