#pragma once

// Image list: pictures of one size (16x16, 32x32, ...) for list and tree
// views, added from bitmaps (a strip of images, with a mask colour) or icons.
// The handle (HIMAGELIST) is the object itself; controls borrow it, so the
// program keeps the list alive while a control uses it (as in MFC).
// UI thread (controls draw from it), or any thread before it is handed over.

#include <memory>

#include "platform/mfc/CGdiObject.h"

class CDC;

namespace mfc {
struct ImageListImages;
}

// Draw styles.
constexpr UINT ILD_NORMAL = 0x0;
constexpr UINT ILD_TRANSPARENT = 0x1;

class MFC_API CImageList {
public:
    CImageList();
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // Empties the list and sets the image size. The flags, initial and grow
    // counts are accepted as Windows takes them. TRUE for a positive size.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // Creates the list from bitmap resource id cut into images cx wide, with
    // maskColor as the transparent colour (CLR_NONE: none).
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF maskColor);
    BOOL DeleteImageList();
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }  // NOLINT
    static CImageList* FromHandle(HIMAGELIST list) { return reinterpret_cast<CImageList*>(list); }
    HIMAGELIST m_hImageList = nullptr;

    // Adds the images of a bitmap (its width cut into cx-wide images);
    // returns the index of the first, -1 on failure.
    int Add(CBitmap* bitmap, CBitmap* mask);
    int Add(CBitmap* bitmap, COLORREF maskColor);
    // Adds an icon (a resource id from LoadIcon) scaled to the list's size.
    int Add(HICON icon);
    int Replace(int index, HICON icon);
    BOOL Remove(int index);
    int GetImageCount() const;
    BOOL GetIconSize(int* cx, int* cy) const;
    BOOL Draw(CDC* dc, int index, POINT at, UINT style) const;

private:
    friend struct mfc::ImageListImages;
    int m_cx = 0;
    int m_cy = 0;
    std::unique_ptr<mfc::ImageListImages> m_images;  // the pictures (CImageList_p.h)
};
