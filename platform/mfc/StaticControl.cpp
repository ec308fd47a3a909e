// The static control class ("Static") on a QLabel: text, frames, icons and
// bitmaps (SS_ICON, SS_BITMAP) and, with SS_NOTIFY, clicks to the parent.

#include <QColor>
#include <QLabel>
#include <QMouseEvent>

#include <cstdlib>

#include "platform/mfc/CDC_p.h"
#include "platform/mfc/CGdiObject_p.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/ControlSupport_p.h"

namespace mfc {

namespace {

// Clicks of a static with SS_NOTIFY.
class StaticNotifier : public QObject {
public:
    StaticNotifier(QObject* parent, HWND hwnd) : QObject(parent), m_hwnd(hwnd) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // Windows reports the press as the click; the second press of a
        // double-click comes as the double-click.
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick) {
            return false;
        }
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) {
            return false;
        }
        NotifyCommand(m_hwnd, e->type() == QEvent::MouseButtonPress ? STN_CLICKED : STN_DBLCLK);
        return false;
    }

private:
    HWND m_hwnd;
};

// The picture of an SS_ICON / SS_BITMAP static (the handles of STM_SETICON
// and STM_SETIMAGE stay the program's; a resource the template names is the
// control's own).
struct StaticData {
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
    CBitmap ownBitmap;
};

bool ShowsImage(const WindowRecord& rec) {
    DWORD type = rec.style & SS_TYPEMASK;
    return type == SS_ICON || type == SS_BITMAP;
}

void ShowStaticText(WindowRecord& rec) {
    auto* label = qobject_cast<QLabel*>(rec.widget.data());
    if (!label || ShowsImage(rec)) {
        return;
    }
    label->setText(
        Q((rec.style & SS_NOPREFIX) ? rec.text.c_str() : StripMnemonic(rec.text).c_str()));
}

// Shows the static's icon or bitmap at its own size: centred with
// SS_CENTERIMAGE, else at the top left with the control sized to it, as
// Windows does.
void ShowStaticImage(WindowRecord& rec) {
    if (!ShowsImage(rec)) {
        return;
    }
    auto* label = qobject_cast<QLabel*>(rec.widget.data());
    auto d = std::static_pointer_cast<StaticData>(rec.classData);
    if (!label || !d) {
        return;
    }
    QImage image = HandleImage(d->bitmap, d->icon);
    label->setPixmap(QPixmap::fromImage(image));
    label->setAlignment((rec.style & SS_CENTERIMAGE) ? Qt::AlignCenter
                                                     : Qt::AlignLeft | Qt::AlignTop);
    if (!(rec.style & SS_CENTERIMAGE) && !image.isNull()) {
        label->resize(image.size());
    }
}

// The resource a template names as the text of an SS_ICON / SS_BITMAP static.
void LoadTemplateImage(WindowRecord& rec, StaticData& d) {
    char* end = nullptr;
    unsigned long id = std::strtoul(rec.text.c_str(), &end, 10);
    if (rec.text.empty() || !end || *end != '\0' || id == 0 || id > 0xFFFF) {
        return;
    }
    if ((rec.style & SS_TYPEMASK) == SS_ICON) {
        d.icon = LoadIcon(nullptr, static_cast<UINT>(id));
    } else if (d.ownBitmap.LoadBitmap(static_cast<UINT>(id))) {
        d.bitmap = d.ownBitmap;
    }
}

QWidget* CreateStatic(WindowRecord& rec, QWidget* parent, const std::string& text) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    DWORD type = rec.style & SS_TYPEMASK;
    Qt::Alignment align = Qt::AlignTop;
    if (type == SS_CENTER) {
        align |= Qt::AlignHCenter;
    } else if (type == SS_RIGHT) {
        align |= Qt::AlignRight;
    } else {
        align |= Qt::AlignLeft;
    }
    if (rec.style & SS_CENTERIMAGE) {
        align = (align & ~Qt::AlignTop) | Qt::AlignVCenter;
    }
    label->setAlignment(align);
    label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    if (type == SS_BLACKFRAME || type == SS_ETCHEDFRAME || type == SS_GRAYFRAME ||
        type == SS_WHITEFRAME) {
        label->setFrameStyle(QFrame::Box | QFrame::Sunken);
    }
    // The filled rectangles: the window frame's colour, the desktop's grey, white.
    if (type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, type == SS_BLACKRECT  ? QColor(0, 0, 0)
                                       : type == SS_GRAYRECT ? QColor(128, 128, 128)
                                                             : QColor(255, 255, 255));
        label->setPalette(pal);
        label->setAutoFillBackground(true);
    }
    if ((rec.style & SS_SUNKEN) || (rec.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    rec.text = text;
    rec.widget = label;
    auto data = std::make_shared<StaticData>();
    rec.classData = data;
    if (ShowsImage(rec)) {
        LoadTemplateImage(rec, *data);
        ShowStaticImage(rec);
    }
    ShowStaticText(rec);
    // Without SS_NOTIFY a static lets clicks through to what lies beneath, as on Windows.
    if (rec.style & SS_NOTIFY) {
        label->installEventFilter(new StaticNotifier(label, rec.hwnd));
    } else {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return label;
}

LRESULT StaticProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    switch (message) {
        case WM_SETTEXT:
            rec.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            ShowStaticText(rec);
            return TRUE;
        case WM_GETTEXT:
            return CopyWindowText(rec.text, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(rec.text.size());
        case STM_SETICON:
        case STM_GETICON:
        case STM_SETIMAGE:
        case STM_GETIMAGE: {
            auto d = std::static_pointer_cast<StaticData>(rec.classData);
            if (!d) {
                return 0;
            }
            bool icon = message == STM_SETICON || message == STM_GETICON || wParam == IMAGE_ICON;
            void* old = icon ? static_cast<void*>(d->icon) : static_cast<void*>(d->bitmap);
            if (message == STM_SETICON || message == STM_SETIMAGE) {
                auto handle = message == STM_SETICON ? static_cast<LPARAM>(wParam) : lParam;
                if (icon) {
                    d->icon = reinterpret_cast<HICON>(handle);
                    d->bitmap = nullptr;
                } else {
                    d->bitmap = reinterpret_cast<HBITMAP>(handle);
                    d->icon = nullptr;
                }
                ShowStaticImage(rec);
            }
            return reinterpret_cast<LRESULT>(old);
        }
        default:
            handled = false;
            return 0;
    }
}

const ControlRegistration g_registration{{"Static", "CStatic", &CreateStatic, &StaticProc,
                                          &MakeWrapper<CStatic>, false, &ShowStaticImage}};

}  // namespace

}  // namespace mfc
