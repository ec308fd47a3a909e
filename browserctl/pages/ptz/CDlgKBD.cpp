#include "browserctl/pages/ptz/CDlgKBD.h"

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/ptz/SerialLine.h"

using namespace pages;
using namespace pages::ptz;

namespace {

enum Record : int { kKeyboard, kFresh, kProtocols };

// SDK_KBD_CFG
constexpr int kProtocolAt = 12;
constexpr int kLineAt = 13;  // data bits, stop bits, parity
constexpr int kBaudAt = 16;  // u32

constexpr RecordSpec kRecords[] = {
    AdapterRecord("keyboard", CDlgKBD::kCommand, 20),
    AdapterRecord("keyboard re-read", CDlgKBD::kCommand, 20),
    Ability("keyboard protocols", 63, 16),
};

constexpr TextSpec kTexts[] = {
    TextId(kCaption, 396), TextId(303, 396), TextId(550, 194), TextId(553, 176), TextId(551, 997),
    TextId(552, 998),      TextId(554, 177), TextId(321, 409), TextId(322, 410),
};

constexpr Step kRefresh[] = {Begin(),       Read(kKeyboard), Progress(50),
                             ShowRecords(), Progress(100),   End()};
constexpr Step kSave[] = {Begin(),       Read(kFresh),  Progress(50), Gather(),
                          Write(kFresh), Progress(100), End(),        RefreshAgain()};

constexpr PageDescription kDescription = PageDescription("CDlgKBD", CDlgKBD::IDD)
                                             .Records(kRecords)
                                             .Texts(kTexts)
                                             .Combos(kLineLists)
                                             .RefreshCycle(kRefresh, 0)
                                             .SaveCycle(kSave)
                                             .Buttons(CDlgKBD::kSave, CDlgKBD::kRefresh)
                                             .DisableSaveOnFailedRead();
PAGES_CHECK_DESCRIPTION(kDescription);

SerialLine LineOfRecord(const uint8_t* record) {
    SerialLine line;
    line.dataBits = record[kLineAt];
    line.stopBits = record[kLineAt + 1];
    line.parity = record[kLineAt + 2];
    // A code beyond int shows no selection, as any other unknown code.
    const uint32_t baud = ORLEX::Bytes::loadLE32(record + kBaudAt);
    line.baud = baud > 0xFFFF ? -1 : static_cast<int>(baud);
    return line;
}

}  // namespace

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgKBD>(CDlgKBD::kPageId, kDescription,
                                            kHandLogin | kHandControl | kHandOwner | kHandInfo));

CDlgKBD::CDlgKBD() : CFixedCfgPage(&kDescription) {}

void CDlgKBD::OnOpening() {
    auto* list = static_cast<CComboBox*>(GetDlgItem(kProtocolList));
    list->ResetContent();
    const uint8_t offered = Answered(kProtocols) ? RecordBytes(kProtocols)[1] : 0;
    struct Offer {
        int bit;
        int textId;
        const char* key;
    };
    constexpr Offer kOffers[] = {{0, 1124, nullptr}, {1, 1125, nullptr}, {2, 0, "HKKBD"}};
    for (const Offer& o : kOffers) {
        if ((offered & (1U << o.bit)) == 0) {
            continue;
        }
        const int item = list->AddString(Text(o.textId, o.key));
        list->SetItemData(item, static_cast<DWORD_PTR>(o.bit));
    }
}

int CDlgKBD::Refresh() {
    auto* list = static_cast<CComboBox*>(GetDlgItem(kProtocolList));
    if (list == nullptr || list->GetCount() <= 0) {
        return 0;
    }
    return CFixedCfgPage::Refresh();
}

void CDlgKBD::AfterShow() {
    auto* list = static_cast<CComboBox*>(GetDlgItem(kProtocolList));
    list->SetCurSel(-1);
    const uint8_t* record = RecordBytes(kKeyboard);
    for (int i = 0; i < list->GetCount(); ++i) {
        if (list->GetItemData(i) == record[kProtocolAt]) {
            list->SetCurSel(i);
            break;
        }
    }
    ShowSerialLine(*this, LineOfRecord(record));
}

void CDlgKBD::AfterGather() {
    uint8_t* record = RecordData(kFresh);
    auto* list = static_cast<CComboBox*>(GetDlgItem(kProtocolList));
    const int selection = list->GetCurSel();
    if (selection >= 0) {
        record[kProtocolAt] = static_cast<uint8_t>(list->GetItemData(selection));
    }
    const SerialLine line = GatherSerialLine(*this);
    record[kLineAt] = static_cast<uint8_t>(line.dataBits);
    record[kLineAt + 1] = static_cast<uint8_t>(line.stopBits);
    record[kLineAt + 2] = static_cast<uint8_t>(line.parity);
    ORLEX::Bytes::storeLE32(record + kBaudAt, static_cast<uint32_t>(line.baud));
}
