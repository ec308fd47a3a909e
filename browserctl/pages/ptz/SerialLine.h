#pragma once

// The serial line as the PTZ, serial-port and keyboard pages show it: four
// lists (baud, data bits, stop bits, parity) and the codes the device records
// store for their positions, as one table. A stored code a list cannot show
// leaves it without a selection; a list without a selection stores its own
// code of "none" (what position -1 gives on the device). Also the 8-byte
// entry of the PTZ and serial-port record, and the channel and port lists'
// "first item when nothing valid is selected" rule. UI thread only.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/PageDescription.h"
#include "platform/mfc/Mfc.h"

namespace pages::ptz {

inline constexpr int kBaudList = 558;
inline constexpr int kDataBitsList = 556;
inline constexpr int kStopBitsList = 557;
inline constexpr int kParityList = 559;

// The lists' fixed items (the same on the three pages).
inline constexpr ComboItem kBaudItems[] = {
    ItemText("1200"),  ItemText("2400"),  ItemText("4800"),  ItemText("9600"),
    ItemText("19200"), ItemText("38400"), ItemText("57600"), ItemText("115200"),
};
inline constexpr ComboItem kDataBitsItems[] = {ItemText("5"), ItemText("6"), ItemText("7"),
                                               ItemText("8")};
inline constexpr ComboItem kStopBitsItems[] = {ItemText("1"), ItemText("2")};
inline constexpr ComboItem kParityItems[] = {ItemId(1015), ItemId(1016), ItemId(1017), ItemId(1018),
                                             ItemId(1019)};
inline constexpr ComboFill kLineLists[] = {
    ComboItems(kBaudList, kBaudItems),
    ComboItems(kDataBitsList, kDataBitsItems),
    ComboItems(kStopBitsList, kStopBitsItems),
    ComboItems(kParityList, kParityItems),
};
enum class LineField { DataBits, StopBits, Parity, Baud };

// The stored codes of one serial line.
struct SerialLine {
    int dataBits = 0;
    int stopBits = 0;
    int parity = 0;
    int baud = 0;
};

// The list position of a stored code (-1: the list cannot show it), and the
// code a position stores (a position outside the list: the field's "none").
KQ410_API int PositionOfCode(LineField field, int code);
KQ410_API int CodeOfPosition(LineField field, int position);

KQ410_API void ShowSerialLine(CWnd& page, const SerialLine& line);
KQ410_API SerialLine GatherSerialLine(CWnd& page);

// PTZ_SERIAL_ENTRY: data bits, stop bits, parity, baud at bytes 0..3; the
// protocol or function at 4, the PTZ address at 6.
inline constexpr int kEntryBytes = 8;
inline constexpr int kEntryFunction = 4;
inline constexpr int kEntryAddress = 6;
KQ410_API SerialLine LineOfEntry(const uint8_t* entry);
KQ410_API void StoreLineInEntry(uint8_t* entry, const SerialLine& line);

// Selects the combo's first item when it has items but no valid selection;
// the selection then, or -1 when the combo is empty.
KQ410_API int EnsureSelection(CWnd& page, int combo);
// Selects the item at position when it is one of the combo's, else nothing.
KQ410_API void SelectPosition(CWnd& page, int combo, int position);
KQ410_API void EnableControl(CWnd& page, int id, bool enable);

}  // namespace pages::ptz
