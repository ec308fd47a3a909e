#include "platform/mfc/CImageList_p.h"

#include <QImage>
#include <QPainter>

#include "platform/mfc/CDC_p.h"
#include "platform/mfc/CGdiObject_p.h"

CImageList::CImageList() : m_images(std::make_unique<mfc::ImageListImages>()) {}
CImageList::~CImageList() = default;

int CImageList::GetImageCount() const {
    return static_cast<int>(m_images->images.size());
}

const QImage* mfc::ImageListImages::Of(const CImageList& list, int index) {
    const auto& images = list.m_images->images;
    if (index < 0 || index >= static_cast<int>(images.size())) {
        return nullptr;
    }
    return &images[static_cast<std::size_t>(index)];
}

namespace {

// Cuts strip into images of cx x cy (the mask bitmap, white where
// transparent, or the mask colour clears pixels) and appends them.
int AddStrip(std::vector<QImage>& images, int cx, int cy, const QImage& strip, const QImage* mask,
             COLORREF maskColor) {
    if (strip.isNull()) {
        return -1;
    }
    int first = static_cast<int>(images.size());
    int count = std::max(1, strip.width() / cx);
    QImage src = strip.convertToFormat(QImage::Format_ARGB32);
    for (int i = 0; i < count; ++i) {
        QImage part = src.copy(i * cx, 0, cx, std::min(cy, src.height()));
        if (part.height() != cy) {
            part = part.scaled(cx, cy);
        }
        for (int y = 0; y < part.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(part.scanLine(y));
            for (int x = 0; x < part.width(); ++x) {
                bool clear = false;
                if (mask) {
                    int mx = i * cx + x;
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
        images.push_back(part.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    return first;
}

}  // namespace

BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
    if (cx <= 0 || cy <= 0 || cx > 1024 || cy > 1024) {
        return FALSE;
    }
    m_images->images.clear();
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
    auto img = mfc::BitmapImage(bitmap.m_hObject);
    if (!img || !Create(cx, img->height(), 0, 0, grow)) {
        return FALSE;
    }
    return Add(&bitmap, maskColor) >= 0;
}

BOOL CImageList::DeleteImageList() {
    m_images->images.clear();
    m_hImageList = nullptr;
    return TRUE;
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask) {
    auto img = bitmap ? mfc::BitmapImage(bitmap->m_hObject) : nullptr;
    if (!img || !m_hImageList) {
        return -1;
    }
    auto m = mask ? mfc::BitmapImage(mask->m_hObject) : nullptr;
    return AddStrip(m_images->images, m_cx, m_cy, *img, m.get(), CLR_NONE);
}

int CImageList::Add(CBitmap* bitmap, COLORREF maskColor) {
    auto img = bitmap ? mfc::BitmapImage(bitmap->m_hObject) : nullptr;
    return img && m_hImageList ? AddStrip(m_images->images, m_cx, m_cy, *img, nullptr, maskColor)
                               : -1;
}

int CImageList::Add(HICON icon) {
    if (!m_hImageList) {
        return -1;
    }
    QImage img = mfc::IconImage(icon, std::max(m_cx, m_cy));
    if (img.isNull()) {
        return -1;
    }
    m_images->images.push_back(
        img.scaled(m_cx, m_cy).convertToFormat(QImage::Format_ARGB32_Premultiplied));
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
    m_images->images[static_cast<std::size_t>(index)] =
        img.scaled(m_cx, m_cy).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return index;
}

BOOL CImageList::Remove(int index) {
    if (index == -1) {
        m_images->images.clear();
        return TRUE;
    }
    if (index < 0 || index >= GetImageCount()) {
        return FALSE;
    }
    m_images->images.erase(m_images->images.begin() + index);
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

BOOL CImageList::Draw(CDC* dc, int index, POINT at, UINT) const {
    const QImage* img = mfc::ImageListImages::Of(*this, index);
    if (!dc || !img) {
        return FALSE;
    }
    mfc::DrawImage(*dc, *img, RECT{at.x, at.y, at.x + m_cx, at.y + m_cy});
    return TRUE;
}
