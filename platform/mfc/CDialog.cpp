#include "platform/mfc/CDialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include "bedrock/Logging.h"
#include "platform/mfc/CDialogEx.h"
#include "platform/mfc/CResources.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWindowWidget_p.h"
#include "platform/mfc/WindowSystem_p.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace {

// Windows' dialog base units of a font: average width of the Latin letters
// and the line height; one dialog unit is a quarter width and an eighth height.
QSize BaseUnits(const QFont& font) {
    QFontMetrics fm(font);
    int width =
        (fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    return QSize(std::max(width, 1), std::max(fm.height(), 1));
}

int MulDiv(int v, int num, int den) {
    return static_cast<int>((static_cast<long long>(v) * num + den / 2) / den);
}

bool IsDescendant(HWND child, HWND ancestor) {
    for (int i = 0; child && i < 256; ++i) {
        if (child == ancestor) {
            return true;
        }
        mfc::WindowRecord* rec = mfc::FindRecord(child);
        if (!rec) {
            return false;
        }
        child = rec->parent;
    }
    return false;
}

}  // namespace

CDialog::~CDialog() {
    if (m_loop) {
        static_cast<QEventLoop*>(m_loop)->exit();
    }
    if (m_hWnd) {
        DestroyWindow();
    }
}

BOOL CDialog::CreateFromTemplate(CWnd* parent, bool modal) {
    auto tmpl = mfc::CResources::Instance().FindDialog(m_nIDTemplate);
    if (!tmpl || m_hWnd) {
        if (!tmpl) {
            ORLEX_LOG_ERROR("dialog " << m_nIDTemplate << ": no template");
        }
        return FALSE;
    }
    bool child = (tmpl->style & WS_CHILD) && !modal;
    HWND parentHwnd = parent ? parent->m_hWnd : nullptr;
    if (child && !IsWindow(parentHwnd)) {
        return FALSE;
    }
    Qt::WindowFlags flags = Qt::Widget;
    if (!child) {
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (tmpl->style & WS_SYSMENU) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        }
        if (tmpl->style & WS_MINIMIZEBOX) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if (tmpl->style & WS_MAXIMIZEBOX) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    QWidget* parentWidget = child ? mfc::ClientWidget(parentHwnd) : nullptr;
    auto* w = new mfc::CWindowWidget(parentWidget, flags);
    QFont font;
    // The Windows dialog faces are not on Linux; the CJK face renders both
    // the Latin and the Chinese texts.
    font.setFamilies({QString::fromStdString(tmpl->face), "WenQuanYi Micro Hei"});
    font.setPointSize(tmpl->pointSize);
    w->setFont(font);
    QSize units = BaseUnits(font);
    auto X = [&](int v) { return MulDiv(v, units.width(), 4); };
    auto Y = [&](int v) { return MulDiv(v, units.height(), 8); };

    HWND owner = nullptr;
    if (!child && parent) {
        CWnd* top = parent->GetTopLevelParent();
        owner = top ? top->m_hWnd : nullptr;
    }
    HWND h = mfc::RegisterWindow(w, "#32770", nullptr, child ? parentHwnd : nullptr, owner, 0,
                                 tmpl->style, tmpl->exStyle);
    Attach(h);
    mfc::WindowRecord* rec = mfc::FindRecord(h);
    rec->text = tmpl->caption;
    w->setWindowTitle(QString::fromStdString(tmpl->caption));
    if (child) {
        w->setGeometry(X(tmpl->x), Y(tmpl->y), X(tmpl->cx), Y(tmpl->cy));
    } else {
        w->resize(X(tmpl->cx), Y(tmpl->cy));
        QRect area;
        mfc::WindowRecord* o = mfc::FindRecord(owner);
        if (o && o->widget && o->widget->isVisible()) {
            area = QRect(o->widget->mapToGlobal(QPoint(0, 0)), o->widget->size());
        } else if (QScreen* s = QGuiApplication::primaryScreen()) {
            area = s->availableGeometry();
        }
        if (area.isValid()) {
            QRect g(QPoint(0, 0), w->size());
            g.moveCenter(area.center());
            w->move(g.topLeft());
        }
    }
    // WM_CREATE before the controls exist, as the dialog manager sends it;
    // -1 ends the creation.
    CREATESTRUCT cs;
    cs.hwndParent = parentHwnd;
    cs.x = w->x();
    cs.y = w->y();
    cs.cx = w->width();
    cs.cy = w->height();
    cs.style = static_cast<LONG>(tmpl->style);
    cs.lpszName = tmpl->caption.c_str();
    cs.lpszClass = "#32770";
    cs.dwExStyle = tmpl->exStyle;
    if (mfc::DeliverMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || !IsWindow(h)) {
        DestroyWindow();
        return FALSE;
    }
    for (const auto& c : tmpl->controls) {
        RECT r{X(c.x), Y(c.y), X(c.x) + X(c.cx), Y(c.y) + Y(c.cy)};
        HWND ch =
            mfc::CreateControl(c.className, c.text, c.style | WS_CHILD, c.exStyle, r, h, c.id);
        if (!ch) {
            ORLEX_LOG_ERROR("dialog " << m_nIDTemplate << ": cannot create control " << c.id
                                      << " of class " << c.className);
            DestroyWindow();
            return FALSE;
        }
        mfc::WindowRecord* cr = mfc::FindRecord(ch);
        if (cr->className == "Button") {
            DWORD type = c.style & BS_TYPEMASK;
            if (type == BS_DEFPUSHBUTTON) {
                m_defId = static_cast<DWORD>(c.id);
            }
            // Group boxes stay behind the controls they frame.
            if (type == BS_GROUPBOX && cr->widget) {
                cr->widget->lower();
            }
        }
    }
    LRESULT focusDefault = mfc::DeliverMessage(h, WM_INITDIALOG, 0, 0);
    if (!IsWindow(h)) {
        return FALSE;
    }
    if (focusDefault) {
        for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            mfc::WindowRecord* cr = mfc::FindRecord(c);
            if (cr && (cr->style & WS_TABSTOP) && cr->widget && !cr->widget->isHidden() &&
                cr->widget->isEnabled()) {
                ::SetFocus(c);
                break;
            }
        }
    }
    if (modal || (tmpl->style & WS_VISIBLE)) {
        ::ShowWindow(h, SW_SHOW);
    }
    return IsWindow(h) ? TRUE : FALSE;
}

