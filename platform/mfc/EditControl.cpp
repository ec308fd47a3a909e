// The edit control class ("Edit"): a QLineEdit, or a QPlainTextEdit for
// ES_MULTILINE, with the typed-text limit, selection and scrolling.

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTextCursor>

#include "platform/mfc/CEdit.h"
#include "platform/mfc/ControlSupport_p.h"

namespace mfc {

namespace {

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
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            handled = false;
            return NotifyFocus(rec, message, EN_SETFOCUS, EN_KILLFOCUS);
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

const ControlRegistration g_registration{
    {"Edit", "CEdit", &CreateEdit, &EditProc, &MakeWrapper<CEdit>}};

}  // namespace

}  // namespace mfc
