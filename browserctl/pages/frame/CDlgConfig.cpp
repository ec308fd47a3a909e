#include "browserctl/pages/frame/CDlgConfig.h"

#include <cstring>

#include "bedrock/CodePage.h"
#include "bedrock/Logging.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/ConfigTree.h"
#include "browserctl/pages/frame/TreeIcons.h"
#include "platform/mfc/CImageList.h"

using namespace pages;

namespace {

// The page-base pages and their templates, in the order the window registers them.
constexpr std::pair<int, UINT> kCfgBaseTemplates[] = {
    {69, 392}, {70, 393}, {72, 3029}, {83, 416}, {87, 421}, {85, 417}, {86, 418},
    {73, 394}, {74, 400}, {75, 404},  {76, 406}, {77, 407}, {79, 412}, {80, 414},
    {88, 427}, {89, 424}, {90, 426},  {91, 428}, {92, 429}, {93, 430}, {94, 431},
    {95, 432}, {96, 437}, {97, 435},  {99, 439},
};

// The page id the window passes on for 58, and the page-base page it blends into.
constexpr int kAliasPage = 58;
constexpr int kCameraBlindPage = 85;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgConfig, CDialog)
ON_MESSAGE(WM_CFG_PROGRESS, &CDlgConfig::OnProgress)
ON_MESSAGE(WM_CFG_DISABLE_TREE, &CDlgConfig::OnDisableTree)
ON_MESSAGE(WM_CFG_ENABLE_TREE, &CDlgConfig::OnEnableTree)
ON_MESSAGE(WM_USER + 45, &CDlgConfig::OnShowCfgPage)
ON_MESSAGE(WM_MOVE, &CDlgConfig::OnMove)
ON_NOTIFY(TVN_SELCHANGED, CDlgConfig::kTreeId, &CDlgConfig::OnTreeSelChanged)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgConfig::CDlgConfig(CWnd* parent) : CDialog(IDD, parent) {
    // One object of every fixed page for the window's life.
    const PageRegistry& registry = PageRegistry::Instance();
    for (int id : registry.Ids()) {
        const PageEntry* e = registry.Find(id);
        if (e->kind == PageKind::Generic || e->objectOf != 0 || e->perShow || !e->makeFixed) {
            continue;
        }
        std::unique_ptr<CFixedCfgPage> page = e->makeFixed();
        if (e->ownerAtConstruction) {
            page->SetOwner(this);
        }
        m_fixedPages.emplace(id, std::move(page));
    }
}

CDlgConfig::~CDlgConfig() {
    // Pages first (their windows are children of this one), in reverse order.
    m_genericPages.clear();
    while (!m_fixedPages.empty()) {
        m_fixedPages.erase(std::prev(m_fixedPages.end()));
    }
}

void CDlgConfig::SetDeviceInfo(const uint8_t* info53) {
    if (info53) {
        std::memcpy(m_deviceInfo, info53, sizeof(m_deviceInfo));
    } else {
        std::memset(m_deviceInfo, 0, sizeof(m_deviceInfo));
    }
}

void CDlgConfig::SetMaskMode(const uint8_t* rights32) {
    m_maskMode = true;
    if (rights32) {
        std::memcpy(m_rights, rights32, sizeof(m_rights));
    } else {
        std::memset(m_rights, 0, sizeof(m_rights));
    }
    m_userName.Empty();
    m_rightNames.clear();
}

void CDlgConfig::SetNameMode(const CString& userName, const std::vector<CString>& rightNames) {
    m_maskMode = false;
    std::memset(m_rights, 0, sizeof(m_rights));
    m_userName = userName;
    m_rightNames = rightNames;
}

uint32_t CDlgConfig::RightsMask() const {
    return ORLEX::Bytes::loadLE32(m_rights + 12);
}

bool CDlgConfig::IsRightGranted(const char* name) const {
    if (!name) {
        return false;
    }
    for (const CString& right : m_rightNames) {
        if (right.CompareNoCase(name) == 0) {
            return true;
        }
    }
    return false;
}

