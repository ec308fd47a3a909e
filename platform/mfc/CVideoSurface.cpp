#include "platform/mfc/CVideoSurface_p.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/mfc/CDC_p.h"
#include "platform/mfc/CGdiObject_p.h"
#include "platform/mfc/WindowSystem_p.h"

namespace mfc {

namespace {

class VideoWidget;

// One surface. The picture, the target size and the counters cross threads
// under lock; the widget and the hook belong to the UI thread.
struct Surface {
    std::mutex lock;
    std::shared_ptr<const QImage> front;  // immutable once published
    QSize target;
    bool repaintPosted = false;
    bool shown = true;  // the front picture was painted
    VideoSurfaceStats stats;

    QPointer<VideoWidget> widget;
    std::function<void(CDC&, const RECT&)> hook;
};

struct Registry {
    std::mutex lock;
    std::unordered_map<HWND, std::shared_ptr<Surface>> surfaces;
};

Registry& Surfaces() {
    static Registry* r = new Registry;  // outlives threads that still present at exit
    return *r;
}

std::shared_ptr<Surface> Find(HWND hwnd) {
    Registry& r = Surfaces();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.surfaces.find(hwnd);
    return it == r.surfaces.end() ? nullptr : it->second;
}

void Forget(HWND hwnd, const Surface* only = nullptr) {
    Registry& r = Surfaces();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.surfaces.find(hwnd);
    // A widget going late must not drop a newer surface of the same window.
    if (it != r.surfaces.end() && (!only || it->second.get() == only)) {
        r.surfaces.erase(it);
    }
}

class VideoWidget : public QWidget {
public:
    VideoWidget(QWidget* parent, HWND hwnd, std::shared_ptr<Surface> s)
        : QWidget(parent), m_hwnd(hwnd), m_s(std::move(s)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        parent->installEventFilter(this);
        Fit();
        show();
    }
    ~VideoWidget() override { Forget(m_hwnd, m_s.get()); }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (obj == parent() && e->type() == QEvent::Resize) {
            Fit();
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        std::shared_ptr<const QImage> picture;
        {
            std::lock_guard<std::mutex> g(m_s->lock);
            picture = m_s->front;
            if (picture) {
                ++m_s->stats.painted;
                m_s->shown = true;
            }
        }
        if (picture && picture->size() == size()) {
            p.drawImage(0, 0, *picture);
        } else if (picture) {
            // The window changed size after the picture was scaled.
            p.fillRect(rect(), Qt::black);
            p.drawImage(rect(), *picture);
        } else {
            p.fillRect(rect(), Qt::black);
        }
        if (m_s->hook) {
            CPainterDC dc(&p);
            RECT client{0, 0, width(), height()};
            auto hook = m_s->hook;  // the hook may replace itself
            hook(dc, client);
        }
    }

private:
    void Fit() {
        auto* pw = parentWidget();
        setGeometry(pw->rect());
        std::lock_guard<std::mutex> g(m_s->lock);
        m_s->target = pw->size();
    }