INT_PTR CDialog::DoModal() {
    if (mfc::RefuseOffUiThread("CDialog::DoModal") || m_hWnd) {
        return -1;
    }
    CWnd* parent = m_pParentWnd;
    if (!parent) {
        CWnd* main = AfxGetMainWnd();
        if (main && main != this && main->m_hWnd) {
            parent = main;
        }
    }
    HWND owner = nullptr;
    if (parent && parent->m_hWnd) {
        CWnd* top = parent->GetTopLevelParent();
        owner = top ? top->m_hWnd : nullptr;
    }
    m_nModalResult = -1;
    m_endPending = false;
    // The owner is disabled before the dialog starts, as on Windows.
    bool ownerDisabled = owner && ::IsWindowEnabled(owner);
    if (ownerDisabled) {
        ::EnableWindow(owner, FALSE);
    }
    QEventLoop loop;
    m_loop = &loop;
    bool created = CreateFromTemplate(owner ? CWnd::FromHandle(owner) : nullptr, true);
    HWND self = m_hWnd;
    if (created && !m_endPending && IsWindow(self)) {
        mfc::NotifyModalShown(*this);
        if (!m_endPending && IsWindow(self)) {
            loop.exec(QEventLoop::DialogExec);
        }
    }
    m_loop = nullptr;
    if (ownerDisabled && IsWindow(owner)) {
        ::EnableWindow(owner, TRUE);
    }
    if (IsWindow(self) && m_hWnd == self) {
        ShowWindow(SW_HIDE);
        DestroyWindow();
    }
    return created ? m_nModalResult : -1;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    if (mfc::RefuseOffUiThread("CDialog::Create")) {
        return FALSE;
    }
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    return CreateFromTemplate(pParentWnd, false);
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    if (m_loop) {
        m_endPending = true;
        static_cast<QEventLoop*>(m_loop)->exit();
    } else {
        ShowWindow(SW_HIDE);
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE)) {
        return FALSE;
    }
    if (!IsDescendant(pMsg->hwnd, m_hWnd)) {
        return FALSE;
    }
    if (pMsg->wParam == VK_ESCAPE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDCANCEL)));
        return TRUE;
    }
    mfc::WindowRecord* target = mfc::FindRecord(pMsg->hwnd);
    if (target && target->className == "Edit" && (target->style & ES_MULTILINE) &&
        (target->style & ES_WANTRETURN)) {
        return FALSE;
    }
    int id = static_cast<int>(m_defId);
    if (target && target->className == "Button") {
        DWORD type = target->style & BS_TYPEMASK;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
            id = target->id;
        }
    }
    HWND button = ::GetDlgItem(m_hWnd, id);
    if (button && !::IsWindowEnabled(button)) {
        return TRUE;
    }
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(button));
    return TRUE;
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_INITDIALOG) {
        BOOL r = OnInitDialog();
        if (pResult) {
            *pResult = r;
        }
        return TRUE;
    }
    if (message == WM_DESTROY && m_loop) {
        // A modal dialog destroyed from outside ends its loop.
        m_endPending = true;
        static_cast<QEventLoop*>(m_loop)->exit();
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // A dialog's default close is its Cancel command.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDCANCEL)));
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CDialog::NextDlgCtrl() const {
    if (QWidget* f = QApplication::focusWidget()) {
        f->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    }
}

void CDialog::PrevDlgCtrl() const {
    if (QWidget* f = QApplication::focusWidget()) {
        f->previousInFocusChain()->setFocus(Qt::BacktabFocusReason);
    }
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control) {
        control->SetFocus();
    }
}

void CDialogEx::SetBackgroundColor(COLORREF color, BOOL) {
    m_background = color;
    m_hasBackground = true;
    if (mfc::WindowRecord* rec = mfc::FindRecord(m_hWnd)) {
        if (rec->widget) {
            QPalette p = rec->widget->palette();
            p.setColor(QPalette::Window,
                       QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
            rec->widget->setPalette(p);
        }
    }
}

BOOL CDialogEx::OnInitDialog() {
    BOOL r = CDialog::OnInitDialog();
    if (m_hasBackground) {
        SetBackgroundColor(m_background);
    }
    return r;
}