CString CDlgConfig::GetLangText(int textId) const {
    return m_control ? m_control->GetLangTextById(textId) : CString();
}

CString CDlgConfig::GetSplitModeText(int mode) const {
    constexpr int kScreens = 744;  // "strHuamian"
    switch (mode) {
        case 1:
            return GetLangText(831);
        case 2:
            return GetLangText(736) + GetLangText(kScreens);
        case 4:
            return GetLangText(737) + GetLangText(kScreens);
        case 5:
            return GetLangText(1131);
        case 6:
            return GetLangText(742) + GetLangText(kScreens);
        case 8:
            return GetLangText(738) + GetLangText(kScreens);
        case 9:
            return GetLangText(739) + GetLangText(kScreens);
        case 12:
            return GetLangText(743) + GetLangText(kScreens);
        case 13:
            return GetLangText(1127);
        case 16:
            return GetLangText(740) + GetLangText(kScreens);
        case 20:
            return GetLangText(1128);
        case 25:
            return GetLangText(1129);
        case 33:
            return GetLangText(1130);
        case 102:
            return GetLangText(741);
        default:
            return CString();
    }
}

std::pair<uint8_t*, size_t> CDlgConfig::SharedRecord(Slot slot) {
    switch (slot) {
        case Slot::General:
            return {m_general, sizeof(m_general)};
        case Slot::DiskState:
            return {m_diskState, sizeof(m_diskState)};
        case Slot::WorkMode:
            return {m_workMode, sizeof(m_workMode)};
        case Slot::VersionState:
            return {m_versionState, sizeof(m_versionState)};
        case Slot::ChannelRecord:
            return {m_channelRecord, sizeof(m_channelRecord)};
        case Slot::MusicList:
            return {m_musicList, sizeof(m_musicList)};
        case Slot::MusicPlan:
            return {m_musicPlan, sizeof(m_musicPlan)};
        case Slot::Ability42:
            return {m_ability42, sizeof(m_ability42)};
        default:
            return {nullptr, 0};
    }
}

CFixedCfgPage* CDlgConfig::FixedPage(int pageId) const {
    const PageEntry* e = PageRegistry::Instance().Find(pageId);
    int key = e && e->objectOf != 0 ? e->objectOf : pageId;
    auto it = m_fixedPages.find(key);
    return it == m_fixedPages.end() ? nullptr : it->second.get();
}

CDlgCfgBase* CDlgConfig::GenericPage(int pageId) const {
    auto it = m_genericPages.find(pageId);
    return it == m_genericPages.end() ? nullptr : it->second.page.get();
}

// ---- Start ----

BOOL CDlgConfig::OnInitDialog() {
    CDialog::OnInitDialog();
    m_tree.SubclassDlgItem(kTreeId, this);
    m_percent.SubclassDlgItem(kPercentId, this);
    m_progress.SubclassDlgItem(kProgressId, this);
    if (m_control) {
        SetWindowText(GetLangText(374));
    }
    BuildTree();
    m_percent.SetWindowText("0%");
    m_percent.ShowWindow(SW_HIDE);
    m_progress.SetRange(0, 100);
    m_progress.SetPos(0);
    m_progress.ShowWindow(SW_HIDE);

    uint32_t mask = RightsMask();
    int first = 0;
    if (m_maskMode) {
        first = (mask & 0x80) != 0 ? 2 : (mask & 0x200) != 0 ? 4 : 0;
    } else {
        first = IsRightGranted("SysInfo") ? 2 : IsRightGranted("QueryLog") ? 4 : 0;
    }
    if (first != 0) {
        ShowPage(first);
    }
    if (m_versionItem) {
        m_tree.SelectItem(m_versionItem);
    }
    RegisterCfgBasePages();
    return TRUE;
}

