#include "browserctl/core/CLangIni.h"

#include <sys/stat.h>

#include <typeinfo>

#include "bedrock/Singleton.h"
#include "browserctl/core/LangTypes.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CWnd.h"

CLangIni* CLangIni::Instance() {
    return ORLEX::Singleton<CLangIni>::instance();
}

void CLangIni::SetFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (path != m_path) {
        m_path = path;
        m_loaded = false;
    }
}

std::string CLangIni::GetFile() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_path;
}

void CLangIni::Refresh() {
    struct stat st {};
    if (m_path.empty() || ::stat(m_path.c_str(), &st) != 0) {
        m_loaded = false;
        return;
    }
    if (m_loaded && st.st_ino == m_inode && st.st_size == m_size &&
        st.st_mtim.tv_sec == m_mtime.tv_sec && st.st_mtim.tv_nsec == m_mtime.tv_nsec) {
        return;
    }
    m_loaded = m_file.Load(m_path);
    m_inode = st.st_ino;
    m_size = st.st_size;
    m_mtime = st.st_mtim;
}

std::string CLangIni::GetString(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_lock);
    Refresh();
    std::optional<std::string> text;
    if (m_loaded) {
        text = m_file.Get(kLangSection, key);
    }
    return CString(text ? *text : key).Left(kLangIniChars).str();
}

void CLangIni::TranslateDialog(CWnd* dialog) {
    if (dialog == nullptr || dialog->GetSafeHwnd() == nullptr) {
        return;
    }
    CString caption;
    dialog->GetWindowText(caption);
    if (!caption.IsEmpty()) {
        dialog->SetWindowText(GetString(caption.str()).c_str());
    }
    for (CWnd* child = dialog->GetWindow(GW_CHILD); child != nullptr;
         child = child->GetWindow(GW_HWNDNEXT)) {
        // An edit control that a CEdit object is bound to shows the user's
        // text, not a key.
        CWnd* bound = CWnd::FromHandlePermanent(child->GetSafeHwnd());
        if (bound != nullptr && typeid(*bound) == typeid(CEdit)) {
            continue;
        }
        CString text;
        child->GetWindowText(text);
        child->SetWindowText(GetString(text.str()).c_str());
    }
}
