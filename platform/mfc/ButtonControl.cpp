// The button control class ("Button"): push buttons, check boxes, radio
// buttons (automatic groups by WS_GROUP) and group boxes.

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/mfc/CButton.h"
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

class CheckBox : public QCheckBox {
public:
    CheckBox(QWidget* parent, DWORD type) : QCheckBox(parent), m_type(type) {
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

class RadioButton : public QRadioButton {
public:
    RadioButton(QWidget* parent, HWND hwnd, bool automatic)
        : QRadioButton(parent), m_hwnd(hwnd), m_auto(automatic) {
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
    HWND m_hwnd;
    bool m_auto;
};

QWidget* CreateButton(WindowRecord& rec, QWidget* parent, const std::string& text) {
    DWORD type = ButtonType(rec);
    QString t = Q(text.c_str());
    rec.text = text;
    QWidget* w = nullptr;
    if (type == BS_GROUPBOX) {
        auto* g = new QGroupBox(t, parent);
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        return g;
    }
    QAbstractButton* b = nullptr;
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
        type == BS_AUTO3STATE) {
        b = new CheckBox(parent, type);
    } else if (IsRadio(type)) {
        b = new RadioButton(parent, rec.hwnd, type == BS_AUTORADIOBUTTON);
    } else {
        auto* p = new QPushButton(parent);
        p->setAutoDefault(false);
        p->setDefault(type == BS_DEFPUSHBUTTON);
        b = p;
    }
    b->setText(t);
    HWND hwnd = rec.hwnd;
    QObject::connect(b, &QAbstractButton::clicked, b, [hwnd] { NotifyCommand(hwnd, BN_CLICKED); });
    w = b;
    return w;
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
        case BM_SETSTYLE: {
            rec.style = (rec.style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
            if (auto* p = qobject_cast<QPushButton*>(rec.widget.data())) {
                p->setDefault(ButtonType(rec) == BS_DEFPUSHBUTTON);
            }
            return 0;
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
