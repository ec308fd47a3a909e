#include "platform/mfc/CUiDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QThread>

#include "platform/mfc/DriverInput_p.h"
#include "platform/mfc/WindowSystem_p.h"

namespace mfc {

namespace {
std::unique_ptr<QApplication>& App() {
    static std::unique_ptr<QApplication> app;
    return app;
}
int g_argc = 1;
char g_arg0[] = "mfc-test";
char* g_argv[] = {g_arg0, nullptr};

WindowRecord* ItemRecord(CWnd& dlg, int id) {
    return FindRecord(id == 0 ? dlg.m_hWnd : ::GetDlgItem(dlg.m_hWnd, id));
}

// The widget that takes a control's keys.
QWidget* KeyTarget(WindowRecord& rec) {
    if (auto* c = qobject_cast<QComboBox*>(rec.widget.data())) {
        if (c->lineEdit()) {
            return c->lineEdit();
        }
    }
    return rec.widget;
}

// One key event through the layer's translation, then to the widget.
void SendKey(QWidget* target, QEvent::Type type, int key, const QString& text) {
    QKeyEvent ev(type, key, Qt::NoModifier, text);
    if (!TranslateKeyEvent(target, ev)) {
        return;
    }
    SetInputBypass(true);
    QKeyEvent again(type, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &again);
    SetInputBypass(false);
}

// A click in the middle of w, delivered to the widget a user would hit there
// (controls that let clicks through pass them to what lies beneath).
void SendMouse(QWidget* w, QEvent::Type type) {
    QWidget* top = w->window();
    QPoint inTop = w->mapTo(top, QPoint(w->width() / 2, w->height() / 2));
    if (w->testAttribute(Qt::WA_TransparentForMouseEvents)) {
        QWidget* hit = top->childAt(inTop);
        w = hit ? hit : top;
    }
    QPointF local = w->mapFrom(top, inTop);
    QPointF global = top->mapToGlobal(QPointF(inTop));
    Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent ev(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
    // Distinct stamps: the layer takes equal stamps for Qt's propagated copies.
    static quint64 stamp = 0;
    ev.setTimestamp(++stamp);
    QCoreApplication::sendEvent(w, &ev);
}
}  // namespace

void CUiDriver::EnsureApplication() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (!QCoreApplication::instance()) {
        App() = std::make_unique<QApplication>(g_argc, g_argv);
    }
    InitUiThread();
}

void CUiDriver::ShutdownApplication() {
    ShutdownUiThread();
    App().reset();
}

CUiDriver::CUiDriver() : m_prompter(std::make_shared<CScriptedPrompter>()) {
    EnsureApplication();
    m_previous = SetPrompter(m_prompter);
    SetModalObserver([this](CWnd& dialog) { OnModal(dialog); });
}

CUiDriver::~CUiDriver() {
    SetModalObserver(nullptr);
    SetPrompter(m_previous);
}

void CUiDriver::OnModal(CWnd& dialog) {
    auto* dlg = dynamic_cast<CDialog*>(&dialog);
    if (!dlg) {
        return;
    }
    std::function<void(CDialog&)> script;
    if (!m_scripts.empty()) {
        script = std::move(m_scripts.front());
        m_scripts.pop_front();
    }
    HWND h = dlg->m_hWnd;
    PostToUi([this, dlg, h, script] {
        if (!IsWindow(h) || dlg->m_hWnd != h || !dlg->IsModal()) {
            return;
        }
        if (!script) {
            m_failures.push_back("modal dialog " + std::to_string(dlg->m_nIDTemplate) +
                                 " without a script");
        } else {
            script(*dlg);
            if (!IsWindow(h) || dlg->m_hWnd != h || !dlg->IsModal()) {
                return;
            }
            m_failures.push_back("modal dialog " + std::to_string(dlg->m_nIDTemplate) +
                                 " left open by its script");
        }
        dlg->EndDialog(IDABORT);
    });
}

bool CUiDriver::OpenModeless(CDialog& dlg, UINT id, CWnd* parent) {
    if (!dlg.Create(id, parent)) {
        return false;
    }
    dlg.ShowWindow(SW_SHOW);
    PumpUntilIdle();
    return true;
}

void CUiDriver::ExpectModal(std::function<void(CDialog&)> script) {
    m_scripts.push_back(std::move(script));
}

INT_PTR CUiDriver::RunModal(CDialog& dlg, std::function<void(CDialog&)> script) {
    ExpectModal(std::move(script));
    return dlg.DoModal();
}

CWnd* CUiDriver::Item(CWnd& dlg, int id) {
    return dlg.GetDlgItem(id);
}

bool CUiDriver::Click(CWnd& dlg, int id) {
    WindowRecord* rec = ItemRecord(dlg, id);
    if (!rec || !rec->widget || !rec->widget->isEnabled()) {
        return false;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(rec->widget.data())) {
        b->click();
        return true;
    }
    QWidget* w = rec->widget;
    SendMouse(w, QEvent::MouseButtonPress);
    if (FindRecord(rec->hwnd)) {
        SendMouse(w, QEvent::MouseButtonRelease);
    }
    return true;
}

bool CUiDriver::DoubleClick(CWnd& dlg, int id) {
    WindowRecord* rec = ItemRecord(dlg, id);
    if (!rec || !rec->widget || !rec->widget->isEnabled()) {
        return false;
    }
    QPointer<QWidget> w = rec->widget;
    HWND h = rec->hwnd;
    SendMouse(w, QEvent::MouseButtonPress);
    if (w && FindRecord(h)) {
        SendMouse(w, QEvent::MouseButtonRelease);
    }
    if (w && FindRecord(h)) {
        SendMouse(w, QEvent::MouseButtonDblClick);
    }
    if (w && FindRecord(h)) {
        SendMouse(w, QEvent::MouseButtonRelease);
    }
    return true;
}

bool CUiDriver::Type(CWnd& dlg, int id, const std::string& text) {
    WindowRecord* rec = ItemRecord(dlg, id);
    if (!rec || !rec->widget || !rec->widget->isEnabled()) {
        return false;
    }
    HWND h = rec->hwnd;
    QPointer<QWidget> target = KeyTarget(*rec);
    for (char32_t ch : QString::fromStdString(text).toUcs4()) {
        if (!target || !FindRecord(h)) {
            return false;
        }
        QString s = QString::fromUcs4(&ch, 1);
        int key = 0;
        if (ch >= 'a' && ch <= 'z') {
            key = Qt::Key_A + static_cast<int>(ch - 'a');
        } else if (ch >= 'A' && ch <= 'Z') {
            key = Qt::Key_A + static_cast<int>(ch - 'A');
        } else if (ch >= '0' && ch <= '9') {
            key = Qt::Key_0 + static_cast<int>(ch - '0');
        } else if (ch == ' ') {
            key = Qt::Key_Space;
        }
        SendKey(target, QEvent::KeyPress, key, s);
        if (target) {
            SendKey(target, QEvent::KeyRelease, key, s);
        }
    }
    return true;
}

bool CUiDriver::PressKey(CWnd& dlg, int id, UINT vk) {
    WindowRecord* rec = ItemRecord(dlg, id);
    if (!rec || !rec->widget) {
        return false;
    }
    auto [key, text] = QtKeyOf(vk);
    QPointer<QWidget> target = KeyTarget(*rec);
    SendKey(target, QEvent::KeyPress, key, text);
    if (target) {
        SendKey(target, QEvent::KeyRelease, key, text);
    }
    return true;
}

bool CUiDriver::SelectCombo(CWnd& dlg, int id, int index) {
    WindowRecord* rec = ItemRecord(dlg, id);
    auto* c = rec ? qobject_cast<QComboBox*>(rec->widget.data()) : nullptr;
    if (!c || !c->isEnabled() || index < 0 || index >= c->count()) {
        return false;
    }
    c->setCurrentIndex(index);
    emit c->activated(index);
    return true;
}

bool CUiDriver::SelectList(CWnd& dlg, int id, int index) {
    WindowRecord* rec = ItemRecord(dlg, id);
    auto* l = rec ? qobject_cast<QListWidget*>(rec->widget.data()) : nullptr;
    if (!l || !l->isEnabled() || index < 0 || index >= l->count()) {
        return false;
    }
    l->setCurrentRow(index);
    return true;
}

bool CUiDriver::Check(CWnd& dlg, int id, int state) {
    for (int i = 0; i < 3; ++i) {
        if (CheckState(dlg, id) == state) {
            return true;
        }
        if (!Click(dlg, id)) {
            return false;
        }
    }
    return CheckState(dlg, id) == state;
}

bool CUiDriver::Focus(CWnd& dlg, int id) {
    WindowRecord* rec = ItemRecord(dlg, id);
    if (!rec || !rec->widget) {
        return false;
    }
    ::SetFocus(rec->hwnd);
    if (QApplication::focusWidget() != rec->widget) {
        // Offscreen windows are not always active: deliver the focus change itself.
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(rec->widget, &in);
    }
    return true;
}

bool CUiDriver::KillFocus(CWnd& dlg, int id) {
    WindowRecord* rec = ItemRecord(dlg, id);
    if (!rec || !rec->widget) {
        return false;
    }
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(rec->widget, &out);
    return true;
}

bool CUiDriver::FireTimer(CWnd& wnd, UINT_PTR id) {
    return mfc::FireTimer(wnd.m_hWnd, id);
}

void CUiDriver::PumpUntilIdle() {
    mfc::PumpUntilIdle();
}

bool CUiDriver::PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs) {
            return false;
        }
        PumpSentMessages();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

