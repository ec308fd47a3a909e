#include "browserctl/pages/media/CDlgEnvInfo.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageItems.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "platform/mfc/CTreeCtrl.h"

using namespace pages;
using namespace media;

namespace {

constexpr TextSpec kTexts[] = {TextKey(kCaption, "ENVCfg")};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgEnvInfo", CDlgEnvInfo::IDD)
        .Records(kSensorSetRecords)
        .Texts(kTexts)
        .OwnProgress();
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

BEGIN_MESSAGE_MAP(CDlgEnvInfo, CDescribedCfgPage)
ON_BN_CLICKED(CDlgEnvInfo::kAdd, &CDlgEnvInfo::OnAdd)
ON_BN_CLICKED(CDlgEnvInfo::kDelete, &CDlgEnvInfo::OnDelete)
ON_BN_CLICKED(CDlgEnvInfo::kSave, &CDlgEnvInfo::OnSave)
ON_BN_CLICKED(CDlgEnvInfo::kRefresh, &CDlgEnvInfo::OnRefreshButton)
ON_NOTIFY(TVN_SELCHANGED, CDlgEnvInfo::kTree, &CDlgEnvInfo::OnSetSelChanged)
END_MESSAGE_MAP()

CDlgEnvInfo::CDlgEnvInfo() : CDescribedCfgPage(kDescription) {}

CDlgEnvInfo::~CDlgEnvInfo() = default;

std::array<CEnvSetTabPage*, 3> CDlgEnvInfo::TabPages() {
    return {&m_page1, &m_page2, &m_page3};
}

CTreeCtrl* CDlgEnvInfo::Tree() const {
    return static_cast<CTreeCtrl*>(GetDlgItem(kTree));
}

void CDlgEnvInfo::InitPage() {
    CDescribedCfgPage::InitPage();  // command 0x30661, 264 bytes, channel -1, own progress
    // The record written is the selected set, none yet.
    m_deviceCopy = nullptr;
    m_editCopy = nullptr;

    m_tabs.SubclassDlgItem(kTabs, this);
    const std::array<CEnvSetTabPage*, 3> tabPages = TabPages();
    const char* titles[] = {"Page1", "Page2", "Page3"};
    for (int k = 0; k < 3; ++k) {
        // Page 2 needs the login for its channel count; all three read texts through the control.
        tabPages[k]->SetControl(m_control);
        tabPages[k]->SetLogin(m_login);
        const auto dialog = static_cast<UINT>(tabPages[k]->Description().dialogId);
        if (m_tabs.GetSafeHwnd() != nullptr && tabPages[k]->Create(dialog, &m_tabs)) {
            m_tabs.AddPage(k, tabPages[k]->GetSafeHwnd(), LangText(titles[k]));
        }
    }
    EnableSetControls(false);
    Refresh();
}

int CDlgEnvInfo::ReadControls() {
    for (CEnvSetTabPage* page : TabPages()) {
        if (page->GetSafeHwnd() != nullptr && page->Record() != nullptr) {
            page->ReadControls();
        }
    }
    return 1;
}

int CDlgEnvInfo::Refresh() {
    CTreeCtrl* tree = Tree();
    if (tree == nullptr || m_control == nullptr) {
        return 0;
    }
    EnvSensorSet sets[kMaxSensorSets] = {};
    int returned = 0;
    if (m_control->AdapterGetDevConfig(m_login, kCmdSensorSets, -1, sets, sizeof(sets), &returned,
                                       kReadWaitMs) != 1) {
        return 0;  // tree and buffer stay as they were
    }
    m_setCount = std::clamp(returned / kSensorSetBytes, 0, kMaxSensorSets);
    std::memcpy(m_sets, sets, sizeof(sets));

    m_building = true;
    tree->DeleteAllItems();
    const CString setText = LangText("EVNSET");
    const CString serialText = LangText("SNO");
    HTREEITEM keep = nullptr;
    for (int i = 0; i < m_setCount; ++i) {
        CString text;
        text.Format("%s%d%s%d]", setText.GetString(), m_sets[i].id, serialText.GetString(),
                    static_cast<int>(m_sets[i].serial));
        HTREEITEM item = tree->InsertItem(text, TVI_ROOT, TVI_LAST);
        tree->SetItemData(item, static_cast<DWORD_PTR>(i));
        if (m_sets[i].id == m_selectedId && keep == nullptr) {
            keep = item;
        }
    }
    m_building = false;
    HTREEITEM select = keep != nullptr ? keep : tree->GetRootItem();
    if (select != nullptr) {
        tree->SelectItem(select);
    } else {
        ShowSet(nullptr);
        EnableSetControls(false);
    }
    return 1;
}

EnvSensorSet* CDlgEnvInfo::SetOfItem(HTREEITEM item) {
    CTreeCtrl* tree = Tree();
    if (item == nullptr || tree == nullptr) {
        return nullptr;
    }
    const DWORD_PTR index = tree->GetItemData(item);
    return index < static_cast<DWORD_PTR>(m_setCount) ? &m_sets[index] : nullptr;
}

void CDlgEnvInfo::ShowSet(EnvSensorSet* set) {
    // The set is the record written on Save and the record of the tab pages.
    m_deviceCopy = reinterpret_cast<uint8_t*>(set);
    for (CEnvSetTabPage* page : TabPages()) {
        page->SetRecord(set);
        if (set != nullptr && page->GetSafeHwnd() != nullptr) {
            page->BindFields();
            page->ShowConfig();
        }
    }
}

void CDlgEnvInfo::OnSetSelChanged(NMHDR* /*header*/, LRESULT* result) {
    *result = 0;
    if (m_building) {
        return;
    }
    CTreeCtrl* tree = Tree();
    EnvSensorSet* set = tree != nullptr ? SetOfItem(tree->GetSelectedItem()) : nullptr;
    ShowSet(set);
    if (set == nullptr) {
        m_selectedId = -1;
        EnableSetControls(false);
        return;
    }
    m_selectedId = set->id;
    EnableSetControls(true);
}

void CDlgEnvInfo::OnAdd() {
    if (m_control == nullptr) {
        return;
    }
    bool used[kMaxSensorSets] = {};
    for (int i = 0; i < m_setCount; ++i) {
        if (m_sets[i].id >= 0 && m_sets[i].id < kMaxSensorSets) {
            used[m_sets[i].id] = true;
        }
    }
    const bool* freeId = std::find(std::begin(used), std::end(used), false);
    if (freeId == std::end(used)) {
        return;  // all 32 ids are taken
    }
    EnvSensorSet added{};
    added.id = static_cast<int32_t>(freeId - std::begin(used));
    if (m_control->SetDevConfig(m_login, kCmdAddSensorSet, -1, &added, sizeof(added)) == -1) {
        Notice("OperateFails", MB_ICONINFORMATION, "strTishi");
        return;
    }
    m_selectedId = added.id;
    Refresh();
}

void CDlgEnvInfo::OnDelete() {
    CTreeCtrl* tree = Tree();
    EnvSensorSet* set = tree != nullptr ? SetOfItem(tree->GetSelectedItem()) : nullptr;
    if (set == nullptr || m_control == nullptr) {
        return;
    }
    // The set goes from the device: asked first.
    if (MessageBox(LangText("EnvAskDelSet"), LangText("strTishi"), MB_YESNO | MB_ICONQUESTION) !=
        IDYES) {
        return;
    }
    const EnvSensorSet gone = *set;
    const int result =
        m_control->SetDevConfig(m_login, kCmdDeleteSensorSet, -1, &gone, sizeof(gone));
    m_selectedId = -1;
    Refresh();
    if (result == -1) {
        Notice("OperateFails", MB_ICONINFORMATION, "strTishi");
    }
}

void CDlgEnvInfo::OnSave() {
    if (m_deviceCopy == nullptr) {
        return;  // no set selected
    }
    SetProgress(50);
    const int result = SaveNoPrompt();  // the tab pages' controls into the set, then its write
    Refresh();
    SetProgress(100);
    SetProgress(0);
    if (result == 1) {
        Notice("SaveSucess", MB_ICONINFORMATION, "strTishi");
    } else {
        Notice("SaveFail", MB_ICONERROR, "Error");
    }
}

void CDlgEnvInfo::OnRefreshButton() {
    SetProgress(50);
    Refresh();
    SetProgress(100);
    SetProgress(0);
}

void CDlgEnvInfo::EnableSetControls(bool enabled) {
    for (int id : {static_cast<int>(kTabs), static_cast<int>(kSave), static_cast<int>(kRefresh)}) {
        EnableItem(*this, id, enabled);
    }
}

void CDlgEnvInfo::Notice(const char* key, UINT icon, const char* captionKey) {
    MessageBox(LangText(key), LangText(captionKey), MB_OK | icon);
}

void CDlgEnvInfo::OnCancel() {
    CDialog::OnCancel();
}

namespace {

PageEntry EnvInfoEntry() {
    PageEntry e;
    e.pageId = CDlgEnvInfo::kPageId;
    e.className = kDescription.className;
    e.kind = PageKind::Modal;
    e.dialogId = CDlgEnvInfo::IDD;
    e.handed = kHandLogin | kHandControl | kHandOwner;
    e.perShow = true;  // built on the stack for one run
    e.makeGeneric = MakeGeneric<CDlgEnvInfo>;
    e.description = &kDescription;
    return e;
}

}  // namespace

PAGES_REGISTER_PAGE(EnvInfoEntry());