void CDlgConfig::BuildTree() {
    TreeFacts facts(
        m_maskMode, RightsMask(), [this](const char* name) { return IsRightGranted(name); },
        !m_rightNames.empty(), m_deviceInfo,
        [this](int type, uint8_t* buffer, int size) {
            int returned = 0;
            return m_control ? m_control->QueryDevAbility(m_login, type, buffer, size, &returned)
                             : -1;
        },
        [this](uint8_t* buffer, int size) {
            int returned = 0;
            return m_control
                       ? m_control->AdapterGetDevConfig(m_login, kDeviceTypeCommand, -1, buffer,
                                                        size, &returned, CFixedCfgPage::kReadWaitMs)
                       : -1;
        });
    facts.ReadFirst();
    const std::vector<uint8_t>& a42 = facts.Record(42);
    std::memcpy(m_ability42, a42.data(), sizeof(m_ability42));

    m_images.DeleteImageList();
    m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 9, 0);
    AddTreeIcons(m_images);
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    m_tree.SetBkColor(RGB(255, 255, 255));

    auto textOf = [this](const TreeText& t) {
        CString text;
        if (t.literal) {
            text = t.literal;
        } else if (t.textId != 0) {
            text = GetLangText(t.textId);
        } else if (t.key) {
            text = m_control ? m_control->GetLangString(t.key) : CString(t.key);
        }
        if (t.suffix) {
            text.Append(t.suffix);
        }
        return text;
    };

    const std::vector<TreeRow>& rows = ConfigTreeRows();
    std::map<int, HTREEITEM> built;
    auto insert = [&](const TreeRow& row, TreeFacts& f) {
        auto parent = built.find(row.parent);
        HTREEITEM under = row.parent == 0 || parent == built.end() ? TVI_ROOT : parent->second;
        TreeText text = row.textOf ? row.textOf(f) : row.text;
        int page = row.pageOf ? row.pageOf(f) : row.pageId;
        HTREEITEM item = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM,
                                           textOf(text), row.image, row.image, 0, 0,
                                           static_cast<LPARAM>(page), under, TVI_LAST);
        built[row.number] = item;
    };
    for (const TreeRow& row : rows) {
        bool parentBuilt = row.parent == 0 || built.count(row.parent) != 0;
        if (!parentBuilt && row.withParent) {
            continue;
        }
        if (row.platformBit != 0 &&
            (static_cast<uint32_t>(facts.I32(54, 0)) & row.platformBit) == 0) {
            continue;
        }
        if (row.when && !row.when(facts)) {
            continue;
        }
        if (!parentBuilt) {
            // An item whose group was not built (the log item without the
            // system-information right): the group is built for it.
            for (const TreeRow& group : rows) {
                if (group.number == row.parent) {
                    insert(group, facts);
                    break;
                }
            }
        }
        insert(row, facts);
    }
    for (const TreeRow& row : rows) {
        auto it = built.find(row.number);
        if (it == built.end()) {
            continue;
        }
        if (row.removeWhenEmpty && !m_tree.ItemHasChildren(it->second)) {
            m_tree.DeleteItem(it->second);
            built.erase(it);
        } else if (row.expandedWithChildren) {
            m_tree.Expand(it->second, TVE_EXPAND);
        }
    }
    for (int number : ConfigTreeExpanded()) {
        auto it = built.find(number);
        if (it != built.end()) {
            m_tree.Expand(it->second, TVE_EXPAND);
        }
    }
    m_rootItem = built.count(1) ? built[1] : nullptr;
    m_versionItem = built.count(3) ? built[3] : nullptr;
}

void CDlgConfig::RegisterCfgBasePages() {
    for (const auto& [id, templateId] : kCfgBaseTemplates) {
        m_genericPages[id].templateId = templateId;
    }
}

std::unique_ptr<CDlgCfgBase> CreateCfgBasePage(int index) {
    if (index < 0 || index > 30) {
        return nullptr;
    }
    const PageEntry* e = PageRegistry::Instance().Find(index + 69);
    if (!e || e->kind != PageKind::Generic || !e->makeGeneric) {
        return nullptr;
    }
    return e->makeGeneric();
}

// ---- Pages ----

int CDlgConfig::TreeWidth() const {
    CRect r;
    if (m_tree.GetSafeHwnd()) {
        m_tree.GetWindowRect(&r);
    }
    return r.Width();
}

