#include "browserctl/pages/ptz/CDlgSerialPort.h"

#include <algorithm>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/ptz/SerialLine.h"

using namespace pages;
using namespace pages::ptz;

namespace {

enum Record : int { kSerial, kFresh, kSystem };

constexpr RecordSpec kRecords[] = {
    AdapterRecord("ptz serial", 102, 2044),
    AdapterRecord("ptz serial re-read", 102, 2044),
    AdapterRecord("system information", 1, 212),
};

constexpr TextSpec kTexts[] = {
    TextId(kCaption, 385), TextId(303, 385), TextId(548, 1007), TextId(550, 168), TextId(553, 176),
    TextId(551, 997),      TextId(552, 998), TextId(554, 177),  TextId(321, 409), TextId(322, 410),
};

constexpr Step kRefresh[] = {Begin(),       Read(kSerial), Progress(50),
                             ShowRecords(), Progress(100), End()};
constexpr Step kSave[] = {Begin(),       Read(kFresh),  Progress(50), Gather(),
                          Write(kFresh), Progress(100), End(),        RefreshAgain()};

constexpr PageDescription kDescription =
    PageDescription("CDlgSerialPort", CDlgSerialPort::IDD)
        .Records(kRecords)
        .Texts(kTexts)
        .Combos(kLineLists)
        .RefreshCycle(kRefresh, 0)
        .SaveCycle(kSave)
        .Buttons(CDlgSerialPort::kSave, CDlgSerialPort::kRefresh)
        .DisableSaveOnFailedRead()
        .StartFocus(WM_USER + 19, CDlgSerialPort::kPortList);
PAGES_CHECK_DESCRIPTION(kDescription);

constexpr int kListsAndButtons[] = {CDlgSerialPort::kPortList,
                                    CDlgSerialPort::kFunctionList,
                                    kBaudList,
                                    kDataBitsList,
                                    kStopBitsList,
                                    kParityList,
                                    CDlgSerialPort::kSave,
                                    CDlgSerialPort::kRefresh};

}  // namespace

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgSerialPort>(CDlgSerialPort::kPageId, kDescription,
                                                   kHandLogin | kHandControl | kHandOwner |
                                                       kHandInfo));

CDlgSerialPort::CDlgSerialPort() : CFixedCfgPage(&kDescription) {}

void CDlgSerialPort::OnOpening() {
    auto* ports = static_cast<CComboBox*>(GetDlgItem(kPortList));
    ports->ResetContent();
    if (ReadRecord(kSystem) != 1) {
        for (int id : kListsAndButtons) {
            EnableControl(*this, id, false);
        }
        return;
    }
    const int count = std::min<int>(RecordBytes(kSystem)[191], kPorts);
    const CString word = Text(166);
    for (int i = 0; i < count; ++i) {
        CString item;
        item.Format("%s %d", word.str().c_str(), i + 1);
        ports->AddString(item);
    }
    ports->SetCurSel(0);
}

int CDlgSerialPort::SelectedPort() {
    const int port = EnsureSelection(*this, kPortList);
    return port >= 0 && port < kPorts ? port : -1;
}

int CDlgSerialPort::Refresh() {
    if (SelectedPort() < 0) {
        return 0;
    }
    return CFixedCfgPage::Refresh();
}

void CDlgSerialPort::AfterShow() {
    auto* functions = static_cast<CComboBox*>(GetDlgItem(kFunctionList));
    functions->ResetContent();
    const uint32_t count = ORLEX::Bytes::loadLE32(RecordBytes(kSerial) + kFunctionCountAt);
    // The record holds no names: the first function is the serial console.
    const uint32_t shown = std::min<uint32_t>(count, 256);
    for (uint32_t i = 0; i < shown; ++i) {
        functions->AddString(i == 0 ? Text(905) : CString("-"));
    }
    ShowPort();
}

void CDlgSerialPort::ShowPort() {
    const int port = SelectedPort();
    if (port < 0) {
        return;
    }
    const uint8_t* entry = RecordBytes(kSerial) + kPortsAt + kEntryBytes * port;
    SelectPosition(*this, kFunctionList, entry[kEntryFunction]);
    ShowSerialLine(*this, LineOfEntry(entry));
}

void CDlgSerialPort::AfterGather() {
    const int port = SelectedPort();
    if (port < 0) {
        return;
    }
    uint8_t* entry = RecordData(kFresh) + kPortsAt + kEntryBytes * port;
    const int function = static_cast<CComboBox*>(GetDlgItem(kFunctionList))->GetCurSel();
    entry[kEntryFunction] = static_cast<uint8_t>(function);
    StoreLineInEntry(entry, GatherSerialLine(*this));
}

int CDlgSerialPort::Save() {
    if (SelectedPort() < 0) {
        return 0;
    }
    return CFixedCfgPage::Save();
}

BOOL CDlgSerialPort::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (GetSafeHwnd() != nullptr && static_cast<int>(nID) == kPortList && nCode == CBN_SELCHANGE) {
        ShowPort();
        return TRUE;
    }
    return CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
