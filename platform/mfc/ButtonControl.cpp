// The button control class ("Button"): push buttons, check boxes, radio
// buttons (automatic groups by WS_GROUP), group boxes, owner-drawn buttons
// (WM_DRAWITEM) and buttons with a bitmap or icon (BM_SETIMAGE).

#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "platform/mfc/CButton.h"
#include "platform/mfc/CDC_p.h"
#include "platform/mfc/CGdiObject_p.h"
#include "platform/mfc/ControlSupport_p.h"

namespace mfc {

namespace {

DWORD ButtonType(const WindowRecord& rec) {
    return rec.style & BS_TYPEMASK;
}
bool IsRadio(DWORD type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Unchecks the other radio buttons of hwnd's group (siblings between WS_GROUP marks).
void UncheckGroup(HWND hwnd) {
    WindowRecord* rec = FindRecord(hwnd);
    WindowRecord* parent = rec ? FindRecord(rec->parent) : nullptr;
    if (!parent) {
        return;
    }
    const auto& sib = parent->children;
    std::size_t pos = 0;
    while (pos < sib.size() && sib[pos] != hwnd) {
        ++pos;
    }
    if (pos == sib.size()) {
        return;
    }
    std::size_t first = pos;
    while (first > 0) {
        WindowRecord* r = FindRecord(sib[first]);
        if (r && (r->style & WS_GROUP)) {
            break;
        }
        --first;
    }
    for (std::size_t i = first; i < sib.size(); ++i) {
        WindowRecord* r = FindRecord(sib[i]);
        if (!r) {
            continue;
        }
        if (i > first && (r->style & WS_GROUP)) {
            break;
        }
        if (sib[i] == hwnd || r->className != "Button" || !IsRadio(ButtonType(*r))) {
            continue;
        }
        if (auto* b = qobject_cast<QAbstractButton*>(r->widget.data())) {
            b->setChecked(false);
        }
    }
}

// The images of BM_SETIMAGE (the handles stay the program's).
struct ButtonData {
    HBITMAP bitmap = nullptr;
    HICON icon = nullptr;
};

// A BS_OWNERDRAW button's paint: WM_DRAWITEM to its parent (which may draw
// it or, MFC's way, reflect it to the button's own DrawItem), with a DC over
// the button's painter. False for buttons that are not owner drawn.
bool PaintOwnerDraw(QAbstractButton* b, HWND hwnd) {
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec || ButtonType(*rec) != BS_OWNERDRAW) {
        return false;
    }
    QPainter painter(b);
    CPainterDC dc(&painter);
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(rec->id);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (b->isDown() ? ODS_SELECTED : 0u) | (b->hasFocus() ? ODS_FOCUS : 0u) |
                    (!b->isEnabled() ? ODS_DISABLED : 0u) | (b->isChecked() ? ODS_CHECKED : 0u);
    dis.hwndItem = hwnd;
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = RECT{0, 0, b->width(), b->height()};
    if (rec->parent) {
        DeliverMessage(rec->parent, WM_DRAWITEM, static_cast<WPARAM>(rec->id),
                       reinterpret_cast<LPARAM>(&dis));
    } else if (CWnd* self = CWnd::FromHandlePermanent(hwnd)) {
        LRESULT r = 0;
        self->OnChildNotify(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis), &r);
    }
    return true;
}

// What the button widgets share: the whole window takes the click (as on
// Windows, not only Qt's indicator and label), owner draw, and the images.
template <typename Base>
class ButtonWidget : public Base {
public:
    ButtonWidget(QWidget* parent, HWND hwnd) : Base(parent), m_hwnd(hwnd) {}

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
    void paintEvent(QPaintEvent* e) override {
        if (!PaintOwnerDraw(this, m_hwnd)) {
            Base::paintEvent(e);
        }
    }