void CDlgConfig::PlacePage(CWnd& page) {
    CRect r;
    page.GetWindowRect(&r);
    page.MoveWindow(TreeWidth(), 0, r.Width(), r.Height());
}

void CDlgConfig::HideCurrentPage() {
    if (m_currentPage && m_currentPage->GetSafeHwnd()) {
        m_currentPage->DestroyWindow();
    }
    m_currentPage = nullptr;
    m_currentPageId = 0;
}

void CDlgConfig::ShowPage(int pageId) {
    if (pageId == kAliasPage) {
        ShowCfgBasePage(59, 0);
        return;
    }
    const PageEntry* e = PageRegistry::Instance().Find(pageId);
    if (!e) {
        return;
    }
    switch (e->kind) {
        case PageKind::Generic:
            ShowCfgBasePage(pageId, 0);
            break;
        case PageKind::Modal:
            RunModalPage(pageId);
            break;
        case PageKind::Fixed:
            ShowFixedPage(pageId);
            break;
    }
}

void CDlgConfig::ShowFixedPage(int pageId) {
    const PageEntry* e = PageRegistry::Instance().Find(pageId);
    CFixedCfgPage* page = FixedPage(pageId);
    if (!page) {
        return;
    }
    if (m_currentPage == page && page->GetSafeHwnd() && !e->alwaysRebuild) {
        return;
    }
    HideCurrentPage();
    if (e->handed & kHandLogin) {
        page->SetLogin(m_login);
    }
    if (e->handed & kHandControl) {
        page->SetControl(m_control);
    }
    if (e->handed & kHandOwner) {
        page->SetOwner(this);
    }
    if (e->handed & kHandInfo) {
        page->SetDeviceInfo(m_deviceInfo, m_deviceInfo[52]);
    }
    if (e->handed & kHandRightsMode) {
        page->SetRightsMode(m_maskMode);
    }
    if (e->handed & kHandPlatformId) {
        page->SetPlatformId(e->platformId);
    }
    if (e->handed & kHandUserName) {
        std::string name;
        if (m_control && m_control->GetLoginUserName(m_login, name) == 1 && !name.empty()) {
            page->SetUserName(CString(ORLEX::fromAnsi(name)));
        }
    }
    if (!page->Create(e->dialogId, this)) {
        ORLEX_LOG_ERROR("configuration page " << pageId << " (" << e->className
                                              << ") could not be created");
        return;
    }
    PlacePage(*page);
    page->ShowWindow(SW_SHOW);
    m_currentPage = page;
    m_currentPageId = pageId;
    if (e->startMessage != 0) {
        page->PostMessage(e->startMessage, 0, 0);
    }
}

void CDlgConfig::RunModalPage(int pageId) {
    const PageEntry* e = PageRegistry::Instance().Find(pageId);
    if (!e->perShow) {
        // The window's own object (the analysis module, page 8); the current page stays.
        CFixedCfgPage* page = FixedPage(pageId);
        if (!page) {
            return;
        }
        page->SetLogin(m_login);
        page->SetControl(m_control);
        page->SetDeviceInfo(m_deviceInfo, m_deviceInfo[52]);
        page->m_pParentWnd = this;
        page->DoModal();
        return;
    }
    // Built for one run (the environment page, 78) while the window hides itself:
    // a page-base page of its own class, or the placeholder.
    auto runOnce = [this](auto page) {
        if (!page) {
            return;
        }
        HTREEITEM before = m_tree.GetSafeHwnd() ? m_tree.GetSelectedItem() : nullptr;
        page->SetControl(m_control);
        page->SetOwner(this);
        page->SetLogin(m_login);
        page->m_pParentWnd = this;
        ShowWindow(SW_HIDE);
        page->DoModal();
        ShowWindow(SW_SHOW);
        if (before) {
            m_tree.SelectItem(before);
        }
    };
    if (e->makeGeneric) {
        runOnce(e->makeGeneric());
    } else if (e->makeFixed) {
        runOnce(e->makeFixed());
    }
}

