#include "browserctl/pages/platform/CDlgCfgPlatGays.h"

#include <algorithm>

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/platform/PlatformRecords.h"

using namespace pages;
using namespace platformrecords;

namespace {

constexpr int kChannelCombo = 978;
constexpr int kAlarmCombo = 979;

constexpr RecordSpec kRecords[] = {EngineRecord("gays platform", 219, kGaysSize).OnChannel(556)};

// Element 0 of the four arrays; the combos move them.
constexpr Binding kBindings[] = {
    Text(310, Ansi(0, 0, 32)),
    Text(307, Ansi(0, 32, 32)),
    Text(308, Ansi(0, 64, 32)),
    Check(981, I32(0, 96)),
    IpText(783, Ansi(0, 100, 64)),
    Text(317, I32(0, 164)),
    Text(314, I32(0, 168)),
    Text(312, I32(0, 172)),
    Text(311, I32(0, 176)),
    Text(315, Ansi(0, kGaysChannelIds, kGaysIdSize)),
    Text(318, I32(0, kGaysChannelLevels)),
    Text(316, Ansi(0, kGaysAlarmIds, kGaysIdSize)),
    Text(319, I32(0, kGaysAlarmLevels)),
    Text(313, Ansi(0, 2484, 36)),  // password style
};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgCfgPlatGays", CDlgCfgPlatGays::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Buttons(969, 309);
PAGES_CHECK_DESCRIPTION(kDescription);

void FillNumbered(CDlgCfgBase& page, int combo, const CString& text, int count) {
    std::vector<CString> items;
    for (int i = 0; i < std::min(count, kGaysElements); ++i) {
        CString item;
        item.Format("%s%02d", text.GetString(), i + 1);
        items.push_back(item);
    }
    page.FillCombo(combo, items.data(), static_cast<int>(items.size()), 0, nullptr);
}

}  // namespace

CDlgCfgPlatGays::CDlgCfgPlatGays() : CPlatformCfgPage(kDescription, SavePath::PromptAndBox, 3) {
    SetOwnedRanges({{kGaysChannelIds, kGaysElements * kGaysIdSize},
                    {kGaysChannelLevels, kGaysElements * 4},
                    {kGaysAlarmIds, kGaysElements * kGaysIdSize},
                    {kGaysAlarmLevels, kGaysElements * 4}});
}

const pages::PageDescription& CDlgCfgPlatGays::PageDescription() {
    return kDescription;
}

void CDlgCfgPlatGays::InitPage() {
    CPlatformCfgPage::InitPage();
    FillNumbered(*this, kChannelCombo, LangText("strTongdao"), DeviceInfoByte(52));
    FillNumbered(*this, kAlarmCombo, LangText("strBaojing"), DeviceInfoByte(48));
}

void CDlgCfgPlatGays::BindChannel(int channel) {
    if (const auto at = GaysChannelFields(channel)) {
        BindField(315, kBindText, m_editCopy + at->id, kFieldAnsi, kGaysIdSize);
        BindField(318, kBindText, m_editCopy + at->level, kFieldI32, 4);
    }
}

void CDlgCfgPlatGays::BindAlarm(int alarm) {
    if (const auto at = GaysAlarmFields(alarm)) {
        BindField(316, kBindText, m_editCopy + at->id, kFieldAnsi, kGaysIdSize);
        BindField(319, kBindText, m_editCopy + at->level, kFieldI32, 4);
    }
}

void CDlgCfgPlatGays::FollowSelection(int combo) {
    CWnd* c = GetDlgItem(combo);
    const int selected = c ? static_cast<int>(c->SendMessage(CB_GETCURSEL)) : -1;
    if (selected < 0 || !m_editCopy) {
        return;
    }
    ReadControls();
    if (combo == kChannelCombo) {
        BindChannel(selected);
    } else {
        BindAlarm(selected);
    }
    ShowConfig();
}

int CDlgCfgPlatGays::Refresh() {
    const int r = CPlatformCfgPage::Refresh();
    if (r == 1) {
        // The shown elements follow the combos, not element 0.
        for (int combo : {kChannelCombo, kAlarmCombo}) {
            CWnd* c = GetDlgItem(combo);
            const int selected = c ? static_cast<int>(c->SendMessage(CB_GETCURSEL)) : -1;
            if (selected >= 0) {
                combo == kChannelCombo ? BindChannel(selected) : BindAlarm(selected);
            }
        }
        ShowConfig();
    }
    return r;
}

BOOL CDlgCfgPlatGays::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (nCode == CBN_SELCHANGE && (nID == kChannelCombo || nID == kAlarmCombo)) {
        FollowSelection(static_cast<int>(nID));
        return TRUE;
    }
    return CPlatformCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgPlatGays>(CDlgCfgPlatGays::kPageId, "CDlgCfgPlatGays",
                                                      CDlgCfgPlatGays::IDD, &kDescription));
