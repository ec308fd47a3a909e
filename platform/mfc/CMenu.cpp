#include "platform/mfc/CMenu_p.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <cstring>
#include <functional>
#include <mutex>

#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CResources.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/WindowSystem_p.h"

namespace {

// The test driver's answer to pop-up menus (UI thread).
std::function<UINT_PTR(const CMenu&)>& Responder() {
    static std::function<UINT_PTR(const CMenu&)> fn;
    return fn;
}

constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED;

// Builds the Qt menu of menu (depth-bounded: a menu that holds itself is cut off).
void Fill(QMenu& q, const CMenu& menu, int depth) {
    for (const CMenu::Item& it : menu.Items()) {
        if (it.flags & MF_SEPARATOR) {
            q.addSeparator();
            continue;
        }
        QString text = QString::fromStdString(mfc::StripMnemonic(it.text));
        if (it.flags & MF_POPUP) {
            QMenu* sub = q.addMenu(text);
            if (depth < 8) {
                if (CMenu* m = CMenu::FromHandle(reinterpret_cast<HMENU>(it.id))) {
                    Fill(*sub, *m, depth + 1);
                }
            }
            sub->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
            continue;
        }
        QAction* a = q.addAction(text);
        a->setData(static_cast<qulonglong>(it.id));
        a->setCheckable((it.flags & MF_CHECKED) != 0);
        a->setChecked((it.flags & MF_CHECKED) != 0);
        a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
    }
}

// Whether id is a command the user could choose in menu.
bool Choosable(const CMenu& menu, UINT_PTR id, int depth) {
    for (const CMenu::Item& it : menu.Items()) {
        if (it.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) {
            continue;
        }
        if (it.flags & MF_POPUP) {
            CMenu* m = CMenu::FromHandle(reinterpret_cast<HMENU>(it.id));
            if (m && depth < 8 && Choosable(*m, id, depth + 1)) {
                return true;
            }
        } else if (it.id == id) {
            return true;
        }
    }
    return false;
}

}  // namespace

void mfc::CControlsDriver::SetPopupMenuResponder(std::function<UINT_PTR(const CMenu&)> fn) {
    Responder() = std::move(fn);
}

std::unique_ptr<QMenu> mfc::BuildQtMenu(const CMenu& menu) {
    auto q = std::make_unique<QMenu>();
    Fill(*q, menu, 0);
    return q;
}

CMenu::~CMenu() = default;

BOOL CMenu::CreatePopupMenu() {
    m_items.clear();
    m_owned.clear();
    m_hMenu = reinterpret_cast<HMENU>(this);
    return TRUE;
}

namespace {
// Fills menu with the items of a template (pop-ups become sub-menus it owns).
void FillFromTemplate(CMenu& menu, const mfc::MenuTemplate& t,
                      std::vector<std::unique_ptr<CMenu>>& owned) {
    for (const mfc::MenuTemplate& item : t.items) {
        if (item.flags & MF_POPUP) {
            auto sub = std::make_unique<CMenu>();
            sub->CreatePopupMenu();
            FillFromTemplate(*sub, item, owned);
            menu.AppendMenu(item.flags, reinterpret_cast<UINT_PTR>(sub->GetSafeHmenu()),
                            item.text.c_str());
            owned.push_back(std::move(sub));
        } else {
            menu.AppendMenu(item.flags, item.id, item.text.c_str());
        }
    }
}
}  // namespace

BOOL CMenu::LoadMenu(UINT id) {
    auto t = mfc::CResources::Instance().FindMenu(id);
    if (!t) {
        return FALSE;
    }
    CreatePopupMenu();
    FillFromTemplate(*this, *t, m_owned);
    return TRUE;
}

BOOL CMenu::LoadMenu(LPCTSTR name) {
    auto v = reinterpret_cast<std::uintptr_t>(name);
    return v <= 0xFFFF && LoadMenu(static_cast<UINT>(v));
}

BOOL CMenu::DestroyMenu() {
    m_items.clear();
    m_owned.clear();
    m_hMenu = nullptr;
    return TRUE;
}

// ---- The Win32 forms ---------------------------------------------------------------

namespace {
// Menus of ::LoadMenu until ::DestroyMenu (UI thread).
std::vector<std::unique_ptr<CMenu>>& LoadedMenus() {
    static std::vector<std::unique_ptr<CMenu>> menus;
    return menus;
}
}  // namespace

