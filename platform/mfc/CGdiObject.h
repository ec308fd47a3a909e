#pragma once

// GDI objects of the layer: pens, brushes, bitmaps, and the handle table
// behind HPEN / HBRUSH / HBITMAP / HGDIOBJ (its records: CGdiObject_p.h). A handle stays valid
// until DeleteObject (or the owning C++ object's destruction). Creating, looking up and deleting
// handles is thread-safe; drawing is for the thread that owns the device context (the UI thread for
// windows).

#include <memory>
#include <string>

#include "platform/mfc/CRect.h"
#include "platform/mfc/CommCtrl.h"

class CDC;

struct HPEN__;
using HPEN = HPEN__*;
using HGDIOBJ = void*;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
// Brush styles of LOGBRUSH.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int DEFAULT_GUI_FONT = 17;
// LoadImage.
constexpr UINT LR_LOADFROMFILE = 0x10;
constexpr UINT LR_DEFAULTSIZE = 0x40;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;

struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    ULONG_PTR lbHatch = 0;
};

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 32;
    void* bmBits = nullptr;
};

// Global GDI functions over the table.
MFC_API HPEN CreatePen(int style, int width, COLORREF color);
MFC_API HBRUSH CreateSolidBrush(COLORREF color);
MFC_API HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
// Stock objects are never deleted (DeleteObject on them is FALSE).
MFC_API HGDIOBJ GetStockObject(int index);
MFC_API BOOL DeleteObject(HGDIOBJ object);
// A bitmap from a BMP, JPEG or PNG file (IMAGE_BITMAP with LR_LOADFROMFILE),
// or a bitmap or icon resource (IMAGE_BITMAP, IMAGE_ICON; name from
// MAKEINTRESOURCE); null when the file or resource is missing or no picture.
// A bitmap is the caller's to delete.
MFC_API HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
// A bitmap resource (MAKEINTRESOURCE(id)), the caller's to delete; null when missing.
MFC_API HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

class MFC_API CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Deletes the handle this object owns; FALSE when there is none.
    BOOL DeleteObject();
    // Takes ownership of handle (FALSE when this object already has one).
    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();
};

class MFC_API CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }  // NOLINT
};

class MFC_API CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateBrushIndirect(const LOGBRUSH* brush);
    // A hollow brush (fills nothing) for NULL_BRUSH / HOLLOW_BRUSH.
    BOOL CreateStockObject(int index);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }  // NOLINT
    static CBrush* FromHandle(HBRUSH brush);
};

class MFC_API CBitmap : public CGdiObject {
public:
    // The bitmap of resource id (the BITMAP entries of the resource script).
    BOOL LoadBitmap(UINT id);
    // A bitmap from a BMP, JPEG or PNG file.
    BOOL LoadFromFile(const std::string& path);
    // A bitmap from the bytes of a BMP, JPEG or PNG file held in memory.
    BOOL LoadFromMemory(const void* data, size_t size);
    // An empty (black) bitmap of width x height.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    int GetBitmap(BITMAP* info) const;
    CSize GetBitmapDimension() const;
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }  // NOLINT
    static CBitmap* FromHandle(HBITMAP bitmap);
};
