#include "platform/mfc/StandardControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <cstring>

#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/ControlSupport.h"
#include "platform/mfc/WindowSystem.h"

namespace mfc {

namespace {

using mfc::Q;  // the text overload, beside the message-parameter one below
QString Q(LPARAM text) {
    return Q(reinterpret_cast<const char*>(text));
}
std::string S(const QString& text) {
    return text.toStdString();
}

// Notification of a focus change of a control (EN_SETFOCUS, CBN_KILLFOCUS, ...).
class FocusNotifier : public QObject {
public:
    FocusNotifier(QObject* parent, HWND hwnd, UINT setCode, UINT killCode)
        : QObject(parent), m_hwnd(hwnd), m_set(setCode), m_kill(killCode) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            NotifyCommand(m_hwnd, m_set);
        }
        if (e->type() == QEvent::FocusOut) {
            NotifyCommand(m_hwnd, m_kill);
        }
        return false;
    }

private:
    HWND m_hwnd;
    UINT m_set, m_kill;
};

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

// ---- Static ------------------------------------------------------------------

void ShowStaticText(WindowRecord& rec) {
    auto* label = qobject_cast<QLabel*>(rec.widget.data());
    if (!label) {
        return;
    }
    label->setText(
        Q((rec.style & SS_NOPREFIX) ? rec.text.c_str() : StripMnemonic(rec.text).c_str()));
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
    if (type == SS_BLACKFRAME || type == SS_ETCHEDFRAME) {
        label->setFrameStyle(QFrame::Box | QFrame::Sunken);
    }
    if ((rec.style & SS_SUNKEN) || (rec.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    rec.text = text;
    rec.widget = label;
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
        case STM_SETICON: {
            HICON old = rec.icons[0];
            rec.icons[0] = reinterpret_cast<HICON>(wParam);
            return reinterpret_cast<LRESULT>(old);
        }
        default:
            handled = false;
            return 0;
    }
}

// ---- Button -------------------------------------------------------------------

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
    b->installEventFilter(new FocusNotifier(b, hwnd, BN_SETFOCUS, BN_KILLFOCUS));
    w = b;
    return w;
}

LRESULT ButtonProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    auto* button = qobject_cast<QAbstractButton*>(rec.widget.data());
    auto* check = qobject_cast<QCheckBox*>(rec.widget.data());
    switch (message) {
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

// ---- Edit ---------------------------------------------------------------------

struct EditData {
    int limit = 0;  // limit of typed text in characters (0 = none)
};

// Whether a typed key would take the text past the edit's limit. The limit
// holds typed input back only: set texts may be longer, as on Windows.
bool OverLimit(HWND hwnd, const QKeyEvent* e, int length, int selected) {
    WindowRecord* rec = FindRecord(hwnd);
    auto data = rec ? std::static_pointer_cast<EditData>(rec->classData) : nullptr;
    if (!data || data->limit <= 0 || e->text().isEmpty() || e->text()[0].isNull()) {
        return false;
    }
    QChar c = e->text()[0];
    if (c.unicode() < 0x20 && c != '\r' && c != '\n') {
        return false;
    }
    return length - selected + static_cast<int>(e->text().size()) > data->limit;
}

class LineEdit : public QLineEdit {
public:
    LineEdit(QWidget* parent, HWND hwnd) : QLineEdit(parent), m_hwnd(hwnd) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (OverLimit(m_hwnd, e, static_cast<int>(text().size()),
                      static_cast<int>(selectedText().size()))) {
            return;
        }
        QLineEdit::keyPressEvent(e);
    }

private:
    HWND m_hwnd;
};

class TextEdit : public QPlainTextEdit {
public:
    TextEdit(QWidget* parent, HWND hwnd) : QPlainTextEdit(parent), m_hwnd(hwnd) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        QTextCursor c = textCursor();
        if (OverLimit(m_hwnd, e, document()->characterCount() - 1,
                      c.selectionEnd() - c.selectionStart())) {
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }

private:
    HWND m_hwnd;
};

