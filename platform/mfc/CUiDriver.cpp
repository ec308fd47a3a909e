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
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QThread>

#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CMenu_p.h"
#include "platform/mfc/DriverInput_p.h"
#include "platform/mfc/WindowSystemState_p.h"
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
void SendKey(QWidget* target, QEvent::Type type, int key, const QString& text,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent ev(type, key, modifiers, text);
    if (!TranslateKeyEvent(target, ev)) {
        return;
    }
    SetInputBypass(true);
    QKeyEvent again(type, key, modifiers, text);
    QCoreApplication::sendEvent(target, &again);
    SetInputBypass(false);
}

// A left-button event in the middle of w, to the widget a user would hit
// there (controls that let clicks through pass them to what lies beneath).
void SendMouse(QWidget* w, QEvent::Type type) {
    QPoint global = w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2));
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    if (w->testAttribute(Qt::WA_TransparentForMouseEvents)) {
        DriverMouseAt(w, global, type, Qt::LeftButton, held, Qt::NoModifier, false);
        return;
    }
    QMouseEvent ev(type, QPointF(w->width() / 2, w->height() / 2), QPointF(global), Qt::LeftButton,
                   held, Qt::NoModifier);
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
    // Menus are dismissed unless the test answers them.
    CControlsDriver::SetPopupMenuResponder([](const CMenu&) { return UINT_PTR(0); });
}

CUiDriver::~CUiDriver() {
    CControlsDriver::SetPopupMenuResponder(nullptr);
    SetModalObserver(nullptr);
    SetPrompter(m_previous);
}

void CUiDriver::OnModal(CWnd& dialog) {
    auto* dlg = dynamic_cast<CDialog*>(&dialog);
    if (!dlg) {
        return;
    }
    // The first script for this dialog's template (or for any dialog).
    std::function<void(CDialog&)> script;
    for (auto it = m_scripts.begin(); it != m_scripts.end(); ++it) {
        if (it->dialogId == 0 || it->dialogId == dlg->m_nIDTemplate) {
            script = std::move(it->run);
            m_scripts.erase(it);
            break;
        }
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
    m_scripts.push_back({0, std::move(script)});
}

void CUiDriver::ExpectModal(UINT dialogId, std::function<void(CDialog&)> script) {
    m_scripts.push_back({dialogId, std::move(script)});
}

INT_PTR CUiDriver::RunModal(CDialog& dlg, std::function<void(CDialog&)> script) {
    ExpectModal(std::move(script));
    return dlg.DoModal();
}

CWnd* CUiDriver::Item(CWnd& dlg, int id) {
    return dlg.GetDlgItem(id);
}

bool CUiDriver::Click(CWnd& dlg, int id) {
    return Press(dlg, id) && Release(dlg, id);
}

bool CUiDriver::Press(CWnd& dlg, int id) {
    WindowRecord* rec = ItemRecord(dlg, id);
    if (!rec || !rec->widget || !rec->widget->isEnabled()) {
        return false;
    }
    SendMouse(rec->widget, QEvent::MouseButtonPress);
    return true;
}

bool CUiDriver::Release(CWnd& dlg, int id) {
    WindowRecord* rec = ItemRecord(dlg, id);
    if (!rec || !rec->widget) {
        return false;
    }
    SendMouse(rec->widget, QEvent::MouseButtonRelease);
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

bool CUiDriver::PressKey(CWnd& dlg, int id, UINT vk, UINT keys) {
    WindowRecord* rec = ItemRecord(dlg, id);
    if (!rec || !rec->widget) {
        return false;
    }
    auto [key, text] = QtKeyOf(vk);
    Qt::KeyboardModifiers modifiers = ModifiersOf(keys);
    QPointer<QWidget> target = KeyTarget(*rec);
    SendKey(target, QEvent::KeyPress, key, text, modifiers);
    if (target) {
        SendKey(target, QEvent::KeyRelease, key, text, modifiers);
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

bool CUiDriver::WaitForSend(int timeoutMs) {
    return WaitForSentCall(timeoutMs);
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

bool CUiDriver::MenuScreenshot(const CMenu& menu, const std::string& pngPath) {
    std::unique_ptr<QMenu> q = BuildQtMenu(menu);
    q->adjustSize();
    QPixmap pixmap = q->grab();
    return !pixmap.isNull() && pixmap.save(QString::fromStdString(pngPath), "PNG");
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
