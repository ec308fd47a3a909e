// The tab control class ("SysTabControl32"): a QTabBar over a tab frame.

#include <QPainter>
#include <QStyleOption>
#include <QTabBar>

#include <algorithm>
#include <vector>

#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/mfc/CommonControls.h"
#include "platform/mfc/ControlSupport_p.h"
#include "platform/mfc/DriverInput_p.h"

namespace mfc {

namespace {

class TabWidget : public QWidget {
public:
    explicit TabWidget(QWidget* parent) : QWidget(parent), bar(new QTabBar(this)) {
        bar->setDrawBase(false);
        bar->setExpanding(false);
        bar->move(0, 0);
    }
    QTabBar* bar;
    std::vector<LPARAM> params;
    int barHeight() const { return std::max(bar->sizeHint().height(), fontMetrics().height() + 8); }

protected:
    void resizeEvent(QResizeEvent*) override { bar->resize(width(), barHeight()); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionTabWidgetFrame opt;
        opt.initFrom(this);
        opt.rect = QRect(0, barHeight() - 1, width(), height() - barHeight() + 1);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
    }
};

QWidget* CreateTab(WindowRecord& rec, QWidget* parent, const std::string&) {
    auto* w = new TabWidget(parent);
    HWND hwnd = rec.hwnd;
    auto prev = std::make_shared<int>(-1);
    QObject::connect(w->bar, &QTabBar::currentChanged, w, [hwnd, w, prev](int index) {
        WindowRecord* r = FindRecord(hwnd);
        int old = *prev;
        *prev = index;
        if (!r || r->suppressNotify > 0) {
            return;
        }
        NMHDR hdr;
        hdr.code = TCN_SELCHANGING;
        if (NotifyControl(hwnd, hdr) != 0) {
            // Refused: back to the old tab without notifications.
            if ((r = FindRecord(hwnd))) {
                Quiet q(*r);
                w->bar->setCurrentIndex(old);
            }
            return;
        }
        if (!FindRecord(hwnd)) {
            return;
        }
        NMHDR done;
        done.code = TCN_SELCHANGE;
        NotifyControl(hwnd, done);
    });
    return w;
}

LRESULT TabProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    auto* w = dynamic_cast<TabWidget*>(rec.widget.data());
    if (!w) {
        handled = false;
        return 0;
    }
    QTabBar* bar = w->bar;
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    bool valid = index >= 0 && index < bar->count();
    auto* item = reinterpret_cast<TCITEM*>(lParam);
    Quiet q(rec);
    switch (message) {
        case TCM_INSERTITEM: {
            if (!item) {
                return -1;
            }
            int at = (index < 0 || index > bar->count()) ? bar->count() : index;
            bool first = bar->count() == 0;
            bar->insertTab(at, QString::fromUtf8(
                                   (item->mask & TCIF_TEXT) && item->pszText ? item->pszText : ""));
            w->params.insert(w->params.begin() + at, (item->mask & TCIF_PARAM) ? item->lParam : 0);
            if (first) {
                bar->setCurrentIndex(0);
            }
            w->bar->resize(w->width(), w->barHeight());
            return at;
        }
        case TCM_DELETEITEM:
            if (!valid) {
                return FALSE;
            }
            bar->removeTab(index);
            w->params.erase(w->params.begin() + index);
            return TRUE;
        case TCM_DELETEALLITEMS:
            while (bar->count() > 0) {
                bar->removeTab(0);
            }
            w->params.clear();
            return TRUE;
        case TCM_GETITEMCOUNT:
            return bar->count();
        case TCM_GETCURSEL:
            return bar->currentIndex();
        case TCM_SETCURSEL: {
            if (!valid) {
                return -1;
            }
            int old = bar->currentIndex();
            bar->setCurrentIndex(index);
            return old;
        }
        case TCM_GETITEM:
            if (!valid || !item) {
                return FALSE;
            }
            if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
                CopyWindowText(bar->tabText(index).toStdString(),
                               static_cast<WPARAM>(item->cchTextMax),
                               reinterpret_cast<LPARAM>(item->pszText));
            }
            if (item->mask & TCIF_PARAM) {
                item->lParam = w->params[static_cast<std::size_t>(index)];
            }
            return TRUE;
        case TCM_SETITEM:
            if (!valid || !item) {
                return FALSE;
            }
            if (item->mask & TCIF_TEXT) {
                bar->setTabText(index, QString::fromUtf8(item->pszText ? item->pszText : ""));
            }
            if (item->mask & TCIF_PARAM) {
                w->params[static_cast<std::size_t>(index)] = item->lParam;
            }
            return TRUE;
        case TCM_GETITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!valid || !r) {
                return FALSE;
            }
            QRect t = bar->tabRect(index);
            *r = ToRect(t);
            return TRUE;
        }
        case TCM_ADJUSTRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r) {
                return 0;
            }
            int top = w->barHeight() + 2;
            if (wParam) {
                r->left -= 2, r->right += 2, r->top -= top, r->bottom += 2;
            } else {
                r->left += 2, r->right -= 2, r->top += top, r->bottom -= 2;
            }
            return 0;
        }
        default:
            handled = false;
            return 0;
    }
}

const ControlRegistration g_registration{
    {WC_TABCONTROL, "CTabCtrl", &CreateTab, &TabProc, &MakeWrapper<CTabCtrl>}};

}  // namespace

// ---- Test driver side ------------------------------------------------------------

bool CControlsDriver::SelectTab(CWnd& tab, int index) {
    WindowRecord* rec = FindRecord(tab.m_hWnd);
    auto* w = rec ? dynamic_cast<TabWidget*>(rec->widget.data()) : nullptr;
    if (!w || index < 0 || index >= w->bar->count()) {
        return false;
    }
    DriverMouse(w->bar, w->bar->tabRect(index).center(), Qt::LeftButton, false);
    return true;
}

}  // namespace mfc
