#include "browserctl/pages/platform/CDlgGb28181Cfg.h"

#include <cstring>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/FieldCodec.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/platform/GbRecords.h"

namespace {

using namespace pages;

// The records as last read (channel 0), 123 read again by the save, and what
// the save writes (channel -1).
enum Record : int { kConfig, kPosition, kParam, kParamFresh, kConfigOut, kPositionOut, kParamOut };
constexpr int kPort = 1292, kDeviceId = 591, kChannelId = 592, kTransport = 1303, kSwitch = 1304,
              kLongitude = 1300, kLatitude = 1299;

constexpr RecordSpec kRecords[] = {
    AdapterRecord("gb28181", 119, 188).OnChannel(0),
    AdapterRecord("gb position", 120, 16).OnChannel(0),
    AdapterRecord("gb param", 123, 164).OnChannel(0),
    AdapterRecord("gb param again", 123, 164).OnChannel(0),
    AdapterRecord("gb28181 written", 119, 188),
    AdapterRecord("gb position written", 120, 16),
    AdapterRecord("gb param written", 123, 164),
};

constexpr Binding kBindings[] = {
    IpText(1290, Utf8(kConfig, 0, 32)),
    Text(1291, Utf8(kConfig, 32, 32)),
    Text(kPort, Utf8(kConfig, 64, 12)),
    Text(kDeviceId, Utf8(kConfig, 76, 32)),
    Text(1293, Utf8(kConfig, 108, 32)),
    Text(309, Utf8(kConfig, 140, 32)),
    Text(1295, I32(kConfig, 172)),
    Text(1296, I32(kConfig, 176)),
    Text(1302, I32(kConfig, 180)),
    ComboPosition(kTransport, I32(kConfig, 184)),
    ComboPosition(kSwitch, I32(kParam, 0)).ShowOnly(),
    Text(kChannelId, Utf8(kParam, 4, 32)).SaveOnly(),
};

constexpr TextSpec kTexts[] = {
    TextId(622, 1150),  TextId(1282, 1138), TextId(1283, 1139), TextId(1284, 1140),
    TextId(1285, 1141), TextId(1294, 1151), TextId(1286, 1142), TextId(1287, 1143),
    TextId(1288, 1144), TextId(1289, 1145), TextId(1301, 1146), TextId(621, 1149),
    TextId(1298, 1147), TextId(1297, 1148), TextId(969, 409),   TextId(1091, 410),
};

constexpr ComboItem kTransports[] = {ItemText("TCP"), ItemText("UDP")};
constexpr ComboItem kSwitches[] = {ItemId(286), ItemText("GB28181"), ItemId(1152)};
constexpr ComboFill kCombos[] = {ComboItems(kTransport, kTransports),
                                 ComboItems(kSwitch, kSwitches)};

constexpr EditRule kEdits[] = {CharLimit(kPort, 5), ClampOnLeave(kPort, 1024, 65535)};

constexpr PageDescription kDescription = PageDescription("CDlgGb28181Cfg", CDlgGb28181Cfg::IDD)
                                             .Records(kRecords)
                                             .Bindings(kBindings)
                                             .Texts(kTexts)
                                             .Combos(kCombos)
                                             .Edits(kEdits)
                                             .Buttons(969, 1091);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgGb28181Cfg>(CDlgGb28181Cfg::kPageId, kDescription,
                                                   kHandLogin | kHandControl | kHandOwner));

// A number kept in the record before its check: outside min..max the edit shows
// the nearer end and box stops the save.
struct RangeCheck {
    int edit;
    size_t offset;
    int32_t minimum, maximum;
    const char* box;
};
constexpr RangeCheck kRanges[] = {
    {1295, 172, 360, 10000, "Register Time out of range"},
    {1296, 176, 5, 255, "KeepAlive Time out of range"},
    {1302, 180, 3, 255, "KeepAlive Time out of range"},
};

}  // namespace

CDlgGb28181Cfg::CDlgGb28181Cfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgGb28181Cfg::PageDescription() {
    return kDescription;
}

void CDlgGb28181Cfg::OnOpening() {
    SetDlgItemText(303, "GB28181");
    // Before the first read: UDP, GB28181.
    for (int id : {kTransport, kSwitch}) {
        if (CWnd* list = GetDlgItem(id)) {
            list->SendMessage(CB_SETCURSEL, 1);
        }
    }
    SetSaveEnabled(false);
}

