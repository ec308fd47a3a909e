#include "platform/mfc/CGdiObject_p.h"

#include <QImage>
#include <QImageReader>

#include <climits>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CResources.h"

namespace mfc {

namespace {

struct GdiTable {
    std::mutex lock;
    std::unordered_map<std::uintptr_t, std::shared_ptr<GdiData>> objects;
    std::uintptr_t next = 0x100;
};

GdiTable& Table() {
    static GdiTable* table = new GdiTable;  // outlives every static object that may delete handles
    return *table;
}

// Stock objects get the first handles and are never deleted.
constexpr std::uintptr_t kStockBase = 0x10;
constexpr int kStockCount = 18;

std::shared_ptr<GdiData> StockData(int index) {
    auto d = std::make_shared<GdiData>();
    switch (index) {
        case WHITE_BRUSH:
            d->color = RGB(255, 255, 255);
            break;
        case LTGRAY_BRUSH:
            d->color = RGB(192, 192, 192);
            break;
        case GRAY_BRUSH:
            d->color = RGB(128, 128, 128);
            break;
        case DKGRAY_BRUSH:
            d->color = RGB(64, 64, 64);
            break;
        case BLACK_BRUSH:
            d->color = RGB(0, 0, 0);
            break;
        case NULL_BRUSH:
            d->style = BS_NULL;
            break;
        case WHITE_PEN:
            d->kind = GdiData::Pen;
            d->color = RGB(255, 255, 255);
            break;
        case BLACK_PEN:
            d->kind = GdiData::Pen;
            break;
        case NULL_PEN:
            d->kind = GdiData::Pen;
            d->style = PS_NULL;
            break;
        default:
            return nullptr;
    }
    return d;
}

bool IsStock(HGDIOBJ h) {
    auto v = reinterpret_cast<std::uintptr_t>(h);
    return v >= kStockBase && v < kStockBase + kStockCount;
}

}  // namespace

HGDIOBJ NewGdiHandle(std::shared_ptr<GdiData> data) {
    if (!data) {
        return nullptr;
    }
    GdiTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    std::uintptr_t h = t.next;
    t.next += 4;
    t.objects.emplace(h, std::move(data));
    return reinterpret_cast<HGDIOBJ>(h);
}

std::shared_ptr<GdiData> FindGdiHandle(HGDIOBJ handle) {
    if (!handle) {
        return nullptr;
    }
    if (IsStock(handle)) {
        static const auto* stock = [] {
            auto* s = new std::shared_ptr<GdiData>[kStockCount];
            for (int i = 0; i < kStockCount; ++i) {
                s[i] = StockData(i);
            }
            return s;
        }();
        return stock[reinterpret_cast<std::uintptr_t>(handle) - kStockBase];
    }
    GdiTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second;
}

bool DeleteGdiHandle(HGDIOBJ handle) {
    if (!handle || IsStock(handle)) {
        return false;
    }
    GdiTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    return t.objects.erase(reinterpret_cast<std::uintptr_t>(handle)) != 0;
}

// Reads a picture file as ARGB32 premultiplied; null when it is none.
std::shared_ptr<QImage> ReadPicture(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    reader.setDecideFormatFromContent(true);
    QImage img = reader.read();
    if (img.isNull()) {
        return nullptr;
    }
    return std::make_shared<QImage>(img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

HBITMAP NewBitmapHandle(std::shared_ptr<QImage> image) {
    if (!image || image->isNull()) {
        return nullptr;
    }
    auto d = std::make_shared<GdiData>();
    d->kind = GdiData::Bitmap;
    d->image = std::move(image);
    return static_cast<HBITMAP>(NewGdiHandle(d));
}

std::shared_ptr<QImage> BitmapImage(HGDIOBJ bitmap) {
    auto d = FindGdiHandle(bitmap);
    return d && d->kind == GdiData::Bitmap ? d->image : nullptr;
}

std::shared_ptr<QImage> ReadPicture(const ResourceFile& file) {
    if (!file.bytes) {
        return ReadPicture(file.path);
    }
    QImage img;
    if (!img.loadFromData(file.bytes->data(), static_cast<int>(file.bytes->size()))) {
        return nullptr;
    }
    return std::make_shared<QImage>(img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

namespace {

// MFC's temporary wrappers of FromHandle: one object per handle and thread,
// so that two calls in one expression never alias each other. They never
// own their handle; the ones of deleted handles are dropped as new ones come.
template <typename T>
T* TemporaryWrapper(HGDIOBJ handle) {
    if (!handle) {
        return nullptr;
    }
    struct Temporaries {
        std::unordered_map<HGDIOBJ, std::unique_ptr<T>> objects;
        ~Temporaries() {
            for (auto& [h, obj] : objects) {
                obj->Detach();
            }
        }
    };
    thread_local Temporaries temps;
    auto& objects = temps.objects;
    auto it = objects.find(handle);
    if (it != objects.end()) {
        return it->second.get();
    }
    if (objects.size() >= 64) {
        for (auto i = objects.begin(); i != objects.end();) {
            if (!FindGdiHandle(i->first)) {
                i->second->Detach();
                i = objects.erase(i);
            } else {
                ++i;
            }
        }
    }
    auto obj = std::make_unique<T>();
    obj->Attach(handle);
    T* raw = obj.get();
    objects.emplace(handle, std::move(obj));
    return raw;
}

}  // namespace

}  // namespace mfc

using mfc::GdiData;

HPEN CreatePen(int style, int width, COLORREF color) {
    auto d = std::make_shared<GdiData>();
    d->kind = GdiData::Pen;
    d->style = style;
    d->width = std::max(width, 1);
    d->color = color;
    return static_cast<HPEN>(mfc::NewGdiHandle(d));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto d = std::make_shared<GdiData>();
    d->color = color;
    return static_cast<HBRUSH>(mfc::NewGdiHandle(d));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) {
        return nullptr;
    }
    auto d = std::make_shared<GdiData>();
    d->color = brush->lbColor;
    d->style = brush->lbStyle == BS_NULL ? BS_NULL : BS_SOLID;
    return static_cast<HBRUSH>(mfc::NewGdiHandle(d));
}

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index >= mfc::kStockCount || !mfc::StockData(index)) {
        return nullptr;
    }
    return reinterpret_cast<HGDIOBJ>(mfc::kStockBase + static_cast<std::uintptr_t>(index));
}

BOOL DeleteObject(HGDIOBJ object) {
    return mfc::DeleteGdiHandle(object) ? TRUE : FALSE;
}

namespace {
// A resource name made by MAKEINTRESOURCE: its id (0 for a real name).
UINT ResourceIdOf(LPCSTR name) {
    auto value = reinterpret_cast<std::uintptr_t>(name);
    return value != 0 && value <= 0xFFFF ? static_cast<UINT>(value) : 0;
}
}  // namespace

HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int, int, UINT flags) {
    if (!name) {
        return nullptr;
    }
    if (!(flags & LR_LOADFROMFILE)) {
        UINT id = ResourceIdOf(name);
        if (id == 0) {
            return nullptr;  // resources have ids, not names, here
        }
        if (type == IMAGE_ICON) {
            return mfc::CResources::Instance().FindIconFile(id) ? LoadIcon(instance, id) : nullptr;
        }
        return type == IMAGE_BITMAP ? LoadBitmap(instance, name) : nullptr;
    }
    if (type != IMAGE_BITMAP) {
        return nullptr;
    }
    auto img = mfc::ReadPicture(name);
    if (!img) {
        return nullptr;
    }
    return mfc::NewBitmapHandle(std::move(img));
}

