#pragma once

// The configuration window (dialog 222) of one login: a tree of the pages the
// device's abilities and the user's rights allow, one page at a time to the
// right of it, and the progress and result protocol the pages report through
// (WM_CFG_PROGRESS, WM_USER+10) with the tree lock (WM_USER+43 / +44).
//
// The launcher (the control's ShowDlgConfig) builds the window, hands it the
// login, the device information, the rights and the control, runs it modally
// and deletes it. The window owns one object of every fixed page for its whole
// life (only their windows come and go) and creates the page-base pages on
// first use; both come from the page registry (PageRegistry.h).
//
// Threads: the control's UI thread only; device queries block it (abilities
// up to 3000 ms each, the 0x80000261 read up to 5000 ms).

#include "browserctl/core/Kq410Export.h"
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "browserctl/pages/engine/CDlgCfgBase.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "browserctl/pages/engine/PageDescription.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgConfig : public CDialog {
public:
    static constexpr UINT IDD = 222;
    static constexpr int kTreeId = 296;
    static constexpr int kProgressId = 297;
    static constexpr int kPercentId = 298;
    static constexpr int kDeviceInfoBytes = 53;
    static constexpr int kRightsRecordBytes = 32;
    // Page ids the window itself runs modally.
    static constexpr int kAnalysisModulePage = 8;
    static constexpr int kEnvironmentPage = 78;

    explicit CDlgConfig(CWnd* parent = nullptr);
    ~CDlgConfig() override;

    // ---- Handed by the launcher before the window runs ----
    void SetLogin(int login) { m_login = login; }
    // The login's 53-byte device information (null: zeros).
    void SetDeviceInfo(const uint8_t* info53);
    void SetControl(IPageControl* control) { m_control = control; }
    // Mask mode with the 32-byte answer of ability 51 (its rights mask at byte 12).
    void SetMaskMode(const uint8_t* rights32);
    // Name mode: the login's user name and the names of the user's rights.
    void SetNameMode(const CString& userName, const std::vector<CString>& rightNames);

    int GetLogin() const { return m_login; }
    IPageControl* GetControl() const { return m_control; }
    const uint8_t* GetDeviceInfo() const { return m_deviceInfo; }
    uint8_t GetChannelCount() const { return m_deviceInfo[52]; }
    bool IsMaskMode() const { return m_maskMode; }
    uint32_t RightsMask() const;
    const CString& GetUserName() const { return m_userName; }

    // ---- Services the pages call through their owner ----
    // True when name equals one of the user's right names (letter case
    // ignored); always false in mask mode (the list is empty).
    bool IsRightGranted(const char* name) const;
    // The text of a numeric text id; empty without a control.
    CString GetLangText(int textId) const;
    // Display name of a decoder screen-division mode; empty for other modes.
    CString GetSplitModeText(int mode) const;
    // A shared record of the window: its bytes and size.
    std::pair<uint8_t*, size_t> SharedRecord(pages::Slot slot);
    // The 20-byte ability-42 answer the tree read (byte 4: newer registration record).
    const uint8_t* Ability42() const { return m_ability42; }

    // ---- Pages ----
    // Shows a page; unknown ids and ids without a page do nothing.
    void ShowPage(int pageId);
    // Shows a page-base page with a parameter; the page object, or null when
    // the id is not registered or its page cannot be made.
    CDlgCfgBase* ShowCfgBasePage(int pageId, int param);
    // Fills the page-base map with its 25 (page id, template) pairs.
    void RegisterCfgBasePages();
    // Fills the tree.
    void BuildTree();

    // For tests and the page harness.
    CTreeCtrl& Tree() { return m_tree; }
    CWnd* CurrentPage() const { return m_currentPage; }
    int CurrentPageId() const { return m_currentPageId; }
    CFixedCfgPage* FixedPage(int pageId) const;
    CDlgCfgBase* GenericPage(int pageId) const;
    HTREEITEM VersionItem() const { return m_versionItem; }

    BOOL OnInitDialog() override;

protected:
    LRESULT OnProgress(WPARAM code, LPARAM value);
    LRESULT OnDisableTree(WPARAM, LPARAM);
    LRESULT OnEnableTree(WPARAM, LPARAM);
    LRESULT OnShowCfgPage(WPARAM pageId, LPARAM param);
    LRESULT OnMove(WPARAM, LPARAM);
    void OnTreeSelChanged(NMHDR* hdr, LRESULT* result);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    struct GenericSlot {
        UINT templateId = 0;
        std::unique_ptr<CDlgCfgBase> page;
    };

    void ShowFixedPage(int pageId);
    void RunModalPage(int pageId);
    // Destroys the current page's window (the object stays).
    void HideCurrentPage();
    // Places a page window at x = tree width, y = 0, keeping its size.
    void PlacePage(CWnd& page);
    int TreeWidth() const;

    // In the order the window holds them.
    int m_login = 0;
    uint8_t m_deviceInfo[kDeviceInfoBytes] = {};
    CString m_userName;
    std::vector<CString> m_rightNames;
    uint8_t m_general[212] = {};
    uint8_t m_diskState[388] = {};
    uint8_t m_workMode[128] = {};
    uint8_t m_versionState[1004] = {};
    IPageControl* m_control = nullptr;  // borrowed from the launcher
    bool m_maskMode = false;
    uint8_t m_rights[kRightsRecordBytes] = {};
    CImageList m_images;
    HTREEITEM m_rootItem = nullptr;
    HTREEITEM m_versionItem = nullptr;
    CWnd* m_currentPage = nullptr;
    int m_currentPageId = 0;
    std::map<int, std::unique_ptr<CFixedCfgPage>> m_fixedPages;
    CTreeCtrl m_tree;
    CStatic m_percent;
    CProgressCtrl m_progress;
    std::map<int, GenericSlot> m_genericPages;
    uint8_t m_ability42[20] = {};
    // What the pages of the other subsystems keep in the window.
    uint8_t m_channelRecord[444] = {};
    uint8_t m_musicList[1028] = {};
    uint8_t m_musicPlan[424] = {};
};

// A new page-base page object for index = page id - 69 (0..30), made by the
// registered class of that id; null for an index without a class.
KQ410_API std::unique_ptr<CDlgCfgBase> CreateCfgBasePage(int index);
