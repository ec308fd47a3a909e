#include "platform/mfc/CPrompter.h"

#include <cstdlib>

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/mfc/CString.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/WindowSystem_p.h"
#include "platform/win32/WinBase.h"

namespace mfc {

namespace {
std::mutex g_prompterLock;
std::shared_ptr<CPrompter>& Current() {
    static std::shared_ptr<CPrompter> prompter;
    return prompter;
}

// Qt's file filter from MFC's "Text (*.txt)|*.txt|All (*.*)|*.*||".
QString QtFilter(const std::string& filter) {
    QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        out << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    }
    return out.join(";;");
}
}  // namespace

int FirstButtonResult(UINT style) {
    switch (style & MB_TYPEMASK) {
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        case MB_YESNOCANCEL:
        case MB_YESNO:
            return IDYES;
        case MB_RETRYCANCEL:
            return IDRETRY;
        default:
            return IDOK;
    }
}

std::string DefaultCaption() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pszAppName) {
        return app->m_pszAppName;
    }
    std::string path = win32::ModulePath();
    return path.substr(path.rfind('/') + 1);
}

std::shared_ptr<CPrompter> SetPrompter(std::shared_ptr<CPrompter> prompter) {
    std::lock_guard<std::mutex> g(g_prompterLock);
    auto old = Current();
    Current() = std::move(prompter);
    return old;
}

int ShowPrompt(PromptRequest& request) {
    std::shared_ptr<CPrompter> prompter;
    {
        std::lock_guard<std::mutex> g(g_prompterLock);
        prompter = Current();
    }
    if (!prompter) {
        prompter = std::make_shared<CQtPrompter>();
    }
    auto run = [&]() -> LRESULT { return prompter->Prompt(request); };
    if (IsUiThread()) {
        return static_cast<int>(run());
    }
    return static_cast<int>(RunOnUiThread(run));
}

int CQtPrompter::Prompt(PromptRequest& r) {
    QWidget* owner = ClientWidget(r.owner);
    if (owner) {
        owner = owner->window();
    }
    if (r.kind == PromptRequest::Colour) {
        QColor c = QColorDialog::getColor(
            QColor(GetRValue(r.colour), GetGValue(r.colour), GetBValue(r.colour)), owner,
            QString::fromStdString(r.text));
        if (!c.isValid()) {
            return IDCANCEL;
        }
        r.colour = RGB(c.red(), c.green(), c.blue());
        return IDOK;
    }
    if (r.kind != PromptRequest::Message) {
        QString title = QString::fromStdString(r.text);
        QString initial = QString::fromStdString(r.initial);
        QString path;
        if (r.kind == PromptRequest::FileOpen) {
            path = QFileDialog::getOpenFileName(owner, title, initial, QtFilter(r.filter));
        } else if (r.kind == PromptRequest::FileSave) {
            path = QFileDialog::getSaveFileName(owner, title, initial, QtFilter(r.filter));
        } else {
            path = QFileDialog::getExistingDirectory(owner, title, initial);
        }
        if (path.isEmpty()) {
            return IDCANCEL;
        }
        r.path = path.toStdString();
        return IDOK;
    }
    QMessageBox box(owner);
    box.setWindowTitle(QString::fromStdString(r.caption));
    box.setText(QString::fromStdString(r.text));
    switch (r.style & MB_ICONMASK) {
        case MB_ICONHAND:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONEXCLAMATION:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONASTERISK:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    struct Button {
        const char* text;
        int result;
        QMessageBox::ButtonRole role;
    };
    std::vector<Button> buttons;
    buttons.reserve(3);  // also keeps g++ -O3 from a false null-pointer warning
    switch (r.style & MB_TYPEMASK) {
        case MB_OKCANCEL:
            buttons = {{"确定", IDOK, QMessageBox::AcceptRole},
                       {"取消", IDCANCEL, QMessageBox::RejectRole}};
            break;
        case MB_ABORTRETRYIGNORE:
            buttons = {{"中止", IDABORT, QMessageBox::RejectRole},
                       {"重试", IDRETRY, QMessageBox::AcceptRole},
                       {"忽略", IDIGNORE, QMessageBox::AcceptRole}};
            break;
        case MB_YESNOCANCEL:
            buttons = {{"是", IDYES, QMessageBox::YesRole},
                       {"否", IDNO, QMessageBox::NoRole},
                       {"取消", IDCANCEL, QMessageBox::RejectRole}};
            break;
        case MB_YESNO:
            buttons = {{"是", IDYES, QMessageBox::YesRole}, {"否", IDNO, QMessageBox::NoRole}};
            break;
        case MB_RETRYCANCEL:
            buttons = {{"重试", IDRETRY, QMessageBox::AcceptRole},
                       {"取消", IDCANCEL, QMessageBox::RejectRole}};
            break;
        default:
            buttons = {{"确定", IDOK, QMessageBox::AcceptRole}};
            break;
    }
    std::vector<QPushButton*> made;
    for (const auto& b : buttons) {
        made.push_back(box.addButton(QString::fromUtf8(b.text), b.role));
    }
    std::size_t def = (r.style & MB_DEFMASK) >> 8;
    if (def < made.size()) {
        box.setDefaultButton(made[def]);
    }
    bool timedOut = false;
    if (r.timeoutMs > 0) {
        QTimer::singleShot(static_cast<int>(r.timeoutMs), &box, [&] {
            timedOut = true;
            box.done(0);
        });
    }
    HWND owner32 = nullptr;
    if (CWnd* o = CWnd::FromHandle(r.owner)) {
        if (CWnd* top = o->GetTopLevelParent()) {
            owner32 = top->m_hWnd;
        }
    }
    BOOL ownerWasEnabled = owner32 && IsWindowEnabled(owner32);
    if (ownerWasEnabled) {
        EnableWindow(owner32, FALSE);
    }
    box.exec();
    if (ownerWasEnabled && IsWindow(owner32)) {
        EnableWindow(owner32, TRUE);
    }
    if (timedOut) {
        return MB_TIMEDOUT;
    }
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (box.clickedButton() == made[i]) {
            return buttons[i].result;
        }
    }
    // Closed without a button: Cancel where there is one, else the only button.
    for (const auto& b : buttons) {
        if (b.result == IDCANCEL) {
            return IDCANCEL;
        }
    }
    return buttons.size() == 1 ? buttons[0].result : IDCANCEL;
}