HBITMAP LoadBitmap(HINSTANCE, LPCSTR name) {
    UINT id = ResourceIdOf(name);
    auto file = id ? mfc::CResources::Instance().FindBitmapFile(id) : std::nullopt;
    auto img = file ? mfc::ReadPicture(*file) : nullptr;
    return img ? static_cast<HBITMAP>(mfc::NewBitmapHandle(std::move(img))) : nullptr;
}

// ---- Objects ------------------------------------------------------------------

CGdiObject::~CGdiObject() {
    DeleteObject();
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) {
        return FALSE;
    }
    mfc::DeleteGdiHandle(m_hObject);
    m_hObject = nullptr;
    return TRUE;
}

BOOL CGdiObject::Attach(HGDIOBJ handle) {
    if (m_hObject || !handle) {
        return FALSE;
    }
    m_hObject = handle;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    DeleteObject();
    m_hObject = ::CreatePen(style, width, color);
    return m_hObject != nullptr;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    DeleteObject();
    m_hObject = ::CreateSolidBrush(color);
    return m_hObject != nullptr;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) {
    DeleteObject();
    m_hObject = ::CreateBrushIndirect(brush);
    return m_hObject != nullptr;
}

BOOL CBrush::CreateStockObject(int index) {
    DeleteObject();
    auto stock = mfc::FindGdiHandle(GetStockObject(index));
    if (!stock || stock->kind != GdiData::Brush) {
        return FALSE;
    }
    m_hObject = mfc::NewGdiHandle(std::make_shared<GdiData>(*stock));
    return TRUE;
}

