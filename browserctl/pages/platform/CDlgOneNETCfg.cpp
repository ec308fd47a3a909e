#include "browserctl/pages/platform/CDlgOneNETCfg.h"

#include <cstdlib>
#include <cstring>

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

namespace {

using namespace pages;

// The record as read (and re-read by the save), and what the save writes.
enum Record : int { kOneNet, kOut };
constexpr int kPort = 1322;
constexpr int kSwitches[] = {1314, 1323, 1324, 1325};

constexpr RecordSpec kRecords[] = {
    AdapterRecord("onenet", 122, 300).OnChannel(0),
    AdapterRecord("onenet written", 122, 300),
};

constexpr Binding kBindings[] = {
    Text(1318, Utf8(kOneNet, 16, 16)),     Text(1320, Utf8(kOneNet, 32, 32)),
    Text(1319, Utf8(kOneNet, 64, 128)),    IpText(1321, Ansi(kOneNet, 192, 32)),
    Text(kPort, I32(kOneNet, 224)),        CheckNonZero(1314, U16(kOneNet, 228)),
    CheckNonZero(1323, U16(kOneNet, 230)), CheckNonZero(1324, U16(kOneNet, 232)),
    CheckNonZero(1325, U16(kOneNet, 234)),
};

constexpr TextSpec kTexts[] = {
    TextId(1312, 1153), TextId(1313, 1154), TextId(1315, 1155), TextId(1316, 1156),
    TextId(1317, 1157), TextId(1314, 1158), TextId(1323, 1159), TextId(1324, 1160),
    TextId(1325, 1161), TextId(321, 409),   TextId(322, 410),
};

// Refresh is the page's own (no progress, its own box).
constexpr Step kSave[] = {
    Begin(), Read(kOneNet), Gather(), Write(kOut), End(), RefreshAgain(),
};

constexpr PageDescription kDescription = PageDescription("CDlgOneNETCfg", CDlgOneNETCfg::IDD)
                                             .Records(kRecords)
                                             .Bindings(kBindings)
                                             .Texts(kTexts)
                                             .SaveCycle(kSave)
                                             .Buttons(321, 322)
                                             .DisableSaveOnFailedReRead()
                                             .Translated();
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgOneNETCfg>(CDlgOneNETCfg::kPageId, kDescription,
                                                  kHandLogin | kHandControl | kHandOwner |
                                                      kHandInfo));

}  // namespace

CDlgOneNETCfg::CDlgOneNETCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgOneNETCfg::PageDescription() {
    return kDescription;
}

void CDlgOneNETCfg::OnOpening() {
    SetDlgItemText(303, "OneNET");
    for (int id : kSwitches) {
        if (CWnd* box = GetDlgItem(id)) {
            box->ShowWindow(SW_HIDE);
        }
    }
}

int CDlgOneNETCfg::Refresh() {
    if (ReadRecord(kOneNet) != 1) {
        SetSaveEnabled(false);
        MessageBox("no data", "", MB_OK);
        return 0;
    }
    SetSaveEnabled(true);
    ShowRecords();
    return 1;
}

int CDlgOneNETCfg::Save() {
    const long port = std::strtol(static_cast<const char*>(ControlText(kPort)), nullptr, 10);
    if (port < 1024 || port > 65535) {
        SetDlgItemText(kPort, "1024");
        MessageBox("Server port out of range", "", MB_OK);
        return 0;
    }
    return CFixedCfgPage::Save();
}

// The re-read record with the page's fields gathered into it is what goes back.
void CDlgOneNETCfg::AfterGather() {
    if (RecordLength(kOneNet) == RecordLength(kOut)) {
        std::memcpy(RecordData(kOut), RecordBytes(kOneNet), RecordLength(kOut));
    }
}