int CScriptedPrompter::Prompt(PromptRequest& request) {
    std::function<int(PromptRequest&)> responder;
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_prompts.push_back(request);
        if (!m_answers.empty()) {
            auto a = m_answers.front();
            m_answers.pop_front();
            request.path = a.second;
            m_prompts.back().path = a.second;
            // A colour prompt's answer is "#rrggbb".
            if (request.kind == PromptRequest::Colour && a.second.size() == 7 &&
                a.second[0] == '#') {
                unsigned long v = std::strtoul(a.second.c_str() + 1, nullptr, 16);
                request.colour = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
            }
            return a.first;
        }
        responder = m_responder;
    }
    if (responder) {
        return responder(request);
    }
    if (request.kind != PromptRequest::Message) {
        return IDCANCEL;
    }
    if (request.timeoutMs > 0) {
        return MB_TIMEDOUT;
    }
    return FirstButtonResult(request.style);
}

void CScriptedPrompter::Answer(int result, const std::string& path) {
    std::lock_guard<std::mutex> g(m_lock);
    m_answers.emplace_back(result, path);
}

void CScriptedPrompter::SetResponder(std::function<int(PromptRequest&)> fn) {
    std::lock_guard<std::mutex> g(m_lock);
    m_responder = std::move(fn);
}

std::vector<PromptRequest> CScriptedPrompter::Prompts() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_prompts;
}

std::size_t CScriptedPrompter::Count() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_prompts.size();
}

void CScriptedPrompter::Clear() {
    std::lock_guard<std::mutex> g(m_lock);
    m_prompts.clear();
    m_answers.clear();
}

}  // namespace mfc

int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
    CWnd* main = AfxGetMainWnd();
    HWND owner = nullptr;
    if (mfc::IsUiThread()) {
        CWnd* active = CWnd::FromHandle(GetFocus());
        CWnd* top = active ? active->GetTopLevelParent() : nullptr;
        owner = top ? top->m_hWnd : (main ? main->m_hWnd : nullptr);
    }
    return MessageBox(owner, text, mfc::DefaultCaption().c_str(), type);
}

int AfxMessageBox(UINT id, UINT type, UINT helpId) {
    CString text;
    text.LoadString(id);
    return AfxMessageBox(text.GetString(), type, helpId);
}