void ApplyEditStyle(WindowRecord& rec) {
    if (auto* e = qobject_cast<QLineEdit*>(rec.widget.data())) {
        e->setReadOnly(rec.style & ES_READONLY);
        e->setEchoMode((rec.style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
        if (rec.style & ES_NUMBER) {
            if (!e->validator()) {
                e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
            }
        } else if (e->validator()) {
            const QValidator* v = e->validator();
            e->setValidator(nullptr);
            delete v;
        }
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(rec.widget.data())) {
        m->setReadOnly(rec.style & ES_READONLY);
    }
}

QString WindowsLines(QString text) {
    return text.replace("\n", "\r\n");
}

QWidget* CreateEdit(WindowRecord& rec, QWidget* parent, const std::string& text) {
    HWND hwnd = rec.hwnd;
    rec.classData = std::make_shared<EditData>();
    QWidget* w;
    if (rec.style & ES_MULTILINE) {
        auto* m = new TextEdit(parent, hwnd);
        m->setPlainText(Q(text.c_str()).remove('\r'));
        m->setVerticalScrollBarPolicy((rec.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                               : Qt::ScrollBarAlwaysOff);
        m->setHorizontalScrollBarPolicy((rec.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
        m->setLineWrapMode((rec.style & (WS_HSCROLL | ES_AUTOHSCROLL))
                               ? QPlainTextEdit::NoWrap
                               : QPlainTextEdit::WidgetWidth);
        QObject::connect(m, &QPlainTextEdit::textChanged, m,
                         [hwnd] { NotifyCommand(hwnd, EN_CHANGE); });
        w = m;
    } else {
        auto* e = new LineEdit(parent, hwnd);
        e->setText(Q(text.c_str()));
        if (rec.style & ES_RIGHT) {
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        } else if (rec.style & ES_CENTER) {
            e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        }
        QObject::connect(e, &QLineEdit::textChanged, e, [hwnd] { NotifyCommand(hwnd, EN_CHANGE); });
        w = e;
    }
    if (!(rec.exStyle & WS_EX_CLIENTEDGE) && !(rec.style & WS_BORDER)) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setFrame(false);
        }
    }
    rec.widget = w;
    ApplyEditStyle(rec);
    w->installEventFilter(new FocusNotifier(w, hwnd, EN_SETFOCUS, EN_KILLFOCUS));
    return w;
}

LRESULT EditProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    auto* line = qobject_cast<QLineEdit*>(rec.widget.data());
    auto* multi = qobject_cast<QPlainTextEdit*>(rec.widget.data());
    auto data = std::static_pointer_cast<EditData>(rec.classData);
    if (!line && !multi) {
        handled = false;
        return 0;
    }
    auto text = [&] { return line ? line->text() : WindowsLines(multi->toPlainText()); };
    switch (message) {
        case WM_SETTEXT:
            if (line) {
                line->setText(Q(lParam));
            } else {
                multi->setPlainText(Q(lParam).remove('\r'));
            }
            return TRUE;
        case WM_GETTEXT:
            return CopyWindowText(S(text()), wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(S(text()).size());
        case EM_LIMITTEXT: {
            if (data) {
                data->limit = wParam == 0 || wParam > 0x7FFFFFFE ? 0 : static_cast<int>(wParam);
            }
            return 0;
        }
        case EM_GETLIMITTEXT:
            return data && data->limit > 0 ? data->limit : (line ? 30000 : 0x7FFFFFFE);
        case EM_SETSEL: {
            int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
            int end = static_cast<int>(lParam);
            int len = line ? static_cast<int>(line->text().size())
                           : multi->document()->characterCount() - 1;
            if (start < 0) {  // deselect, caret stays
                if (line) {
                    line->deselect();
                } else {
                    QTextCursor c = multi->textCursor();
                    c.clearSelection();
                    multi->setTextCursor(c);
                }
                return 0;
            }
            if (end < 0 || end > len) {
                end = len;
            }
            start = std::min(start, len);
            if (line) {
                line->setSelection(start, end - start);
            } else {
                QTextCursor c = multi->textCursor();
                c.setPosition(start);
                c.setPosition(end, QTextCursor::KeepAnchor);
                multi->setTextCursor(c);
            }
            return 0;
        }
        case EM_GETSEL: {
            int s, e;
            if (line) {
                s = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
                e = line->hasSelectedText() ? line->selectionEnd() : s;
            } else {
                QTextCursor c = multi->textCursor();
                s = c.selectionStart();
                e = c.selectionEnd();
            }
            return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s), static_cast<WORD>(e)));
        }
        case EM_REPLACESEL:
            if (line) {
                line->insert(Q(lParam));
            } else {
                multi->textCursor().insertText(Q(lParam).remove('\r'));
            }
            return 0;
        case EM_SETREADONLY:
            rec.style = wParam ? (rec.style | ES_READONLY) : (rec.style & ~ES_READONLY);
            ApplyEditStyle(rec);
            return TRUE;
        case EM_SETPASSWORDCHAR:
            if (line) {
                line->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
            }
            rec.style = wParam ? (rec.style | ES_PASSWORD) : (rec.style & ~ES_PASSWORD);
            return 0;
        case EM_GETLINECOUNT:
            return line ? 1 : multi->document()->blockCount();
        case EM_GETMODIFY:
            return line ? line->isModified() : multi->document()->isModified();
        case EM_SETMODIFY:
            if (line) {
                line->setModified(wParam != 0);
            } else {
                multi->document()->setModified(wParam != 0);
            }
            return 0;
        case EM_SCROLLCARET:
            if (multi) {
                multi->ensureCursorVisible();
            }
            return TRUE;
        case EM_LINESCROLL:
            if (multi) {
                multi->verticalScrollBar()->setValue(multi->verticalScrollBar()->value() +
                                                     static_cast<int>(lParam));
            }
            return TRUE;
        case WM_VSCROLL:
            if (multi) {
                QScrollBar* bar = multi->verticalScrollBar();
                switch (LOWORD(wParam)) {
                    case SB_TOP:
                        bar->setValue(bar->minimum());
                        break;
                    case SB_BOTTOM:
                        bar->setValue(bar->maximum());
                        break;
                    case SB_LINEUP:
                        bar->setValue(bar->value() - 1);
                        break;
                    case SB_LINEDOWN:
                        bar->setValue(bar->value() + 1);
                        break;
                    case SB_PAGEUP:
                        bar->setValue(bar->value() - bar->pageStep());
                        break;
                    case SB_PAGEDOWN:
                        bar->setValue(bar->value() + bar->pageStep());
                        break;
                    default:
                        break;
                }
            }
            return 0;
        case WM_STYLECHANGED:
            ApplyEditStyle(rec);
            return 0;
        default:
            handled = false;
            return 0;
    }
}

// ---- Combo box ----------------------------------------------------------------

const int kDataRole = Qt::UserRole + 1;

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
    c->installEventFilter(new FocusNotifier(c, hwnd, CBN_SETFOCUS, CBN_KILLFOCUS));
    return c;
}

LRESULT ComboProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    auto* c = WidgetOf<QComboBox>(rec, handled);
    if (!c) {
        return 0;
    }
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    bool valid = index >= 0 && index < c->count();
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

// ---- List box -----------------------------------------------------------------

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

template <typename T>
CWnd* Make() {
    return new T;
}

}  // namespace

void RegisterStandardControls() {
    RegisterControlClass({"Static", "CStatic", &CreateStatic, &StaticProc, &Make<CStatic>});
    RegisterControlClass({"Button", "CButton", &CreateButton, &ButtonProc, &Make<CButton>});
    RegisterControlClass({"Edit", "CEdit", &CreateEdit, &EditProc, &Make<CEdit>});
    RegisterControlClass(
        {"ComboBox", "CComboBox", &CreateCombo, &ComboProc, &Make<CComboBox>, true});
    RegisterControlClass({"ListBox", "CListBox", &CreateList, &ListProc, &Make<CListBox>});
}

}  // namespace mfc