HMENU LoadMenu(HINSTANCE, LPCSTR name) {
    auto menu = std::make_unique<CMenu>();
    if (!menu->LoadMenu(name)) {
        return nullptr;
    }
    HMENU h = menu->GetSafeHmenu();
    LoadedMenus().push_back(std::move(menu));
    return h;
}

BOOL DestroyMenu(HMENU menu) {
    auto& menus = LoadedMenus();
    for (auto it = menus.begin(); it != menus.end(); ++it) {
        if ((*it)->GetSafeHmenu() == menu) {
            menus.erase(it);
            return TRUE;
        }
    }
    CMenu* m = CMenu::FromHandle(menu);
    return m ? m->DestroyMenu() : FALSE;
}

HMENU GetSubMenu(HMENU menu, int position) {
    CMenu* m = CMenu::FromHandle(menu);
    CMenu* sub = m ? m->GetSubMenu(position) : nullptr;
    return sub ? sub->GetSafeHmenu() : nullptr;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hwnd, const RECT* rect) {
    CMenu* m = CMenu::FromHandle(menu);
    return m ? m->TrackPopupMenu(flags, x, y, CWnd::FromHandle(hwnd), rect) : FALSE;
}

CMenu::Item* CMenu::Find(UINT item, UINT flags) {
    if (flags & MF_BYPOSITION) {
        return item < m_items.size() ? &m_items[item] : nullptr;
    }
    for (Item& it : m_items) {
        if (!(it.flags & (MF_SEPARATOR | MF_POPUP)) && it.id == item) {
            return &it;
        }
    }
    return nullptr;
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, const char* text) {
    std::size_t at = m_items.size();
    if (flags & MF_BYPOSITION) {
        if (position < m_items.size()) {
            at = position;
        }
    } else {
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i].id == position) {
                at = i;
                break;
            }
        }
    }
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at),
                   {flags & ~MF_BYPOSITION, id, text ? text : ""});
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT item, UINT flags) {
    Item* it = Find(item, flags);
    if (!it) {
        return FALSE;
    }
    m_items.erase(m_items.begin() + (it - m_items.data()));
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT item, UINT flags, UINT_PTR id, const char* text) {
    Item* it = Find(item, flags);
    if (!it) {
        return FALSE;
    }
    *it = {flags & ~MF_BYPOSITION, id, text ? text : ""};
    return TRUE;
}

UINT CMenu::CheckMenuItem(UINT item, UINT check) {
    Item* it = Find(item, check);
    if (!it) {
        return static_cast<UINT>(-1);
    }
    UINT old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable) {
    Item* it = Find(item, enable);
    if (!it) {
        return static_cast<UINT>(-1);
    }
    UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
    Item* it = const_cast<CMenu*>(this)->Find(item, flags);
    return it ? (it->flags & (kStateFlags | MF_POPUP | MF_SEPARATOR)) : static_cast<UINT>(-1);
}

UINT CMenu::GetMenuItemID(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= m_items.size()) {
        return static_cast<UINT>(-1);
    }
    const Item& it = m_items[static_cast<std::size_t>(position)];
    if (it.flags & MF_POPUP) {
        return static_cast<UINT>(-1);
    }
    return (it.flags & MF_SEPARATOR) ? 0 : static_cast<UINT>(it.id);
}

int CMenu::GetMenuString(UINT item, char* buffer, int size, UINT flags) const {
    Item* it = const_cast<CMenu*>(this)->Find(item, flags);
    if (!it) {
        return 0;
    }
    if (!buffer || size <= 0) {
        return static_cast<int>(it->text.size());
    }
    return static_cast<int>(
        mfc::CopyWindowText(it->text, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

CMenu* CMenu::GetSubMenu(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= m_items.size()) {
        return nullptr;
    }
    const Item& it = m_items[static_cast<std::size_t>(position)];
    return (it.flags & MF_POPUP) ? FromHandle(reinterpret_cast<HMENU>(it.id)) : nullptr;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, LPCRECT) {
    UINT_PTR chosen = 0;
    if (Responder()) {
        chosen = Responder()(*this);
        if (chosen && !Choosable(*this, chosen, 0)) {
            chosen = 0;
        }
    } else {
        std::unique_ptr<QMenu> q = mfc::BuildQtMenu(*this);
        QAction* a = q->exec(QPoint(x, y));
        if (a && a->isEnabled()) {
            chosen = static_cast<UINT_PTR>(a->data().toULongLong());
        }
    }
    if (flags & TPM_RETURNCMD) {
        return static_cast<BOOL>(chosen);
    }
    if (chosen && wnd && !(flags & TPM_NONOTIFY)) {
        wnd->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    }
    return chosen != 0;
}
