// The combo box control class ("ComboBox") on a QComboBox: drop lists and
// drop downs with an edit, sorted or not, item data per item.

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <cstring>

#include "platform/mfc/CComboBox.h"
#include "platform/mfc/ControlSupport_p.h"

namespace mfc {

namespace {

int SortedPosition(QComboBox* c, const QString& text) {
    int i = 0;
    while (i < c->count() && QString::compare(c->itemText(i), text, Qt::CaseInsensitive) <= 0) {
        ++i;
    }
    return i;
}

// Inserts keeping the selection as it was (Qt selects the first item of an
// empty combo box; Windows selects nothing).
int InsertComboItem(QComboBox* c, int index, const QString& text) {
    int before = c->currentIndex();
    QString edit = c->isEditable() ? c->currentText() : QString();
    if (index < 0 || index > c->count()) {
        index = c->count();
    }
    c->insertItem(index, text);
    c->setItemData(index, QVariant(static_cast<qulonglong>(0)), kDataRole);
    if (before < 0) {
        c->setCurrentIndex(-1);
        if (c->isEditable()) {
            c->setEditText(edit);
        }
    }
    return index;
}

int FindComboItem(QComboBox* c, WPARAM start, const QString& text, bool exact) {
    int n = c->count();
    if (n == 0) {
        return CB_ERR;
    }
    int first = static_cast<int>(static_cast<std::intptr_t>(start));
    first = (first < 0 || first >= n) ? 0 : first + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        QString item = c->itemText(i);
        bool hit = exact ? QString::compare(item, text, Qt::CaseInsensitive) == 0
                         : item.startsWith(text, Qt::CaseInsensitive);
        if (hit) {
            return i;
        }
    }
    return CB_ERR;
}

QWidget* CreateCombo(WindowRecord& rec, QWidget* parent, const std::string&) {
    auto* c = new QComboBox(parent);
    DWORD kind = rec.style & 0x3;
    c->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(20);
    HWND hwnd = rec.hwnd;
    QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c, [hwnd] {
        NotifyCommand(hwnd, CBN_SELENDOK);
        NotifyCommand(hwnd, CBN_SELCHANGE);
    });
    if (c->lineEdit()) {
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c,
                         [hwnd] { NotifyCommand(hwnd, CBN_EDITCHANGE); });
    }
    return c;
}

LRESULT ComboProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    auto* c = WidgetOf<QComboBox>(rec, handled);
    if (!c) {
        return 0;
    }
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
        handled = false;
        return NotifyFocus(rec, message, CBN_SETFOCUS, CBN_KILLFOCUS);
    }
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    bool valid = index >= 0 && index < c->count();
    // The program's own changes send no notifications.
    Quiet q(rec);
    switch (message) {
        case CB_ADDSTRING:
            return InsertComboItem(c, (rec.style & CBS_SORT) ? SortedPosition(c, Q(lParam)) : -1,
                                   Q(lParam));
        case CB_INSERTSTRING:
            return InsertComboItem(c, index, Q(lParam));
        case CB_DELETESTRING:
            if (!valid) {
                return CB_ERR;
            }
            c->removeItem(index);
            return c->count();
        case CB_RESETCONTENT:
            c->clear();
            if (c->isEditable()) {
                c->setEditText(QString());
            }
            return 0;
        case CB_GETCOUNT:
            return c->count();
        case CB_GETCURSEL:
            return c->currentIndex() < 0 ? CB_ERR : c->currentIndex();
        case CB_SETCURSEL:
            c->setCurrentIndex(valid ? index : -1);
            return valid ? index : CB_ERR;
        case CB_GETITEMDATA:
            return valid ? static_cast<LRESULT>(c->itemData(index, kDataRole).toULongLong())
                         : CB_ERR;
        case CB_SETITEMDATA:
            if (!valid) {
                return CB_ERR;
            }
            c->setItemData(index, QVariant(static_cast<qulonglong>(lParam)), kDataRole);
            return 0;
        case CB_GETLBTEXT: {
            if (!valid || !lParam) {
                return CB_ERR;
            }
            // The caller's buffer holds CB_GETLBTEXTLEN + 1 bytes, as on Windows.
            std::string t = S(c->itemText(index));
            std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
            return static_cast<LRESULT>(t.size());
        }
        case CB_GETLBTEXTLEN:
            return valid ? static_cast<LRESULT>(S(c->itemText(index)).size()) : CB_ERR;
        case CB_FINDSTRINGEXACT:
            return FindComboItem(c, wParam, Q(lParam), true);
        case CB_FINDSTRING:
            return FindComboItem(c, wParam, Q(lParam), false);
        case CB_SELECTSTRING: {
            int i = FindComboItem(c, wParam, Q(lParam), false);
            if (i >= 0) {
                c->setCurrentIndex(i);
            }
            return i;
        }
        case CB_LIMITTEXT:
            if (c->lineEdit()) {
                c->lineEdit()->setMaxLength(
                    wParam == 0 ? 32767 : std::min<int>(static_cast<int>(wParam), 32767));
            }
            return TRUE;
        case CB_SHOWDROPDOWN:
            if (wParam) {
                c->showPopup();
            } else {
                c->hidePopup();
            }
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return c->view() && c->view()->isVisible();
        case WM_SETTEXT:
            if (!c->isEditable()) {
                return CB_ERR;
            }
            c->setEditText(Q(lParam));
            return TRUE;
        case WM_GETTEXT:
            return CopyWindowText(S(c->currentText()), wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(S(c->currentText()).size());
        default:
            handled = false;
            return 0;
    }
}

// The height of a combo box's rectangle includes its dropped-down list.
const ControlRegistration g_registration{
    {"ComboBox", "CComboBox", &CreateCombo, &ComboProc, &MakeWrapper<CComboBox>, true}};

}  // namespace

}  // namespace mfc
