#include "browserctl/pages/engine/CPlaceholderPage.h"

#include "browserctl/pages/engine/PageRegistry.h"

namespace {

CString PlaceholderLabel(const char* className, int pageId) {
    CString text;
    text.Format("%s (page %d)", className, pageId);
    return text;
}

}  // namespace

CPlaceholderPage::CPlaceholderPage(const char* className, int pageId, bool modal)
    : CFixedCfgPage(nullptr), m_className(className), m_pageId(pageId) {
    m_nIDTemplate = modal ? IDD_MODAL : IDD;
}

BOOL CPlaceholderPage::Create(UINT, CWnd* pParentWnd) {
    return CFixedCfgPage::Create(IDD, pParentWnd);
}

BOOL CPlaceholderPage::OnInitDialog() {
    CFixedCfgPage::OnInitDialog();
    SetDlgItemText(kLabelId, Label());
    return TRUE;
}

CString CPlaceholderPage::Label() const {
    return PlaceholderLabel(m_className, m_pageId);
}

CPlaceholderCfgBasePage::CPlaceholderCfgBasePage(const char* className, int pageId)
    : m_className(className), m_pageId(pageId) {}

BOOL CPlaceholderCfgBasePage::Create(UINT, CWnd* pParentWnd) {
    return CDlgCfgBase::Create(CPlaceholderPage::IDD, pParentWnd);
}

void CPlaceholderCfgBasePage::InitPage() {
    SetDlgItemText(CPlaceholderPage::kLabelId, PlaceholderLabel(m_className, m_pageId));
}