CString CUiDriver::Text(CWnd& dlg, int id) {
    CString s;
    if (CWnd* w = dlg.GetDlgItem(id)) {
        w->GetWindowText(s);
    }
    return s;
}

int CUiDriver::CheckState(CWnd& dlg, int id) {
    return static_cast<int>(dlg.IsDlgButtonChecked(id));
}

int CUiDriver::ComboSelection(CWnd& dlg, int id) {
    return static_cast<int>(dlg.SendDlgItemMessage(id, CB_GETCURSEL));
}

bool CUiDriver::IsVisible(CWnd& dlg, int id) {
    WindowRecord* rec = ItemRecord(dlg, id);
    return rec && rec->widget && !rec->widget->isHidden();
}

bool CUiDriver::IsEnabled(CWnd& dlg, int id) {
    WindowRecord* rec = ItemRecord(dlg, id);
    return rec && IsWindowEnabled(rec->hwnd);
}

bool CUiDriver::Screenshot(CWnd& wnd, const std::string& pngPath) {
    WindowRecord* rec = FindRecord(wnd.m_hWnd);
    if (!rec || !rec->widget) {
        return false;
    }
    QPixmap pixmap = rec->widget->grab();
    return !pixmap.isNull() && pixmap.save(QString::fromStdString(pngPath), "PNG");
}

}  // namespace mfc