CDlgCfgBase* CDlgConfig::ShowCfgBasePage(int pageId, int param) {
    auto it = m_genericPages.find(pageId);
    if (it == m_genericPages.end()) {
        return nullptr;
    }
    GenericSlot& slot = it->second;
    if (!slot.page) {
        slot.page = CreateCfgBasePage(pageId - 69);
        if (!slot.page) {
            return nullptr;
        }
        slot.page->SetOwner(this);
        slot.page->SetControl(m_control);
        slot.page->SetLogin(m_login);
    }
    CDlgCfgBase* page = slot.page.get();
    if (m_currentPage != page || !page->GetSafeHwnd()) {
        HideCurrentPage();
        page->SetPageParam(param, 0);
        if (!page->Create(slot.templateId, this)) {
            ORLEX_LOG_ERROR("configuration page " << pageId << " could not be created");
            return page;
        }
        PlacePage(*page);
        page->ShowWindow(SW_SHOW);
        m_currentPage = page;
        m_currentPageId = pageId;
    }
    return page;
}

// ---- Messages ----

LRESULT CDlgConfig::OnProgress(WPARAM code, LPARAM value) {
    int c = static_cast<int>(code);
    int v = static_cast<int>(value);
    if (c == 1 || c == 2) {
        v = v < 0 ? 0 : v > 100 ? 100 : v;
        m_progress.SetPos(v);
        CString text;
        text.Format("%d%%", v);
        m_percent.SetWindowText(text);
        m_progress.ShowWindow(SW_SHOW);
        m_percent.ShowWindow(SW_SHOW);
    } else if (c == 3) {
        m_progress.ShowWindow(SW_HIDE);
        m_percent.ShowWindow(SW_HIDE);
        auto lang = [this](const char* key) {
            return m_control ? m_control->GetLangString(key) : CString(key);
        };
        if (v == 1) {
            MessageBox(lang("SaveSucess"), lang("strTishi"), MB_OK | MB_ICONINFORMATION);
        } else if (v == -1) {
            MessageBox(lang("SaveFail"), "Error", MB_OK | MB_ICONERROR);
        }
    }
    return 0;
}

LRESULT CDlgConfig::OnDisableTree(WPARAM, LPARAM) {
    m_tree.EnableWindow(FALSE);
    return 0;
}

LRESULT CDlgConfig::OnEnableTree(WPARAM, LPARAM) {
    m_tree.EnableWindow(TRUE);
    return 0;
}

LRESULT CDlgConfig::OnShowCfgPage(WPARAM pageId, LPARAM param) {
    ShowCfgBasePage(static_cast<int>(pageId), static_cast<int>(param));
    return 0;
}

LRESULT CDlgConfig::OnMove(WPARAM wParam, LPARAM lParam) {
    CDlgCfgBase* blind = GenericPage(kCameraBlindPage);
    if (blind && blind->GetSafeHwnd()) {
        CRect r;
        blind->GetWindowRect(&r);
        blind->SendMessage(WM_MOVE, 0, MAKELPARAM(r.Width(), r.Height()));
    }
    return DefWindowProc(WM_MOVE, wParam, lParam);
}

void CDlgConfig::OnTreeSelChanged(NMHDR* hdr, LRESULT* result) {
    *result = 0;
    HTREEITEM item = reinterpret_cast<NMTREEVIEW*>(hdr)->itemNew.hItem;
    if (!item) {
        return;
    }
    if (!m_tree.GetParentItem(item)) {
        item = m_tree.GetChildItem(item);
        if (!item) {
            return;
        }
    }
    HTREEITEM parent = m_tree.GetParentItem(item);
    if (parent && parent != m_rootItem) {
        ShowPage(static_cast<int>(m_tree.GetItemData(item)));
        return;
    }
    if (HTREEITEM child = m_tree.GetChildItem(item)) {
        ShowPage(static_cast<int>(m_tree.GetItemData(child)));
    }
}

void CDlgConfig::OnDestroy() {
    m_images.DeleteImageList();
    m_genericPages.clear();
    m_currentPage = nullptr;
    m_currentPageId = 0;
    Default();
}