namespace {

using pages::kHandControl;
using pages::kHandInfo;
using pages::kHandLogin;
using pages::kHandOwner;
using pages::PageEntry;
using pages::PageKind;

constexpr unsigned LCO = kHandLogin | kHandControl | kHandOwner;
constexpr unsigned LCOI = LCO | kHandInfo;

struct FixedRow {
    int id;
    const char* className;
    UINT dialog;
    UINT start;  // WM_USER + n, 0: none
    unsigned handed;
    bool ownerAtConstruction;
    PageKind kind;
};

// The fixed and modal pages of the window's page table that no page file
// has built yet; a page file's own registration replaces its row.
constexpr FixedRow kFixedRows[] = {
    {2, "CDlgVerInfo", 223, WM_USER + 41, pages::kHandRightsMode, true, PageKind::Fixed},
    {3, "CDlgDiskInfo", 225, WM_USER + 42, 0, true, PageKind::Fixed},
    {4, "CDlgLog", 226, WM_USER + 39, kHandLogin | kHandControl, false, PageKind::Fixed},
    {6, "CDlgCommCfg", 227, WM_USER + 16, kHandInfo, true, PageKind::Fixed},
    {7, "CDlgCodeCfg", 228, WM_USER + 17, kHandControl | kHandInfo, true, PageKind::Fixed},
    {9, "CDlgRec", 236, WM_USER + 18, LCOI, false, PageKind::Fixed},
    {10, "CDlgSerialPort", 244, WM_USER + 19, LCOI, false, PageKind::Fixed},
    {11, "CDlgNetCfg", 245, WM_USER + 20, LCO, false, PageKind::Fixed},
    {12, "CDlgMailCfg", 246, WM_USER + 21, LCO, false, PageKind::Fixed},
    {13, "CDlgMulDDNS", 247, 0, LCO, false, PageKind::Fixed},
    {14, "CDlgDDNSCfg", 327, WM_USER + 23, LCO, false, PageKind::Fixed},
    {15, "CDlgPPPOECfg", 329, WM_USER + 25, LCO, false, PageKind::Fixed},
    {16, "CDlgUpnpCfg", 328, WM_USER + 24, LCO, false, PageKind::Fixed},
    {18, "CDlgNTPCfg", 248, 0, LCO, false, PageKind::Fixed},
    {21, "CDlgAlarmCfg", 239, WM_USER + 40, LCOI, false, PageKind::Fixed},
    {22, "CDlgMTCfg", 240, WM_USER + 29, LCOI, false, PageKind::Fixed},
    {23, "CDlgPTZCfg", 249, WM_USER + 27, LCOI, false, PageKind::Fixed},
    {24, "CDlgBackCfg", 250, WM_USER + 28, LCOI, false, PageKind::Fixed},
    {26, "CDlgDiskCtl", 251, WM_USER + 32, LCOI, false, PageKind::Fixed},
    {27, "CDlgUpgrade", 330, WM_USER + 33, LCO, false, PageKind::Fixed},
    {28, "CDlgEptDealCfg", 252, WM_USER + 31, LCOI, false, PageKind::Fixed},
    {29, "CDlgAlarmIO", 253, WM_USER + 30, LCOI, false, PageKind::Fixed},
    {30, "CDlgRecCtl", 254, WM_USER + 34, LCOI, false, PageKind::Fixed},
    {32, "CDlgSnapCfg", 255, 0, LCOI, false, PageKind::Fixed},
    {33, "CDlgAutoMan", 256, WM_USER + 38, LCO, false, PageKind::Fixed},
    {35, "CDlgDNSCfg", 257, WM_USER + 22, LCO, false, PageKind::Fixed},
    {36, "CDlgAptitude", 331, 0, LCOI, false, PageKind::Fixed},
    {37, "CDlgBlackWhiteCfg", 335, WM_USER + 26, LCO, false, PageKind::Fixed},
    {38, "CDlgDecoderCfg", 3002, 0, LCOI, false, PageKind::Fixed},
    {39, "CDlgRegServer", 3003, 0, LCO, false, PageKind::Fixed},
    {40, "CDlgDecoderTourCfg", 3004, 0, LCOI, false, PageKind::Fixed},
    {41, "CDlgDecoderSplitCfg", 3005, 0, LCOI, false, PageKind::Fixed},
    {42, "CDlgDecoderAlarmCfg", 3006, 0, LCOI, false, PageKind::Fixed},
    {43, "CDlgMarginCfg", 3007, 0, LCO, false, PageKind::Fixed},
    {44, "CDlgOutModeCfg", 3012, 0, LCO, false, PageKind::Fixed},
    {45, "CDlgPlatBellCfg", 3008, 0, LCO | pages::kHandPlatformId, false, PageKind::Fixed},
    {46, "CDlgPlatMegaCfg", 3009, 0, LCO, false, PageKind::Fixed},
    {48, "CDlgPlatKQ630Cfg", 3010, 0, LCO, false, PageKind::Fixed},
    {49, "CDlgPlatShenyanCfg", 3019, 0, LCO, false, PageKind::Fixed},
    {50, "CDlgFtpCfg", 3014, 0, LCOI, false, PageKind::Fixed},
    {51, "CDlgGb28181Cfg", 488, 0, LCO, false, PageKind::Fixed},
    {52, "CDlgRtspCfg", 3015, 0, LCOI, false, PageKind::Fixed},
    {53, "CDlgOneNETCfg", 3026, 0, LCOI, false, PageKind::Fixed},
    {54, "CDlgInteredCfg", 3016, 0, LCOI, false, PageKind::Fixed},
    {55, "CDlgDecoderCfgNew", 3020, 0, LCOI, false, PageKind::Fixed},
    {56, "CDlgKBD", 3021, 0, LCOI, false, PageKind::Fixed},
    {57, "CDlgXingHuoMatrixCfg", 3022, 0, LCOI, false, PageKind::Fixed},
    {78, "CDlgEnvInfo", 408, 0, LCO, false, PageKind::Modal},
    {100, "CDlgMusic", 484, 0, kHandOwner, false, PageKind::Fixed},
    {101, "CDlgWeek", 3023, 0, kHandOwner, false, PageKind::Fixed},
    {102, "CDlgCfgWifi", 3025, 0, kHandOwner, false, PageKind::Fixed},
    {103, "CDlgP2PYUNCfg", 487, WM_USER + 25, kHandOwner, false, PageKind::Fixed},
};

struct GenericRow {
    int id;
    const char* className;
};

// The page-base pages of the window's page map.
constexpr GenericRow kGenericRows[] = {
    {69, "CDlgCfgPlatBellNet"},
    {70, "CDlgCfgCameraImage"},
    {72, "CDlgCfgIRTempRegion"},
    {74, "CDlgCfgSVAC"},
    {75, "CDlgCfgCard"},
    {76, "CDlgCfgHYComAttr"},
    {77, "CDlgCfgHYExComAttr"},
    {79, "CDlgHYAlarmOut"},
    {80, "CDlgCfgPlatGays"},
    {83, "CDlgCfgCameraImageMJAdv"},
    {86, "CDlgCfgCameraImageMJZoom"},
    {87, "CDlgCfgCameraImagePro"},
    {88, "CDlgCfgSUVAAll"},
    {89, "CDlgCfg3GNet"},
    {90, "CDlgCfgPlatViss"},
    {91, "CDlgCfgPlatViss30"},
    {92, "CDlgCfgPlatBlueStar"},
    {93, "CDlgCfgPlatHaoWei"},
    {94, "CDlgCfgPlatHuaYan"},
    {95, "CDlgCfgPlatSHSS"},
    {96, "DlgCfgPlatJOIN"},
    {97, "CDlgCfgSuper"},
    {99, "CDlgCfgPlatXMWST"},
};

PageEntry FixedPlaceholder(const FixedRow& row) {
    PageEntry e;
    e.pageId = row.id;
    e.className = row.className;
    e.kind = row.kind;
    e.dialogId = row.dialog;
    e.startMessage = row.start;
    e.handed = row.handed;
    e.ownerAtConstruction = row.ownerAtConstruction;
    e.placeholder = true;
    bool modal = row.kind == PageKind::Modal;
    e.makeFixed = [name = row.className, id = row.id, modal] {
        return std::unique_ptr<CFixedCfgPage>(std::make_unique<CPlaceholderPage>(name, id, modal));
    };
    e.perShow = row.id == 78;
    if (row.id == 45) {
        e.alwaysRebuild = true;
        e.platformId = 550;
    }
    return e;
}

bool RegisterPlaceholders() {
    auto& registry = pages::PageRegistry::Instance();
    for (const FixedRow& row : kFixedRows) {
        registry.Register(FixedPlaceholder(row));
        if (row.id == 45) {
            // Page 98 is the Bell page again (the same object), with platform id 564.
            PageEntry again = FixedPlaceholder(row);
            again.pageId = 98;
            again.objectOf = 45;
            again.platformId = 564;
            registry.Register(again);
        }
    }
    for (const GenericRow& row : kGenericRows) {
        PageEntry e;
        e.pageId = row.id;
        e.className = row.className;
        e.kind = PageKind::Generic;
        e.placeholder = true;
        e.makeGeneric = [name = row.className, id = row.id] {
            return std::unique_ptr<CDlgCfgBase>(
                std::make_unique<CPlaceholderCfgBasePage>(name, id));
        };
        registry.Register(e);
    }
    return true;
}

const bool g_placeholdersRegistered = RegisterPlaceholders();

}  // namespace
