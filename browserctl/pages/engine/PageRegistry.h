#pragma once

// Every configuration page the window can show, keyed by page id: one
// registration per page file (PAGES_REGISTER_PAGE at namespace scope), made
// during static initialisation. A page that is not built yet is registered
// as a placeholder, which shows its class name and page id and touches
// nothing; a page file's registration replaces the placeholder of its id.

#include "browserctl/core/Kq410Export.h"
#include <functional>
#include <memory>
#include <mutex>
#include <map>
#include <vector>

#include "browserctl/pages/engine/PageDescription.h"
#include "platform/win32/WinTypes.h"

class CDlgCfgBase;
class CFixedCfgPage;

namespace pages {

enum class PageKind {
    Fixed,    // a window member: its window is made for each show
    Modal,    // run modally by the window (pages 8 and 78)
    Generic,  // a page-base page made on first show
};

// What the window puts into a fixed page before it creates its window.
enum Handed : unsigned {
    kHandLogin = 1u << 0,
    kHandControl = 1u << 1,
    kHandOwner = 1u << 2,
    kHandInfo = 1u << 3,        // device information, 52 bytes and byte 52
    kHandRightsMode = 1u << 4,  // the rights-mode flag (ability 40)
    kHandPlatformId = 1u << 5,  // 550 for page 45, 564 for page 98
    kHandUserName = 1u << 6,    // CCtl::GetLoginUserName, when not empty
};

using FixedFactory = std::function<std::unique_ptr<CFixedCfgPage>()>;
using GenericFactory = std::function<std::unique_ptr<CDlgCfgBase>()>;

struct PageEntry {
    int pageId = 0;
    const char* className = "";
    PageKind kind = PageKind::Fixed;
    UINT dialogId = 0;
    UINT startMessage = 0;  // posted after the show (0: none)
    unsigned handed = 0;
    bool ownerAtConstruction = false;      // the owner is set once, when the window is built
    bool alwaysRebuild = false;            // rebuilt at every show (pages 45 and 98)
    bool perShow = false;                  // Modal: built for each run instead of kept (page 78)
    int objectOf = 0;                      // shares the page object of that id (98 -> 45)
    int platformId = 0;                    // kHandPlatformId: the id handed
    FixedFactory makeFixed = nullptr;      // Fixed and Modal
    GenericFactory makeGeneric = nullptr;  // Generic, and a page-base Modal page (78)
    bool placeholder = false;
    const PageDescription* description = nullptr;  // a described page's table (static storage)
};

class KQ410_API PageRegistry {
public:
    static PageRegistry& Instance();

    // Adds a page. A real page replaces a placeholder of its id; a second real
    // page of one id is refused (logged). False when refused.
    bool Register(const PageEntry& entry);
    // The entry of a page id, or null.
    const PageEntry* Find(int pageId) const;
    // Every registered id, ascending.
    std::vector<int> Ids() const;

private:
    mutable std::mutex m_lock;
    std::map<int, PageEntry> m_entries;  // @GuardedBy m_lock
};

struct PageRegistrar {
    explicit PageRegistrar(const PageEntry& entry) { PageRegistry::Instance().Register(entry); }
};

// The factory of a page class with a default constructor.
template <typename Page>
std::unique_ptr<CFixedCfgPage> MakeFixed() {
    return std::make_unique<Page>();
}
template <typename Page>
std::unique_ptr<CDlgCfgBase> MakeGeneric() {
    return std::make_unique<Page>();
}

}  // namespace pages

#define PAGES_REGISTRATION_CAT2(a, b) a##b
#define PAGES_REGISTRATION_CAT(a, b) PAGES_REGISTRATION_CAT2(a, b)
// Registers a page at start-up: PAGES_REGISTER_PAGE(entry-expression);
#define PAGES_REGISTER_PAGE(...)                                                   \
    static const ::pages::PageRegistrar PAGES_REGISTRATION_CAT(g_pageRegistration, \
                                                               __LINE__)(__VA_ARGS__)

namespace pages {

// The entry of a described fixed page class: dialog and start message come
// from its description.
template <typename Page>
PageEntry FixedPageEntry(int pageId, const PageDescription& description, unsigned handed,
                         bool ownerAtConstruction = false) {
    PageEntry e;
    e.pageId = pageId;
    e.className = description.className;
    e.kind = PageKind::Fixed;
    e.dialogId = static_cast<UINT>(description.dialogId);
    e.startMessage = description.startMessage;
    e.handed = handed;
    e.ownerAtConstruction = ownerAtConstruction;
    e.makeFixed = MakeFixed<Page>;
    e.description = &description;
    return e;
}

}  // namespace pages

namespace pages {

// The entry of a hand-written fixed page class (no description).
template <typename Page>
PageEntry HandWrittenFixedEntry(int pageId, const char* className, UINT dialogId, UINT startMessage,
                                unsigned handed) {
    PageEntry e;
    e.pageId = pageId;
    e.className = className;
    e.kind = PageKind::Fixed;
    e.dialogId = dialogId;
    e.startMessage = startMessage;
    e.handed = handed;
    e.makeFixed = MakeFixed<Page>;
    return e;
}

// The entry of a page-base page class (description: null for a hand-written page).
template <typename Page>
PageEntry GenericPageEntry(int pageId, const char* className, UINT dialogId,
                           const PageDescription* description = nullptr) {
    PageEntry e;
    e.pageId = pageId;
    e.className = className;
    e.kind = PageKind::Generic;
    e.dialogId = dialogId;
    e.makeGeneric = MakeGeneric<Page>;
    e.description = description;
    return e;
}

}  // namespace pages