    HWND m_hwnd;
    std::shared_ptr<Surface> m_s;
};

std::uint8_t Clip(int v) {
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

bool Valid(const VideoFrame& f) {
    if (f.width <= 0 || f.height <= 0 || f.width > 8192 || f.height > 8192 || !f.planes[0]) {
        return false;
    }
    switch (f.format) {
        case VideoFrame::RGB32:
            return f.strides[0] >= 4 * f.width;
        case VideoFrame::RGB24:
            return f.strides[0] >= 3 * f.width;
        case VideoFrame::YUV420P:
            return f.planes[1] && f.planes[2] && f.strides[0] >= f.width &&
                   f.strides[1] >= (f.width + 1) / 2 && f.strides[2] >= (f.width + 1) / 2;
    }
    return false;
}

// Converts and scales (nearest sample) frame into out, in one pass.
void Convert(const VideoFrame& f, QImage& out) {
    const int tw = out.width(), th = out.height();
    std::vector<int> xmap(static_cast<std::size_t>(tw));
    for (int x = 0; x < tw; ++x) {
        xmap[static_cast<std::size_t>(x)] =
            static_cast<int>(static_cast<long long>(x) * f.width / tw);
    }
    for (int y = 0; y < th; ++y) {
        int sy = static_cast<int>(static_cast<long long>(y) * f.height / th);
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        if (f.format == VideoFrame::YUV420P) {
            const std::uint8_t* yr = f.planes[0] + static_cast<std::ptrdiff_t>(sy) * f.strides[0];
            const std::uint8_t* ur =
                f.planes[1] + static_cast<std::ptrdiff_t>(sy / 2) * f.strides[1];
            const std::uint8_t* vr =
                f.planes[2] + static_cast<std::ptrdiff_t>(sy / 2) * f.strides[2];
            for (int x = 0; x < tw; ++x) {
                int sx = xmap[static_cast<std::size_t>(x)];
                // BT.601, limited range: what the cameras' decoders give.
                int c = 298 * (yr[sx] - 16), d = ur[sx / 2] - 128, e = vr[sx / 2] - 128;
                dst[x] =
                    qRgb(Clip((c + 409 * e + 128) >> 8), Clip((c - 100 * d - 208 * e + 128) >> 8),
                         Clip((c + 516 * d + 128) >> 8));
            }
        } else {
            int bpp = f.format == VideoFrame::RGB32 ? 4 : 3;
            const std::uint8_t* row = f.planes[0] + static_cast<std::ptrdiff_t>(sy) * f.strides[0];
            for (int x = 0; x < tw; ++x) {
                const std::uint8_t* px =
                    row + static_cast<std::ptrdiff_t>(xmap[static_cast<std::size_t>(x)]) * bpp;
                dst[x] = qRgb(px[2], px[1], px[0]);
            }
        }
    }
}

struct FullScreenState {
    QPointer<QWidget> parent;
    QRect geometry;
    Qt::WindowFlags flags;
    bool wasWindow = false;
};

std::map<HWND, FullScreenState>& FullScreens() {
    static std::map<HWND, FullScreenState> states;  // UI thread only
    return states;
}

}  // namespace

bool CVideoSurface::Attach(HWND hwnd) {
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec || !rec->widget || !IsUiThread()) {
        return false;
    }
    if (Find(hwnd)) {
        return true;
    }
    auto s = std::make_shared<Surface>();
    {
        Registry& r = Surfaces();
        std::lock_guard<std::mutex> g(r.lock);
        r.surfaces[hwnd] = s;
    }
    s->widget = new VideoWidget(rec->widget, hwnd, s);
    return true;
}

void CVideoSurface::Detach(HWND hwnd) {
    auto s = Find(hwnd);
    Forget(hwnd);
    if (s && s->widget) {
        s->widget->deleteLater();
    }
}

bool CVideoSurface::IsSurface(HWND hwnd) {
    return Find(hwnd) != nullptr;
}

bool CVideoSurface::Present(HWND hwnd, const VideoFrame& frame) {
    if (!IsWindow(hwnd)) {
        Forget(hwnd);
        return false;
    }
    auto s = Find(hwnd);
    if (!s || !Valid(frame)) {
        return false;
    }
    QSize target;
    {
        std::lock_guard<std::mutex> g(s->lock);
        target = s->target;
    }
    if (target.isEmpty()) {
        target = QSize(frame.width, frame.height);
    }
    auto picture = std::make_shared<QImage>(target, QImage::Format_RGB32);
    if (picture->isNull()) {
        return false;
    }
    Convert(frame, *picture);
    bool post = false;
    {
        std::lock_guard<std::mutex> g(s->lock);
        if (!s->shown) {
            ++s->stats.dropped;
        }
        s->front = std::move(picture);
        s->shown = false;
        ++s->stats.presented;
        post = !s->repaintPosted;
        s->repaintPosted = true;
    }
    if (post) {
        std::weak_ptr<Surface> weak = s;
        PostToUi([weak] {
            auto live = weak.lock();
            if (!live) {
                return;
            }
            {
                std::lock_guard<std::mutex> g(live->lock);
                live->repaintPosted = false;
            }
            if (live->widget) {
                live->widget->update();
            }
        });
    }
    return true;
}

void CVideoSurface::Clear(HWND hwnd) {
    auto s = Find(hwnd);
    if (!s) {
        return;
    }
    {
        std::lock_guard<std::mutex> g(s->lock);
        s->front.reset();
        s->shown = true;
    }
    std::weak_ptr<Surface> weak = s;
    PostToUi([weak] {
        if (auto live = weak.lock()) {
            if (live->widget) {
                live->widget->update();
            }
        }
    });
}

VideoSurfaceStats CVideoSurface::Stats(HWND hwnd) {
    auto s = Find(hwnd);
    if (!s) {
        return {};
    }
    std::lock_guard<std::mutex> g(s->lock);
    return s->stats;
}

QImage VideoSnapshot(HWND hwnd) {
    auto s = Find(hwnd);
    if (!s) {
        return QImage();
    }
    std::lock_guard<std::mutex> g(s->lock);
    return s->front ? s->front->copy() : QImage();
}

HBITMAP CVideoSurface::Snapshot(HWND hwnd) {
    QImage picture = VideoSnapshot(hwnd);
    if (picture.isNull()) {
        return nullptr;
    }
    return NewBitmapHandle(
        std::make_shared<QImage>(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
}

void CVideoSurface::SetDrawHook(HWND hwnd, std::function<void(CDC&, const RECT&)> hook) {
    auto s = Find(hwnd);
    if (!s) {
        return;
    }
    s->hook = std::move(hook);
    if (s->widget) {
        s->widget->update();
    }
}

bool CVideoSurface::EnterFullScreen(HWND panel) {
    WindowRecord* rec = FindRecord(panel);
    if (!rec || !rec->widget || FullScreens().count(panel)) {
        return false;
    }
    QWidget* w = rec->widget;
    FullScreenState st;
    st.parent = w->parentWidget();
    st.geometry = w->geometry();
    st.flags = w->windowFlags();
    st.wasWindow = w->isWindow();
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    FullScreens()[panel] = st;
    if (!st.wasWindow) {
        w->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    } else {
        w->setWindowFlags(st.flags | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    }
    w->setGeometry(area);
    w->show();
    w->raise();
    return true;
}

bool CVideoSurface::LeaveFullScreen(HWND panel) {
    auto it = FullScreens().find(panel);
    if (it == FullScreens().end()) {
        return false;
    }
    FullScreenState st = it->second;
    FullScreens().erase(it);
    WindowRecord* rec = FindRecord(panel);
    if (!rec || !rec->widget) {
        return false;
    }
    QWidget* w = rec->widget;
    if (!st.wasWindow && st.parent) {
        w->setParent(st.parent, st.flags);
    } else {
        w->setWindowFlags(st.flags);
    }
    w->setGeometry(st.geometry);
    w->show();
    return true;
}

}  // namespace mfc