int CDlgGb28181Cfg::Refresh() {
    if (ReadRecord(kConfig) != 1) {
        SetSaveEnabled(false);
        MessageBox("no data1", "", MB_OK);
        return 0;
    }
    if (ReadRecord(kPosition) != 1) {
        SetSaveEnabled(false);
        MessageBox("no data2", "", MB_OK);
        return 0;
    }
    // A failed 123 shows what the record held before.
    const std::vector<uint8_t> kept(RecordBytes(kParam),
                                    RecordBytes(kParam) + RecordLength(kParam));
    if (ReadRecord(kParam) != 1) {
        std::memcpy(RecordData(kParam), kept.data(), kept.size());
        MessageBox("ERROR SDK_DEV_GBPARAM.", "", MB_OK);
    }
    SetSaveEnabled(true);
    ShowRecords();
    return 1;
}

void CDlgGb28181Cfg::AfterShow() {
    // The channel id, or the device id while it is empty.
    const CString channel = FieldToText(Field(kParam, 4, 32));
    SetDlgItemText(kChannelId, channel.IsEmpty() ? FieldToText(Field(kConfig, 76, 32)) : channel);
    double v = 0;
    if (gb::LoadDouble(RecordBytes(kPosition), RecordLength(kPosition), gb::kLongitude, &v)) {
        SetDlgItemText(kLongitude, gb::FormatCoordinate(v).c_str());
    }
    if (gb::LoadDouble(RecordBytes(kPosition), RecordLength(kPosition), gb::kLatitude, &v)) {
        SetDlgItemText(kLatitude, gb::FormatCoordinate(v).c_str());
    }
}

bool CDlgGb28181Cfg::CheckRanges() {
    const int port = FieldToInt(Field(kConfig, gb::kPortText, gb::kPortTextSize));
    if (port < 1024 || port > 65535) {
        SetDlgItemText(kPort, "1024");
        MessageBox("Server port out of range", "", MB_OK);
        return false;
    }
    for (const RangeCheck& r : kRanges) {
        const int32_t v = I32(kConfig, r.offset);
        if (v >= r.minimum && v <= r.maximum) {
            continue;
        }
        CString reset;
        reset.Format("%d", v > r.maximum ? r.maximum : r.minimum);
        SetDlgItemText(r.edit, reset);
        MessageBox(r.box, "", MB_OK);
        return false;
    }
    return true;
}

FieldRef CDlgGb28181Cfg::Field(int record, size_t offset, int size) {
    return FieldRef{RecordData(record), RecordLength(record), offset, kFieldUtf8, size};
}

int CDlgGb28181Cfg::WriteCopy(int from, int to) {
    std::memcpy(RecordData(to), RecordBytes(from), RecordLength(to));
    return WriteRecord(to);
}

int CDlgGb28181Cfg::Save() {
    const int position = Selection(kSwitch);
    const int32_t held = I32(kParam, 0);
    bool restart = false;
    if (position >= 0 && position != held) {
        if (MessageBox(Text(0, "NeedRebootSet"), Text(0, "strTishi"),
                       MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            return 0;
        }
        restart = true;
    }
    GatherRecords();
    if (!CheckRanges()) {
        return 0;
    }
    for (const auto& [edit, offset] :
         {std::pair{kLongitude, gb::kLongitude}, std::pair{kLatitude, gb::kLatitude}}) {
        double v = 0;
        if (gb::ParseCoordinate(ControlText(edit).str(), &v)) {
            gb::StoreDouble(RecordData(kPosition), RecordLength(kPosition), offset, v);
        }
    }
    ReportProgress(1, 0);
    // 123 goes back as the device holds it now, with the switch and the channel id over it.
    if (ReadRecord(kParamFresh) != 1) {
        ReportProgress(3, -1);
        return 0;
    }
    if (restart) {
        ORLEX::Bytes::storeLE32(RecordData(kParam), static_cast<uint32_t>(position));
    }
    std::memcpy(RecordData(kParamFresh), RecordBytes(kParam), gb::kParamShown);
    // Every write is attempted; the save is good only when all three are.
    const bool config = WriteCopy(kConfig, kConfigOut) == 1;
    const bool place = WriteCopy(kPosition, kPositionOut) == 1;
    const bool param = WriteCopy(kParamFresh, kParamOut) == 1;
    const bool written = config && place && param;
    ReportProgress(2, 100);
    ReportProgress(3, written ? 1 : -1);
    Refresh();
    if (restart && written && Control()) {
        Control()->FireCloseIE(3);
    }
    return written ? 1 : 0;
}
