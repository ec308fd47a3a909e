#include "browserctl/pages/platform/CDlgCfgPlatXMWST.h"

#include <algorithm>
#include <vector>

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/platform/PlatformRecords.h"

using namespace pages;
using namespace platformrecords;

namespace {

constexpr int kChannelCombo = 1257;

constexpr RecordSpec kRecords[] = {EngineRecord("xmwst platform", 219, kXmwstSize).OnChannel(565)};

// The entry fields of one channel: offset in the entry, first and second block control.
struct EntryControl {
    int offset;
    int kind;
    int first;
    int second;
};
constexpr EntryControl kEntryControls[] = {
    {0, kBindText, 1243, 1245},  {4, kBindCheck, 1251, 1255},  {8, kBindCheck, 1250, 1254},
    {12, kBindText, 1244, 1246}, {16, kBindCheck, 1252, 1256},
};

// Channel 0's entries; BindFields moves them to the current channel.
constexpr Binding kBindings[] = {
    Check(1235, I32(0, 0)),
    Text(1236, Ansi(0, 4, 128)),
    Text(1237, I32(0, 516)),
    Combo(1238, I32(0, 520)),
    Text(1239, Ansi(0, 524, 32)),
    Text(1243, I32(0, kXmwstFirstBlock + 0)),
    Check(1251, I32(0, kXmwstFirstBlock + 4)),
    Check(1250, I32(0, kXmwstFirstBlock + 8)),
    Text(1244, I32(0, kXmwstFirstBlock + 12)),
    Check(1252, I32(0, kXmwstFirstBlock + 16)),
    Text(1245, I32(0, kXmwstSecondBlock + 0)),
    Check(1255, I32(0, kXmwstSecondBlock + 4)),
    Check(1254, I32(0, kXmwstSecondBlock + 8)),
    Text(1246, I32(0, kXmwstSecondBlock + 12)),
    Check(1256, I32(0, kXmwstSecondBlock + 16)),
};

constexpr ComboItem kTransports[] = {ItemText("TCP", 0), ItemText("UDP", 1)};
constexpr ComboFill kCombos[] = {ComboItems(1238, kTransports)};

constexpr EditRule kEdits[] = {
    AnsiLimit(1236, 127),          AnsiLimit(1239, 31),           ClampOnLeave(1237, 1, 65535),
    ClampOnLeave(1243, 60, 65535), ClampOnLeave(1244, 60, 65535), ClampOnLeave(1245, 60, 65535),
    ClampOnLeave(1246, 60, 65535),
};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgCfgPlatXMWST", CDlgCfgPlatXMWST::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Combos(kCombos)
        .Edits(kEdits)
        .Buttons(IDOK, IDCANCEL);
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

CDlgCfgPlatXMWST::CDlgCfgPlatXMWST() : CPlatformCfgPage(kDescription, SavePath::Quiet, 0) {
    SetOwnedRanges({{kXmwstFirstBlock, 2 * kXmwstChannels * kXmwstEntrySize}});
}

const pages::PageDescription& CDlgCfgPlatXMWST::PageDescription() {
    return kDescription;
}

void CDlgCfgPlatXMWST::InitPage() {
    CPlatformCfgPage::InitPage();
    m_channels = std::min<int>(DeviceInfoByte(52), kXmwstChannels);
    std::vector<CString> items{LangText("AllChannel")};
    for (int c = 1; c <= m_channels; ++c) {
        CString item;
        item.Format("%02d", c);
        items.push_back(item);
    }
    FillCombo(kChannelCombo, items.data(), static_cast<int>(items.size()), 0, nullptr);
}

int CDlgCfgPlatXMWST::BindFields() {
    CPlatformCfgPage::BindFields();
    if (!m_editCopy) {
        return 1;
    }
    for (const EntryControl& e : kEntryControls) {
        for (int block = 0; block < 2; ++block) {
            if (const auto at = XmwstEntry(block, m_current)) {
                BindField(block == 0 ? e.first : e.second, e.kind, m_editCopy + *at + e.offset,
                          kFieldI32, 4);
            }
        }
    }
    return 1;
}

void CDlgCfgPlatXMWST::OnChannelPicked() {
    CWnd* combo = GetDlgItem(kChannelCombo);
    const int item = combo ? static_cast<int>(combo->SendMessage(CB_GETCURSEL)) : -1;
    if (item < 0) {
        return;
    }
    if (item == 0) {
        m_allChannels = true;
    } else {
        m_allChannels = false;
        m_current = std::min(item - 1, kXmwstChannels - 1);
    }
    // Not read back first: edits of the channel shown before are dropped.
    BindFields();
    ShowConfig();
}

void CDlgCfgPlatXMWST::BeforeWrite() {
    if (m_allChannels && m_editCopy) {
        CopyXmwstEntries(m_editCopy, static_cast<size_t>(m_recordSize), m_current, m_channels);
    }
}

BOOL CDlgCfgPlatXMWST::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (nCode == CBN_SELCHANGE && nID == kChannelCombo) {
        OnChannelPicked();
        return TRUE;
    }
    return CPlatformCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgPlatXMWST>(CDlgCfgPlatXMWST::kPageId,
                                                       "CDlgCfgPlatXMWST", CDlgCfgPlatXMWST::IDD,
                                                       &kDescription));
