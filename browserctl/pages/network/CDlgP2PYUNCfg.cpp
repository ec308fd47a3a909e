#include "browserctl/pages/network/CDlgP2PYUNCfg.h"

#include <algorithm>

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/engine/FormCopies.h"
#include "browserctl/pages/frame/CDlgConfig.h"

namespace {

using namespace pages;

enum Record : int { kP2p, kServer };
constexpr int kEnable = 585, kDeviceId = 1281, kAddress = 1366, kPort = 1292;

constexpr RecordSpec kRecords[] = {
    AdapterRecord("p2p", 118, 36),
    AdapterRecord("p2p server", 121, 52),
};

// The texts are put in by the save (in the thread's ANSI code page).
constexpr Binding kBindings[] = {
    CheckNonZero(kEnable, I32(kP2p, 0)),
    Text(kDeviceId, Ansi(kP2p, 4, 32)).ShowOnly(),
    Text(kAddress, Ansi(kServer, 0, 32)).ShowOnly(),
    IpText(1307, Ansi(kServer, 0, 32)).ShowOnly(),
    Text(kPort, I32(kServer, 32)),
};

constexpr TextSpec kTexts[] = {
    TextKey(355, "p2pset"),  TextKey(kEnable, "P2Pactive"),
    TextKey(321, "P2Psave"), TextKey(322, "P2Pflush"),
    TextId(1310, 1138),      TextId(1308, 1140),
    TextId(1280, 1141),
};

constexpr EditRule kEdits[] = {CharLimit(kDeviceId, 31)};

// No 50 % step.
constexpr Step kRefresh[] = {
    Begin(), Read(kP2p), Read(kServer), ShowRecords(), Progress(100), End(),
};

constexpr PageDescription kDescription = PageDescription("CDlgP2PYUNCfg", CDlgP2PYUNCfg::IDD)
                                             .Records(kRecords)
                                             .Bindings(kBindings)
                                             .Texts(kTexts)
                                             .Edits(kEdits)
                                             .RefreshCycle(kRefresh, 0)
                                             .Buttons(321, 322)
                                             .DisableSaveOnFailedRead()
                                             .StartFocus(WM_USER + 25, kEnable);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgP2PYUNCfg>(CDlgP2PYUNCfg::kPageId, kDescription,
                                                  kHandOwner));

// The text in the ANSI code page into the field at offset, zero-filled, with
// at most used of its size bytes (cut at a character boundary).
void PutAnsi(uint8_t* record, size_t recordSize, size_t offset, int size, int used,
             const CString& text) {
    if (offset + static_cast<size_t>(size) > recordSize) {
        return;
    }
    std::fill(record + offset, record + offset + size, uint8_t{0});
    FieldRef to{record, recordSize, offset, kFieldAnsi, used};
    FillTextField(to, text);
}

}  // namespace

CDlgP2PYUNCfg::CDlgP2PYUNCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgP2PYUNCfg::PageDescription() {
    return kDescription;
}

void CDlgP2PYUNCfg::OnOpening() {
    if (CWnd* id = GetDlgItem(kDeviceId)) {
        id->EnableWindow(FALSE);
    }
}

int CDlgP2PYUNCfg::Save() {
    if (MessageBox("Comfire Reboot", "Warning", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
        return 0;
    }
    const CString id = ControlText(kDeviceId);
    if (id.IsEmpty()) {
        CWnd* box = m_owner ? static_cast<CWnd*>(m_owner) : this;
        box->MessageBox(Text(0, "P2PIdEmpty"), "", MB_OK);
        return 0;
    }
    GatherRecords();
    PutAnsi(RecordData(kP2p), RecordLength(kP2p), 4, 32, 31, id);
    PutAnsi(RecordData(kServer), RecordLength(kServer), 0, 32, 32, ControlText(kAddress));
    ReportProgress(1, 0);
    ReportProgress(2, 50);
    // Both records are written, whatever the first write answered.
    const bool p2pWritten = WriteRecord(kP2p) == 1;
    const bool serverWritten = WriteRecord(kServer) == 1;
    const bool written = p2pWritten && serverWritten;
    ReportProgress(2, 100);
    ReportProgress(3, written ? 1 : -1);
    return written ? 1 : 0;
}
