#include "browserctl/pages/platform/CDlgCfgSVAC.h"

#include <algorithm>
#include <cstring>

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/DescriptionUi.h"
#include "browserctl/pages/engine/PageItems.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/media/CDlgSvacAreaSet.h"
#include "browserctl/pages/platform/SvacRecords.h"

using namespace pages;
using namespace svacrecords;

namespace {

constexpr int kPassword = 1066;
constexpr int kRoi = 1044, kSvc = 1048, kExtension = 1051, kPasswordOn = 1055;

constexpr RecordSpec kRecords[] = {
    EngineRecord("svac coding", kCmdSvac, kSvacSize).OnChannel(0),
};

constexpr Binding kBindings[] = {
    Check(kPasswordOn, U8(0, 1)),
    Combo(1015, U8(0, 2)),
    Check(kRoi, U8(0, 4)),
    Check(1045, U8(0, 5)),
    Combo(1046, U8(0, 6)),
    Check(kSvc, U8(0, 136)),
    Combo(1049, U8(0, 137)),
    Check(1054, U8(0, 138)),
    Combo(1056, U8(0, 140)),
    Check(kExtension, U8(0, 172)),
    Check(1052, U8(0, 173)),
    Check(1053, U8(0, 174)),
    Text(kPassword, Ansi(0, 208, 16)),  // password style
};

constexpr ComboItem kImageQuality[] = {ItemKey("LevleGood", 0), ItemKey("LevleNormal", 1)};
constexpr ComboItem kLevels[] = {ItemKey("LevleNormal", 0), ItemKey("LevleMiddle", 1),
                                 ItemKey("LevleGood", 2), ItemKey("LevleVGood", 3)};
constexpr ComboItem kRateModes[] = {ItemKey("RCModeA", 0), ItemKey("RCModeB", 1),
                                    ItemKey("RCModeC", 2), ItemKey("RCModeD", 3)};
constexpr ComboFill kCombos[] = {
    ComboItems(1046, kLevels),
    ComboItems(1049, kRateModes),
    ComboItems(1056, kLevels),
    ComboItems(1015, kImageQuality),
};

bool Roi(const PageFacts& f) {
    return f.Checked(kRoi);
}
bool Svc(const PageFacts& f) {
    return f.Checked(kSvc);
}
bool RoiAndSvc(const PageFacts& f) {
    return Roi(f) && Svc(f);
}
bool Extension(const PageFacts& f) {
    return f.Checked(kExtension);
}
bool PasswordOn(const PageFacts& f) {
    return f.Checked(kPasswordOn);
}
bool Never(const PageFacts&) {
    return false;
}

// Each row again after every show and on a click of the switch it depends on;
// the extension switches last, so that they end disabled whatever the record says.
constexpr ControlRule kRules[] = {
    EnableWhile(Roi, 1045, 1046, CDlgCfgSVAC::kAreaButton).OnChangeOf(kRoi),
    EnableWhile(RoiAndSvc, 1049, 1054).OnChangeOf(kRoi),
    EnableWhile(RoiAndSvc, 1049, 1054).OnChangeOf(kSvc),
    EnableWhile(Svc, 1056).OnChangeOf(kSvc),
    EnableWhile(Extension, 1052, 1053).OnChangeOf(kExtension),
    EnableWhile(PasswordOn, kPassword).OnChangeOf(kPasswordOn),
    EnableWhile(Never, kExtension, 1052, 1053),
};

// At most 15 bytes in the code page: the 16-byte field keeps its terminator.
constexpr EditRule kEdits[] = {AnsiLimit(kPassword, 15)};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgCfgSVAC", CDlgCfgSVAC::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Combos(kCombos)
        .Rules(kRules)
        .Edits(kEdits)
        .Buttons(969, 309)
        .Translated()
        .OwnProgress();
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

CDlgCfgSVAC::CDlgCfgSVAC() : CPlatformCfgPage(kDescription, SavePath::Box, 0) {
    SetOwnedRanges({{kAreaOffset, kAreaBytes}});
}

const pages::PageDescription& CDlgCfgSVAC::PageDescription() {
    return kDescription;
}

void CDlgCfgSVAC::InitPage() {
    CPlatformCfgPage::InitPage();
    // Read each time the page window is made; a failed read leaves zeros
    // (no channel locked, the area dialog on code 0) and standard 0.
    m_encoding.assign(static_cast<size_t>(kEncodeAllSize), 0);
    m_standard = 0;
    // Through the window's control (the page's login for 87, the window's for 49).
    const CDlgConfig* owner = GetOwner();
    IPageControl* control = owner && owner->GetControl() ? owner->GetControl() : m_control;
    const int ownerLogin = owner ? owner->GetLogin() : m_login;
    if (control) {
        int returned = 0;
        if (control->AdapterGetDevConfig(m_login, kCmdEncodeAll, -1, m_encoding.data(),
                                         kEncodeAllSize, &returned, kReadWaitMs) != 1) {
            std::fill(m_encoding.begin(), m_encoding.end(), 0);
        }
        uint8_t config[kConfigSize] = {};
        if (control->AdapterGetDevConfig(ownerLogin, kCmdConfig, -1, config, kConfigSize, &returned,
                                         kReadWaitMs) == 1) {
            m_standard = config[kConfigStandard];
        }
    }
    std::vector<CString> items;
    std::vector<int> data;
    const CString channel = LangText("strTongdao");
    for (int c = 0; c < std::min<int>(DeviceInfoByte(52), kMaxChannels); ++c) {
        CString item;
        item.Format("%s%02d", channel.GetString(), c + 1);
        items.push_back(item);
        data.push_back(c);
    }
    FillCombo(kChannelList, items.data(), static_cast<int>(items.size()), 0, data.data());
}

int CDlgCfgSVAC::ShowConfig() {
    const int r = CPlatformCfgPage::ShowConfig();
    // H.265 at 1080P on the main stream: no scalable coding on this channel.
    const bool locked = SvcLocked(m_encoding.data(), m_encoding.size(), m_channel);
    if (locked) {
        SetItemCheck(*this, kSvc, false);
    }
    EnableItem(*this, kSvc, !locked);
    ApplyRules(*this, m_description.rules, *this, RuleMoment::Trigger, kSvc);
    return r;
}

int CDlgCfgSVAC::Save() {
    if (m_ownProgress) {
        SetProgress(50);
    }
    const int result = CPlatformCfgPage::Save();
    if (m_ownProgress) {
        SetProgress(0);
    }
    return result;
}

void CDlgCfgSVAC::OnChannelChange() {
    auto* list = static_cast<CComboBox*>(GetDlgItem(kChannelList));
    const int selected = list ? list->GetCurSel() : -1;
    if (selected < 0) {
        return;
    }
    m_channel = static_cast<int>(list->GetItemData(selected));
    if (m_deviceCopy) {
        m_deviceCopy[0] = static_cast<uint8_t>(m_channel);
    }
    Refresh();
}

void CDlgCfgSVAC::OnAreaSet() {
    if (m_channel < 0 || m_channel >= kMaxChannels || !m_editCopy) {
        return;
    }
    const PictureSize picture =
        AreaPictureSize(m_encoding.data(), m_encoding.size(), m_channel, m_standard);
    auto* list = static_cast<CComboBox*>(GetDlgItem(kChannelList));
    CDlgSvacAreaSet dialog(this);
    dialog.m_control = m_control;
    dialog.m_login = m_login;
    dialog.m_channel = list ? list->GetCurSel() : 0;
    dialog.m_pictureWidth = picture.width;
    dialog.m_pictureHeight = picture.height;
    static_assert(sizeof(dialog.m_areas) == kAreaBytes, "the dialog edits the 80 area bytes");
    std::memcpy(dialog.m_areas.data(), m_editCopy + kAreaOffset, kAreaBytes);
    if (dialog.DoModal() == IDOK) {
        std::memcpy(m_editCopy + kAreaOffset, dialog.m_areas.data(), kAreaBytes);  // next Save
    }
}

BOOL CDlgCfgSVAC::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (GetSafeHwnd() && nCode == CBN_SELCHANGE && nID == kChannelList) {
        OnChannelChange();
        return TRUE;
    }
    if (GetSafeHwnd() && nCode == BN_CLICKED && nID == kAreaButton) {
        OnAreaSet();
        return TRUE;
    }
    return CPlatformCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgSVAC>(CDlgCfgSVAC::kPageId, "CDlgCfgSVAC",
                                                  CDlgCfgSVAC::IDD, &kDescription));
