// The list box control class ("ListBox") on a QListWidget.

#include <QListWidget>

#include <cstring>

#include "platform/mfc/CListBox.h"
#include "platform/mfc/ControlSupport_p.h"

namespace mfc {

namespace {

QWidget* CreateList(WindowRecord& rec, QWidget* parent, const std::string&) {
    auto* l = new QListWidget(parent);
    l->setSelectionMode((rec.style & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                      : QAbstractItemView::SingleSelection);
    HWND hwnd = rec.hwnd;
    if (rec.style & LBS_NOTIFY) {
        QObject::connect(l, &QListWidget::currentRowChanged, l,
                         [hwnd] { NotifyCommand(hwnd, LBN_SELCHANGE); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                         [hwnd] { NotifyCommand(hwnd, LBN_DBLCLK); });
    }
    return l;
}

LRESULT ListProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    auto* l = WidgetOf<QListWidget>(rec, handled);
    if (!l) {
        return 0;
    }
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    bool valid = index >= 0 && index < l->count();
    Quiet q(rec);
    auto insert = [&](int at, const QString& text) {
        if (at < 0 || at > l->count()) {
            at = l->count();
        }
        auto* item = new QListWidgetItem(text);
        item->setData(kDataRole, QVariant(static_cast<qulonglong>(0)));
        l->insertItem(at, item);
        return at;
    };
    switch (message) {
        case LB_ADDSTRING: {
            int at = l->count();
            if (rec.style & LBS_SORT) {
                at = 0;
                while (at < l->count() &&
                       QString::compare(l->item(at)->text(), Q(lParam), Qt::CaseInsensitive) <= 0) {
                    ++at;
                }
            }
            return insert(at, Q(lParam));
        }
        case LB_INSERTSTRING:
            return insert(index, Q(lParam));
        case LB_DELETESTRING:
            if (!valid) {
                return LB_ERR;
            }
            delete l->takeItem(index);
            return l->count();
        case LB_RESETCONTENT:
            l->clear();
            return 0;
        case LB_GETCOUNT:
            return l->count();
        case LB_GETCURSEL:
            return l->currentRow() < 0 ? LB_ERR : l->currentRow();
        case LB_SETCURSEL:
            l->setCurrentRow(valid ? index : -1);
            if (!valid) {
                l->clearSelection();
            }
            return valid ? index : LB_ERR;
        case LB_GETSEL:
            return valid && l->item(index)->isSelected();
        case LB_SETSEL: {
            int i = static_cast<int>(lParam);
            for (int k = 0; k < l->count(); ++k) {
                if (i == -1 || k == i) {
                    l->item(k)->setSelected(wParam != 0);
                }
            }
            return 0;
        }
        case LB_GETSELCOUNT:
            return static_cast<LRESULT>(l->selectedItems().size());
        case LB_GETITEMDATA:
            return valid ? static_cast<LRESULT>(l->item(index)->data(kDataRole).toULongLong())
                         : LB_ERR;
        case LB_SETITEMDATA:
            if (!valid) {
                return LB_ERR;
            }
            l->item(index)->setData(kDataRole, QVariant(static_cast<qulonglong>(lParam)));
            return 0;
        case LB_GETTEXT: {
            if (!valid || !lParam) {
                return LB_ERR;
            }
            std::string t = S(l->item(index)->text());
            std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
            return static_cast<LRESULT>(t.size());
        }
        case LB_GETTEXTLEN:
            return valid ? static_cast<LRESULT>(S(l->item(index)->text()).size()) : LB_ERR;
        case LB_FINDSTRINGEXACT:
        case LB_FINDSTRING: {
            int n = l->count();
            int first = (index < 0 || index >= n) ? 0 : index + 1;
            for (int k = 0; k < n; ++k) {
                int i = (first + k) % n;
                QString t = l->item(i)->text();
                bool hit = message == LB_FINDSTRINGEXACT
                               ? QString::compare(t, Q(lParam), Qt::CaseInsensitive) == 0
                               : t.startsWith(Q(lParam), Qt::CaseInsensitive);
                if (hit) {
                    return i;
                }
            }
            return LB_ERR;
        }
        case LB_SETTOPINDEX:
            if (!valid) {
                return LB_ERR;
            }
            l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
            return 0;
        case LB_GETTOPINDEX: {
            QListWidgetItem* top = l->itemAt(2, 2);
            return top ? l->row(top) : 0;
        }
        default:
            handled = false;
            return 0;
    }
}

const ControlRegistration g_registration{
    {"ListBox", "CListBox", &CreateList, &ListProc, &MakeWrapper<CListBox>}};

}  // namespace

}  // namespace mfc