CBrush* CBrush::FromHandle(HBRUSH brush) {
    return mfc::TemporaryWrapper<CBrush>(brush);
}

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) {
    return mfc::TemporaryWrapper<CBitmap>(bitmap);
}

BOOL CBitmap::LoadBitmap(UINT id) {
    auto file = mfc::CResources::Instance().FindBitmapFile(id);
    auto img = file ? mfc::ReadPicture(*file) : nullptr;
    if (!img) {
        return FALSE;
    }
    DeleteObject();
    m_hObject = mfc::NewBitmapHandle(std::move(img));
    return TRUE;
}

BOOL CBitmap::LoadFromFile(const std::string& path) {
    auto img = mfc::ReadPicture(path);
    if (!img) {
        return FALSE;
    }
    DeleteObject();
    m_hObject = mfc::NewBitmapHandle(std::move(img));
    return TRUE;
}

BOOL CBitmap::LoadFromMemory(const void* data, size_t size) {
    QImage img;
    if (data == nullptr || size == 0 || size > static_cast<size_t>(INT_MAX) ||
        !img.loadFromData(static_cast<const uchar*>(data), static_cast<int>(size))) {
        return FALSE;
    }
    DeleteObject();
    m_hObject = mfc::NewBitmapHandle(
        std::make_shared<QImage>(img.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
    return CreateBitmap(width, height, 1, 32, nullptr);
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void* bits) {
    // Bounded so that a bad size cannot ask for gigabytes.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return FALSE;
    }
    auto img = std::make_shared<QImage>(width, height, QImage::Format_ARGB32_Premultiplied);
    if (img->isNull()) {
        return FALSE;
    }
    img->fill(Qt::black);
    if (bits && bitsPerPixel == 32) {
        // Rows of BGRA bytes, top-down, as a 32-bit DIB section holds them.
        const auto* src = static_cast<const std::uint8_t*>(bits);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(img->scanLine(y));
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = src + (static_cast<std::size_t>(y) * width + x) * 4;
                row[x] = qRgb(p[2], p[1], p[0]);
            }
        }
    }
    DeleteObject();
    m_hObject = mfc::NewBitmapHandle(std::move(img));
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* info) const {
    auto img = mfc::BitmapImage(m_hObject);
    if (!img || !info) {
        return 0;
    }
    info->bmWidth = img->width();
    info->bmHeight = img->height();
    info->bmWidthBytes = static_cast<LONG>(img->bytesPerLine());
    info->bmBitsPixel = 32;
    info->bmBits = nullptr;
    return static_cast<int>(sizeof(BITMAP));
}

CSize CBitmap::GetBitmapDimension() const {
    auto img = mfc::BitmapImage(m_hObject);
    return img ? CSize(img->width(), img->height()) : CSize();
}