    HWND m_hwnd;
};

class CheckBox : public ButtonWidget<QCheckBox> {
public:
    CheckBox(QWidget* parent, HWND hwnd, DWORD type) : ButtonWidget(parent, hwnd), m_type(type) {
        setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
    }

protected:
    // Windows order of an automatic three-state box: unchecked, checked,
    // indeterminate; plain check boxes do not change by themselves.
    void nextCheckState() override {
        if (m_type == BS_AUTOCHECKBOX) {
            setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        } else if (m_type == BS_AUTO3STATE) {
            Qt::CheckState s = checkState();
            setCheckState(s == Qt::Unchecked ? Qt::Checked
                          : s == Qt::Checked ? Qt::PartiallyChecked
                                             : Qt::Unchecked);
        }
    }

private:
    DWORD m_type;
};

class RadioButton : public ButtonWidget<QRadioButton> {
public:
    RadioButton(QWidget* parent, HWND hwnd, bool automatic)
        : ButtonWidget(parent, hwnd), m_auto(automatic) {
        setAutoExclusive(false);
    }

protected:
    void nextCheckState() override {
        if (!m_auto) {
            return;
        }
        setChecked(true);
        UncheckGroup(m_hwnd);
    }

private:
    bool m_auto;
};

using PushButton = ButtonWidget<QPushButton>;

// Shows the image of BM_SETIMAGE (BS_BITMAP / BS_ICON buttons show it alone).
void ShowImage(WindowRecord& rec) {
    auto* b = qobject_cast<QAbstractButton*>(rec.widget.data());
    auto d = std::static_pointer_cast<ButtonData>(rec.classData);
    if (!b || !d) {
        return;
    }
    QImage image = HandleImage(d->bitmap, d->icon);
    if (image.isNull()) {
        b->setIcon(QIcon());
    } else {
        b->setIcon(QIcon(QPixmap::fromImage(image)));
        b->setIconSize(image.size().boundedTo(b->size().expandedTo(QSize(1, 1))));
    }
    bool imageOnly = (rec.style & (BS_BITMAP | BS_ICON)) && !image.isNull();
    b->setText(imageOnly ? QString() : Q(rec.text.c_str()));
}

QWidget* CreateButton(WindowRecord& rec, QWidget* parent, const std::string& text) {
    DWORD type = ButtonType(rec);
    QString t = Q(text.c_str());
    rec.text = text;
    if (type == BS_GROUPBOX) {
        auto* g = new QGroupBox(t, parent);
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        return g;
    }
    rec.classData = std::make_shared<ButtonData>();
    QAbstractButton* b = nullptr;
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
        type == BS_AUTO3STATE) {
        b = new CheckBox(parent, rec.hwnd, type);
    } else if (IsRadio(type)) {
        b = new RadioButton(parent, rec.hwnd, type == BS_AUTORADIOBUTTON);
    } else {
        auto* p = new PushButton(parent, rec.hwnd);
        p->setAutoDefault(false);
        p->setDefault(type == BS_DEFPUSHBUTTON);
        b = p;
    }
    b->setText(t);
    HWND hwnd = rec.hwnd;
    QObject::connect(b, &QAbstractButton::clicked, b, [hwnd] { NotifyCommand(hwnd, BN_CLICKED); });
    return b;
}

LRESULT ButtonProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    auto* button = qobject_cast<QAbstractButton*>(rec.widget.data());
    auto* check = qobject_cast<QCheckBox*>(rec.widget.data());
    switch (message) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            handled = false;
            return NotifyFocus(rec, message, BN_SETFOCUS, BN_KILLFOCUS);
        case WM_SETTEXT:
            rec.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            if (button) {
                button->setText(Q(lParam));
                ShowImage(rec);
            }
            if (auto* g = qobject_cast<QGroupBox*>(rec.widget.data())) {
                g->setTitle(Q(lParam));
            }
            return TRUE;
        case WM_GETTEXT:
            return CopyWindowText(rec.text, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(rec.text.size());
        case BM_GETCHECK:
            if (check) {
                return check->checkState() == Qt::Checked            ? BST_CHECKED
                       : check->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                                                                     : BST_UNCHECKED;
            }
            if (button && button->isCheckable()) {
                return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
            }
            return BST_UNCHECKED;
        case BM_SETCHECK: {
            Quiet q(rec);
            if (check) {
                bool tri = check->isTristate();
                check->setCheckState(wParam == BST_CHECKED                  ? Qt::Checked
                                     : (wParam == BST_INDETERMINATE && tri) ? Qt::PartiallyChecked
                                                                            : Qt::Unchecked);
            } else if (button && button->isCheckable()) {
                button->setChecked(wParam == BST_CHECKED);
            }
            return 0;
        }
        case BM_CLICK:
            if (button && button->isEnabled()) {
                button->click();
            }
            return 0;
        case BM_SETSTYLE:
            rec.style = (rec.style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
            [[fallthrough]];
        case WM_STYLECHANGED:
            if (auto* p = qobject_cast<QPushButton*>(rec.widget.data())) {
                p->setDefault(ButtonType(rec) == BS_DEFPUSHBUTTON);
            }
            // An owner-drawn button is a push button whatever it was: it
            // neither checks itself nor draws Qt's look.
            if (button && ButtonType(rec) == BS_OWNERDRAW) {
                button->setCheckable(false);
                button->update();
            }
            ShowImage(rec);
            return 0;
        case BM_GETSTATE: {
            LRESULT state = ButtonProc(rec, BM_GETCHECK, 0, 0, handled);
            handled = true;
            if (button && button->isDown()) {
                state |= BST_PUSHED;
            }
            if (button && button->hasFocus()) {
                state |= BST_FOCUS;
            }
            return state;
        }
        case BM_SETSTATE:
            if (button) {
                button->setDown(wParam != 0);
            }
            return 0;
        case BM_SETIMAGE:
        case BM_GETIMAGE: {
            auto d = std::static_pointer_cast<ButtonData>(rec.classData);
            if (!d) {
                return 0;
            }
            bool bitmap = wParam == IMAGE_BITMAP;
            void* old = bitmap ? static_cast<void*>(d->bitmap) : static_cast<void*>(d->icon);
            if (message == BM_SETIMAGE) {
                if (bitmap) {
                    d->bitmap = reinterpret_cast<HBITMAP>(lParam);
                    d->icon = nullptr;
                } else {
                    d->icon = reinterpret_cast<HICON>(lParam);
                    d->bitmap = nullptr;
                }
                ShowImage(rec);
            }
            return reinterpret_cast<LRESULT>(old);
        }
        default:
            handled = false;
            return 0;
    }
}

const ControlRegistration g_registration{
    {"Button", "CButton", &CreateButton, &ButtonProc, &MakeWrapper<CButton>}};

}  // namespace

}  // namespace mfc
